#include "startup/startup_error_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "theme/type_scale.h"

namespace tovrin::app {
namespace {

constexpr int kColumnWidth = 640;

QLabel* addLine(QVBoxLayout* column, const QString& name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);  // the error's text may hold anything, also markup
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(label);
  return label;
}

}  // namespace

StartupErrorView::StartupErrorView(const QString& step, const QString& error, const QString& logFile, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("startupErrorView"));
  // A readable column in the middle of the window, however wide it is.
  auto* text = new QWidget;
  text->setMaximumWidth(kColumnWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(48, 48, 48, 48);
  row->addStretch();
  row->addWidget(text, 1);
  row->addStretch();

  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addStretch();

  QLabel* title = addLine(column, QStringLiteral("startupErrorTitle"), QStringLiteral("Tovrin could not start."));
  QFont font = textFont(TextStyle::headlineSmall);
  font.setWeight(QFont::Bold);
  title->setFont(font);

  addLine(column, QStringLiteral("startupErrorStep"), QStringLiteral("The start-up step “%1” failed:").arg(step));
  addLine(column, QStringLiteral("startupErrorText"), error);
  addLine(column, QStringLiteral("startupErrorLog"),
          logFile.isEmpty() ? QStringLiteral("No diagnostics log could be written.")
                            : QStringLiteral("Details are in the diagnostics log: %1").arg(logFile));
  column->addStretch();
}

}  // namespace tovrin::app
