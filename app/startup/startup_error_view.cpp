/*
 * Builds the page for a failed start-up in the constructor: an outer row centres a column of
 * limited width, and addText appends the labels to it in reading order. startupFailureReason
 * supplies the sentence for the user, while the raw step name and error go into the smaller
 * details below. No setter changes the page later, so another failure needs a new view.
 */
#include "startup/startup_error_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

constexpr int kColumnWidth = 560;
constexpr int kIconSize = 48;

// Adding the label to the layout gives it a parent, the widget the layout is installed on, which
// then deletes it.
TextLabel* addText(QVBoxLayout* column, const QString& name, const QString& text, TextStyle style,
                   ColorRole role = ColorRole::onSurface) {
  auto* label = new TextLabel(text, style, role);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);  // the error's text may hold anything, also markup
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(label);
  return label;
}

}  // namespace

// Matches the step's name exactly, case included; any other name, also an empty one, gets the
// general sentence at the end.
QString startupFailureReason(const QString& step) {
  if (step == QLatin1String("bridge_init")) {
    return QStringLiteral(
        "The part of Tovrin that analyses photos is missing or belongs to another version of Tovrin. Installing "
        "Tovrin again should put this right.");
  }
  if (step == QLatin1String("app_support_root")) {
    return QStringLiteral(
        "Tovrin could not set up the folder where it keeps its data. Check that your home folder has free space "
        "and that you can write to it.");
  }
  if (step == QLatin1String("folder_access_restore")) {
    return QStringLiteral("Tovrin could not reopen the folders you gave it access to.");
  }
  return QStringLiteral("Something went wrong while Tovrin was getting ready.");
}

StartupErrorView::StartupErrorView(const QString& step, const QString& error, const QString& logFile, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("startupErrorView"));
  // A readable column in the middle of the window, however wide it is.
  auto* text = new QWidget;
  // The stretches take only what the column leaves: in a 1000 px window the margins leave 904, the
  // column takes 560 and each side gets 172.
  text->setMaximumWidth(kColumnWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(48, 48, 48, 48);
  row->addStretch();
  row->addWidget(text, 1);
  row->addStretch();

  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // Together with the stretch at the end, centres the column's content vertically.
  column->addStretch();

  auto* icon = new QLabel;
  icon->setPixmap(iconPixmap(u"error", kIconSize, Theme::instance().color(ColorRole::error), devicePixelRatioF()));
  column->addWidget(icon);
  column->addSpacing(4);
  QLabel* title = addText(column, QStringLiteral("startupErrorTitle"), QStringLiteral("Tovrin could not start"),
                          TextStyle::headlineSmall);
  // Changes the weight on a copy of the label's font, so the headline style's family and size
  // stay.
  QFont font = title->font();
  font.setWeight(QFont::Bold);
  title->setFont(font);
  addText(column, QStringLiteral("startupErrorReason"), startupFailureReason(step), TextStyle::bodyLarge);

  column->addSpacing(12);
  addText(column, QStringLiteral("startupErrorDetailsHeading"), QStringLiteral("Technical details"),
          TextStyle::labelLarge, ColorRole::onSurfaceVariant);
  // Both values go into one arg call: with two chained calls, a %2 inside the step's name would be
  // replaced by the error.
  addText(column, QStringLiteral("startupErrorText"), QStringLiteral("%1: %2").arg(step, error), TextStyle::bodySmall,
          ColorRole::onSurfaceVariant);
  addText(column, QStringLiteral("startupErrorLog"),
          logFile.isEmpty() ? QStringLiteral("No diagnostics log could be written.")
                            : QStringLiteral("Details are in the diagnostics log: %1").arg(logFile),
          TextStyle::bodySmall, ColorRole::onSurfaceVariant);
  column->addStretch();
}

}  // namespace tovrin::app
