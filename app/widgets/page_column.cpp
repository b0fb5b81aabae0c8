/*
 * Computes where the page column starts and builds the widget that centres it.
 */
#include "widgets/page_column.h"

#include <QHBoxLayout>
#include <QWidget>

namespace tovrin::app {

int pageColumnLeft(int pageWidth) {
  // At 800 px the left edge is (800 - 720) / 2 = 40; at 752 or less it is 16.
  const bool wide = pageWidth > kPageContentWidth + 2 * kPageSideInset;
  return wide ? (pageWidth - kPageContentWidth) / 2 : kPageSideInset;
}

QWidget* pageColumn(QWidget* content, ColumnInsets insets) {
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  const bool own = insets == ColumnInsets::ownedByContent;
  const int side = own ? 0 : kPageSideInset;
  row->setContentsMargins(side, 0, side, 0);
  row->setSpacing(0);
  // Content with its own insets may reach 752 px, which leaves 720 between them.
  content->setMaximumWidth(kPageContentWidth + (own ? 2 * kPageSideInset : 0));
  row->addStretch(0);  // the sides take only what the column leaves
  row->addWidget(content, 1);
  row->addStretch(0);
  return holder;
}

}  // namespace tovrin::app
