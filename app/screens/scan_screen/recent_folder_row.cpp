/*
 * Makes a whole row act as one checkbox for a folder path. A click on the row is forwarded to the
 * checkbox, whose clicked signal becomes the row's own signal, while a state set from code stays
 * silent. The icon is a rendered pixmap, so it is drawn again when the theme changes.
 */
#include "screens/scan_screen/recent_folder_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "packages/ui_kit/row_inset.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "widgets/elided_text.h"

namespace tovrin::app {

namespace {

constexpr int kFolderIconSize = 20;

}  // namespace

RecentFolderRow::RecentFolderRow(const QString& path, QWidget* parent)
    : QWidget(parent),
      path_(path),
      icon_(new QLabel),
      pathText_(new ElidedText(path, TextStyle::bodyMedium)),
      check_(new QCheckBox) {
  setObjectName(QStringLiteral("home.recentRow"));
  setProperty("path", path);
  setToolTip(path);
  setCursor(Qt::PointingHandCursor);
  icon_->setObjectName(QStringLiteral("home.recentRowIcon"));
  icon_->setFixedSize(kFolderIconSize, kFolderIconSize);
  pathText_->setObjectName(QStringLiteral("home.recentRowPath"));
  check_->setAccessibleName(path);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kRowSideInset, 4, kRowSideInset, 4);  // in line with the card's header and hint
  row->setSpacing(12);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  // The only stretch in the row, so the path takes the width left over by the icon and the
  // checkbox.
  row->addWidget(pathText_, 1, Qt::AlignVCenter);
  row->addWidget(check_, 0, Qt::AlignVCenter);
  paintIcon();
  // Unlike the checkbox's toggled signal, clicked is not emitted by setChecked, so only a user's
  // action or click() gets through.
  connect(check_, &QCheckBox::clicked, this, &RecentFolderRow::toggled);
  connect(&Theme::instance(), &Theme::changed, this, &RecentFolderRow::paintIcon);
}

bool RecentFolderRow::isChecked() const { return check_->isChecked(); }

void RecentFolderRow::showChecked(bool checked) {
  const QSignalBlocker quiet(check_);
  check_->setChecked(checked);
}

void RecentFolderRow::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the row is ignored, so a press can be abandoned by dragging away. A disabled
  // checkbox also keeps the row from toggling.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && check_->isEnabled()) {
    check_->click();  // the checkbox's own signals, as if it was clicked
  }
  QWidget::mouseReleaseEvent(event);
}

void RecentFolderRow::paintIcon() {
  icon_->setPixmap(iconPixmap(u"folder", kFolderIconSize, Theme::instance().color(ColorRole::onSurfaceVariant),
                              devicePixelRatioF()));
}

}  // namespace tovrin::app
