/*
 * Builds a bar with the close button and its key hint on the left, two centred lines of text in
 * the middle and an empty side of equal width on the right. The constructor and setGroup() both
 * end in retranslate(), which picks the texts from the stored group, so a language change needs
 * only that call.
 */
#include "screens/swipe_review/swipe_top_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "packages/ui_kit/icon_button.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/elided_text.h"
#include "widgets/swipe_card/keycap.h"

namespace tovrin::app {

namespace {

constexpr int kTopBarMargin = 4;
constexpr int kCloseWidth = 48;
const QString kEscape = QStringLiteral("Esc");

// The close button's side: its button and hint, or (right) an empty space as wide.
QWidget* sideOf(QWidget* button) {
  auto* side = new QWidget;
  auto* row = new QHBoxLayout(side);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (button != nullptr) {
    row->addWidget(button);
  } else {
    row->addSpacing(kCloseWidth);
  }
  auto* hint = new Keycap(kEscape);
  row->addWidget(hint, 0, Qt::AlignVCenter);
  if (button == nullptr) {
    // Keeps the room, shows nothing.
    hint->setVisible(false);
    QSizePolicy keep = hint->sizePolicy();
    // A layout gives a hidden widget no room by default. With a hint 30 wide, the left side would
    // then take 78 and the right only 48, pushing the centred text 15 to the right.
    keep.setRetainSizeWhenHidden(true);
    hint->setSizePolicy(keep);
  }
  return side;
}

}  // namespace

SwipeTopBar::SwipeTopBar(const QString& tabName, bool isBursts, QWidget* parent)
    : QWidget(parent), tabName_(tabName), isBursts_(isBursts) {
  close_ = new IconButton(QStringLiteral("close"), QString());
  close_->setObjectName(QStringLiteral("swipe.close"));
  close_->setFixedWidth(kCloseWidth);
  connect(close_, &QAbstractButton::clicked, this, &SwipeTopBar::closeRequested);

  tabLine_ = new ElidedText(tabName_, TextStyle::labelSmall, ColorRole::onSurfaceVariant);
  tabLine_->setObjectName(QStringLiteral("swipe.tabName"));
  title_ = new ElidedText(QString(), TextStyle::titleSmall);
  title_->setObjectName(QStringLiteral("swipe.title"));
  for (ElidedText* line : {tabLine_, title_}) line->setAlignment(Qt::AlignCenter);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(tabLine_);
  middle->addWidget(title_);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kTopBarMargin, kTopBarMargin, kTopBarMargin, kTopBarMargin);
  row->addWidget(sideOf(close_));
  row->addLayout(middle, 1);
  row->addWidget(sideOf(nullptr));
  retranslate();
}

void SwipeTopBar::setGroup(std::optional<std::pair<int, int>> ordinalAndSize) {
  group_ = ordinalAndSize;
  retranslate();
}

void SwipeTopBar::retranslate() {
  const auto texts = currentLocalizations().catalogue();
  close_->setToolTip(catalogueText(texts->swipeReviewCloseTooltip()));
  close_->setAccessibleName(close_->toolTip());
  // Without a group the tab name becomes the title itself, so the small line would only repeat it.
  tabLine_->setVisible(group_.has_value());
  if (!group_) {
    title_->setText(tabName_);
    return;
  }
  const auto [ordinal, size] = *group_;
  title_->setText(catalogueText(isBursts_ ? texts->reviewBurstGroupHeader(ordinal, size)
                                          : texts->reviewScreenGroupHeader(ordinal, size)));
}

QString SwipeTopBar::titleText() const { return title_->text(); }

// Asks whether the line would show once the bar does; isVisible() would be false for as long as
// the bar itself is not on screen.
QString SwipeTopBar::subtitleText() const { return tabLine_->isVisibleTo(this) ? tabLine_->text() : QString(); }

}  // namespace tovrin::app
