/*
 * Lays out a back button and a title label in one row, and forwards title reads and writes to the
 * label.
 */
#include "widgets/page_title_bar.h"

#include <QHBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "shell/back_button.h"

namespace tovrin::app {

PageTitleBar::PageTitleBar(const QString& objectName, const QString& title, QWidget* parent)
    : QWidget(parent), title_(new TextLabel(title, TextStyle::titleLarge)) {
  setObjectName(objectName);
  title_->setObjectName(objectName + QStringLiteral(".title"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 16, 8);
  row->setSpacing(8);
  row->addWidget(new BackButton);
  // The row hands the label to the bar as its child; the stretch gives it the width the button
  // leaves.
  row->addWidget(title_, 1);
}

void PageTitleBar::setTitle(const QString& title) { title_->setText(title); }

QString PageTitleBar::title() const { return title_->text(); }

}  // namespace tovrin::app
