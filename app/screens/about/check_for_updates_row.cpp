/*
 * Shows an update checker's state as a button, a spinner and an up-to-date line. A click starts a
 * check and does not touch the widgets; they change when the checker emits changed and follow()
 * reads its status again. The row therefore also shows a check started elsewhere on the same
 * checker.
 */
#include "screens/about/check_for_updates_row.h"

#include <QHBoxLayout>
#include <QLabel>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/spinner.h"
#include "packages/ui_kit/wrap_layout.h"
#include "services/recommending/recommending.h"
#include "services/system/desktop.h"
#include "services/updates/app_update.h"
#include "theme/icon_font.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/update_prompt.h"

namespace tovrin::app {

namespace {

// The toolkit's green of shade 700.
const QColor kUpToDateGreen(0xFF388E3C);
constexpr int kSpinnerSize = 16;

// Returns a line without a parent; the caller has to put it in a layout or own it.
QWidget* upToDateLine() {
  auto* line = new QWidget;
  line->setObjectName(QStringLiteral("about.upToDate"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* icon = new QLabel;
  icon->setPixmap(iconPixmap(u"check_circle", 18, kUpToDateGreen));
  row->addWidget(icon);
  auto* text = new QLabel(catalogueText(currentLocalizations().catalogue()->aboutScreenUpToDate()));
  QFont font = textFont(TextStyle::bodyMedium);
  font.setWeight(QFont::Medium);
  text->setFont(font);
  QPalette colours = text->palette();
  colours.setColor(QPalette::WindowText, kUpToDateGreen);
  text->setPalette(colours);
  row->addWidget(text);
  return line;
}

}  // namespace

CheckForUpdatesRow::CheckForUpdatesRow(Recommending& recommending, Desktop& desktop, QWidget* parent)
    : QWidget(parent), checker_(recommending.updateChecker()), desktop_(desktop) {
  // When the width runs out, the up-to-date line moves below the button.
  auto* row = new WrapLayout(this, 12, 12);
  // Groups spinner and button into one item, so that wrapping cannot separate them.
  auto* holder = new QWidget;
  auto* buttonRow = new QHBoxLayout(holder);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(8);
  // Starts without a label; follow() sets it according to the status.
  button_ = new KitButton(ButtonKind::filled, QString());
  button_->setObjectName(QStringLiteral("about.checkForUpdates"));
  spinner_ = new Spinner(nullptr, kSpinnerSize);
  spinner_->setObjectName(QStringLiteral("about.checking"));
  buttonRow->addWidget(spinner_);
  buttonRow->addWidget(button_);
  row->addWidget(holder);
  upToDate_ = upToDateLine();
  row->addWidget(upToDate_);
  connect(button_, &KitButton::clicked, this, &CheckForUpdatesRow::check);
  connect(&checker_, &UpdateChecker::changed, this, &CheckForUpdatesRow::follow);
  // Takes over the present state, since the checker may already be checking or done before this
  // row exists.
  follow();
}

void CheckForUpdatesRow::follow() {
  const auto texts = currentLocalizations().catalogue();
  const bool checking = checker_.status() == UpdateCheckStatus::checking;
  button_->setText(catalogueText(checking ? texts->aboutScreenCheckingUpdates() : texts->aboutScreenCheckForUpdates()));
  button_->setIconName(checking ? QString() : QStringLiteral("update"));
  // Disabled during a check, so a second click cannot start another one from here.
  button_->setEnabled(!checking);
  spinner_->setVisible(checking);
  // Needs both conditions: an upToDate status does not show the line if the last check failed.
  upToDate_->setVisible(checker_.status() == UpdateCheckStatus::upToDate && !checker_.lastCheckFailed());
  // A new label and shown or hidden parts change the size the row wants, so the layout around it
  // has to ask again.
  updateGeometry();
}

void CheckForUpdatesRow::check() {
  const auto texts = currentLocalizations().catalogue();
  // Detached, so the click returns without waiting for the check. The texts for both outcomes are
  // fetched now, in the language current at the click.
  detach(checkForUpdatesAndNotify(this, checker_, currentUpdateDialogStrings(),
                                  catalogueText(texts->aboutScreenUpToDate()),
                                  catalogueText(texts->aboutScreenUpdateCheckFailed()), desktop_.linkOpener()));
}

}  // namespace tovrin::app
