/*
 * Shows the neighbourhood of the current group as a filmstrip between two arrows, with a centred
 * position line beneath. The constructor builds the widgets once and passes arrow clicks and strip
 * choices straight on as signals, so a click changes nothing here by itself. New content arrives
 * through setGroup, which stores the numbers, hands the photos to the strip and then has
 * retranslate write the texts. Until that first call the label and tooltips are empty.
 */
#include "screens/swipe_review/group_nav_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/text_label.h"
#include "screens/swipe_review/swipe_filmstrip.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/swipe_card/keycap.h"

namespace tovrin::app {

namespace {

constexpr int kArrowSide = 40;

// The button comes back without a parent; arrowSlot's layout adopts it. Its tooltip is left to
// retranslate, which runs again on each setGroup.
IconButton* arrowButton(const QString& icon, const QString& name) {
  auto* arrow = new IconButton(icon, QString());
  arrow->setObjectName(name);
  arrow->setStyle(IconButton::Style::tonal);
  arrow->setSizes(kArrowSide, IconButton::kIconSize);
  return arrow;
}

}  // namespace

GroupNavBar::GroupNavBar(const ReelFilm& film, ImageLoader& loader, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("swipe.groupBar"));
  previous_ = arrowButton(QStringLiteral("chevron_left"), QStringLiteral("swipe.previousGroup"));
  next_ = arrowButton(QStringLiteral("chevron_right"), QStringLiteral("swipe.nextGroup"));
  connect(previous_, &QAbstractButton::clicked, this, &GroupNavBar::previousGroup);
  connect(next_, &QAbstractButton::clicked, this, &GroupNavBar::nextGroup);
  strip_ = new SwipeFilmstrip(film, loader);
  connect(strip_, &SwipeFilmstrip::chosen, this, &GroupNavBar::chosen);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(8);
  row->addWidget(arrowSlot(previous_));
  // The stretch gives the strip all the width left by two 40 px slots, two 8 px gaps and two 8 px
  // margins: 112 px in total, so a 480 px bar leaves it 368.
  row->addWidget(strip_, 1);
  row->addWidget(arrowSlot(next_));

  position_ = new TextLabel(QString(), TextStyle::labelSmall, ColorRole::onSurfaceVariant);
  position_->setObjectName(QStringLiteral("swipe.groupPosition"));
  keyHints_ = new QWidget;
  auto* hints = new QHBoxLayout(keyHints_);
  hints->setContentsMargins(6, 0, 0, 0);
  hints->setSpacing(3);
  hints->addWidget(new Keycap(QStringLiteral("↑")));
  hints->addWidget(new Keycap(QStringLiteral("↓")));
  auto* line = new QHBoxLayout;
  line->setSpacing(0);
  // Equal stretches at both ends centre the label together with its hints, or alone when the hints
  // are hidden.
  line->addStretch(1);
  line->addWidget(position_);
  line->addWidget(keyHints_);
  line->addStretch(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addLayout(row);
  column->addLayout(line);
}

// The arrow in a fixed 40-wide slot, which stays when the arrow is hidden.
QWidget* GroupNavBar::arrowSlot(IconButton* arrow) {
  auto* slot = new QWidget;
  slot->setFixedSize(kArrowSide, kArrowSide);
  auto* layout = new QHBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(arrow);
  return slot;
}

void GroupNavBar::setGroup(std::vector<bridge::PhotoDto> photos, int firstPosition, int current, int ordinal,
                           int groupCount, bool hasPrevious, bool hasNext) {
  // Both numbers must be stored before retranslate runs below, since it formats the label from
  // these fields.
  ordinal_ = ordinal;
  groupCount_ = groupCount;
  previous_->setVisible(hasPrevious);
  next_->setVisible(hasNext);
  keyHints_->setVisible(groupCount > 1);
  // setPhotos takes the current index before the first position, the reverse of this method's own
  // order. Both are ints, so the compiler would not catch a swap.
  strip_->setPhotos(std::move(photos), current, firstPosition);
  retranslate();
}

void GroupNavBar::refresh() { strip_->refresh(); }

void GroupNavBar::retranslate() {
  const auto texts = currentLocalizations().catalogue();
  position_->setText(catalogueText(texts->swipeReviewGroupPosition(ordinal_, groupCount_)));
  previous_->setToolTip(catalogueText(texts->swipeReviewPreviousGroupTooltip()));
  next_->setToolTip(catalogueText(texts->swipeReviewNextGroupTooltip()));
}

}  // namespace tovrin::app
