/*
 * Builds the menus with empty titles, connects their actions and leaves every visible text to
 * retranslate. That method runs once at the end of the constructor and again on each language
 * change, so texts are set in one place only. Object names and roles are set once and do not
 * depend on the language.
 */
#include "host/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/utils/catalogue_text.h"
#include "app/utils/current_localizations.h"
#include "host/app_delegate.h"

namespace tovrin::host {

namespace {

QAction* namedAction(QMenu* menu, const char* objectName, const QList<QKeySequence>& shortcuts,
                     QAction::MenuRole role) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcuts(shortcuts);
  // Without an explicit role Qt guesses one from the action's text, which is empty here and
  // translated later.
  action->setMenuRole(role);
  return action;
}

// The platform's keys for quitting; Ctrl+Q where the platform names none (offscreen).
QList<QKeySequence> quitKeys() {
  const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
  return keys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)} : keys;
}

}  // namespace

MainMenu::MainMenu(QMenuBar* bar, QWidget* window, AppDelegate* delegate) : QObject(bar) {
  file_ = bar->addMenu(QString());
  file_->setObjectName(QStringLiteral("fileMenu"));
  quit_ = namedAction(file_, "quitAction", quitKeys(), QAction::QuitRole);
  // Quit takes the same path as the window's close button, so a close event handler can still
  // refuse it.
  connect(quit_, &QAction::triggered, window, &QWidget::close);

  edit_ = bar->addMenu(QString());
  edit_->setObjectName(QStringLiteral("editMenu"));
  settings_ = namedAction(edit_, "settingsAction", {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, QAction::PreferencesRole);

  help_ = bar->addMenu(QString());
  help_->setObjectName(QStringLiteral("helpMenu"));
  about_ = namedAction(help_, "aboutAction", {}, QAction::AboutRole);

  if (delegate != nullptr) {
    connect(settings_, &QAction::triggered, delegate, &AppDelegate::openSettings);
    connect(about_, &QAction::triggered, delegate, &AppDelegate::openAbout);
  }
  // Must follow the creation of all menus and actions, since retranslate uses each pointer
  // unchecked.
  retranslate();
  connect(&app::currentLocalizations(), &app::CurrentLocalizations::changed, this, &MainMenu::retranslate);
}

void MainMenu::retranslate() {
  using app::catalogueText;
  // One catalogue serves the whole pass, so the titles cannot mix two languages.
  const auto texts = app::currentLocalizations().catalogue();
  file_->setTitle(catalogueText(texts->menuFile()));
  edit_->setTitle(catalogueText(texts->menuEdit()));
  help_->setTitle(catalogueText(texts->menuHelp()));
  quit_->setText(catalogueText(texts->menuQuit()));
  settings_->setText(catalogueText(texts->menuSettings()));
  about_->setText(catalogueText(texts->menuAbout("Tovrin")));
}

}  // namespace tovrin::host
