/*
 * Shows the sort mode and direction and turns clicks into signals. The values held here change
 * only through setValues(), so a choice is settled once the owner answers the signal with a call
 * to it. The label's width steers the layout: SortMenuButton reports a full and an icons-only
 * width, fitMenuButton() caps the button to the narrow one when room is short, and paintEvent()
 * decides from the width it really got whether to draw the label.
 */
#include "screens/review/sort_mode_header.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include "packages/ui_kit/icon_button.h"
#include "theme/accent_text_colors.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

constexpr int kButtonHeight = 40;
constexpr int kButtonPadding = 8;

QString modeKey(ReviewSortMode mode) { return enumerationName(mode); }

}  // namespace

// ---- SortMenuButton ---------------------------------------------------------------------------

SortMenuButton::SortMenuButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("review.sort"));
  setFont(textFont(TextStyle::labelLarge));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

// Two paddings, two icons, two gaps and the label: a label 60 pixels wide gives 16 + 36 + 12 + 60
// = 124. Both paintEvent() and fitMenuButton() take this as the width at which the label fits.
QSize SortMenuButton::sizeHint() const {
  return {2 * kButtonPadding + 2 * kIconSize + 2 * kGap + textAdvance(font(), text()), kButtonHeight};
}

// Without the label one gap is enough: 16 + 36 + 6 = 58.
QSize SortMenuButton::minimumSizeHint() const { return {2 * kButtonPadding + 2 * kIconSize + kGap, kButtonHeight}; }

void SortMenuButton::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A press takes precedence over hovering and gets the stronger tint. The radius of half the
  // height rounds the ends fully.
  if (isDown() || underMouse()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(theme.color(ColorRole::primary), isDown() ? 0.12 : 0.08));
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
  }
  const QColor ink = primaryText(theme.colors());
  const qreal ratio = devicePixelRatioF();
  const int top = (height() - kIconSize) / 2;
  // The mode's label whole, or none (the icons alone) when the button is too narrow for it.
  const bool labelled = width() >= sizeHint().width();
  // With a 60-pixel label the sort icon starts at 8, the label at 32 and the arrow at 98, ending
  // at 116 with 8 of padding left. Without the label the arrow moves up to 32. These steps must
  // match the sums in the size hints.
  int x = kButtonPadding;
  painter.drawPixmap(x, top, iconPixmap(u"sort", kIconSize, ink, ratio));
  x += kIconSize + kGap;
  if (labelled) {
    painter.setPen(ink);
    const int advance = textAdvance(font(), text());
    painter.drawText(QRect(x, 0, advance, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += advance + kGap;
  }
  painter.drawPixmap(x, top, iconPixmap(u"arrow_drop_down", kIconSize, ink, ratio));
}

// ---- SortModeHeader ---------------------------------------------------------------------------

QString SortModeHeader::labelFor(ReviewSortMode mode) {
  const auto texts = currentLocalizations().catalogue();
  switch (mode) {
    case ReviewSortMode::date:
      return catalogueText(texts->reviewScreenSortDate());
    case ReviewSortMode::potentialSpaceSavings:
      return catalogueText(texts->reviewScreenSortSpaceSavings());
    case ReviewSortMode::groupSize:
      return catalogueText(texts->reviewScreenSortGroupSize());
    case ReviewSortMode::similarity:
      return catalogueText(texts->reviewScreenSortSimilarity());
  }
  // Reached only by a value outside the enumerators.
  return {};
}

SortModeHeader::SortModeHeader(bool allowSimilarity, QWidget* parent)
    : QWidget(parent), menuButton_(new SortMenuButton), menu_(new QMenu(this)) {
  // This order is also the order of the menu's entries.
  modes_ = {ReviewSortMode::date, ReviewSortMode::potentialSpaceSavings, ReviewSortMode::groupSize};
  if (allowSimilarity) modes_.push_back(ReviewSortMode::similarity);
  const auto texts = currentLocalizations().catalogue();

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16, 0);
  row->setSpacing(0);
  row->addStretch(1);
  menuButton_->setToolTip(catalogueText(texts->reviewScreenSortTooltip()));
  menuButton_->setAccessibleDescription(menuButton_->toolTip());
  row->addWidget(menuButton_, 0);
  // The icon and tooltip given here are replaced by setValues() before the constructor ends.
  direction_ = new IconButton(QStringLiteral("arrow_downward"), QString());
  direction_->setObjectName(QStringLiteral("review.sortDirection"));
  direction_->setProperty("key", QStringLiteral("reviewSortDirectionToggle"));
  direction_->setSizes(IconButton::kSize, kDirectionIconSize);
  row->addWidget(direction_);

  menu_->setObjectName(QStringLiteral("review.sortMenu"));
  menu_->setStyleSheet(
      QStringLiteral("QMenu::item { min-height: %1px; padding: 0 16px 0 8px; }").arg(kEntryHeight - 4));
  auto* group = new QActionGroup(menu_);
  // Checking one entry unchecks the one before it.
  group->setExclusive(true);
  for (ReviewSortMode mode : modes_) {
    QAction* entry = menu_->addAction(labelFor(mode));
    entry->setObjectName(QStringLiteral("review.sort.") + modeKey(mode));
    entry->setCheckable(true);
    // setValues() compares this number with the mode to find the entry to check.
    entry->setData(static_cast<int>(mode));
    group->addAction(entry);
    // triggered comes from choosing an entry and not from setChecked(), so setValues() does not
    // echo back as modeChosen. Choosing the current mode again still emits it.
    connect(entry, &QAction::triggered, this, [this, mode] { emit modeChosen(mode); });
  }

  connect(menuButton_, &QAbstractButton::clicked, this, &SortModeHeader::openMenu);
  connect(direction_, &QAbstractButton::clicked, this, &SortModeHeader::directionToggled);
  // Has to come last, as it uses both buttons, the layout and the menu entries.
  setValues(mode_, ascending_);
}

void SortModeHeader::setValues(ReviewSortMode mode, bool ascending) {
  mode_ = mode;
  ascending_ = ascending;
  const QString label = labelFor(mode);
  // A change of direction alone leaves the label untouched and so asks for no new layout.
  if (menuButton_->text() != label) {
    menuButton_->setText(label);
    menuButton_->setAccessibleName(label);
    menuButton_->updateGeometry();
  }
  // A longer or shorter label can change whether it fits even though the row's width is the same.
  fitMenuButton();
  // A mode the menu does not offer, such as similarity when it is not allowed, leaves every entry
  // unchecked, though the button still shows its label.
  for (QAction* entry : menu_->actions()) entry->setChecked(entry->data().toInt() == static_cast<int>(mode));
  const auto texts = currentLocalizations().catalogue();
  direction_->setIconName(ascending ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"));
  const QString tip =
      catalogueText(ascending ? texts->reviewScreenSortAscendingTooltip() : texts->reviewScreenSortDescendingTooltip());
  direction_->setToolTip(tip);
  direction_->setAccessibleName(tip);
}

void SortModeHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitMenuButton();
}

void SortModeHeader::fitMenuButton() {
  // Without room for the mode's whole label the menu button keeps to its icons, and stays
  // beside the direction button instead of leaving the label's room empty between them.
  const QMargins margins = layout()->contentsMargins();
  // For example, a row 200 wide with a direction button of 40 leaves 200 - 32 - 40 = 128, enough
  // for a button that wants 124. At 190 only 118 is left, so the button is capped to 58.
  const int room = width() - margins.left() - margins.right() - direction_->sizeHint().width();
  const bool labelled = room >= menuButton_->sizeHint().width();
  // The size hint does not depend on this cap, so a row that grows again passes the test above and
  // the cap is lifted.
  menuButton_->setMaximumWidth(labelled ? QWIDGETSIZE_MAX : menuButton_->minimumSizeHint().width());
}

// popup() returns at once, and the choice arrives later through the entry's triggered signal. The
// menu opens at the button's lower left corner.
void SortModeHeader::openMenu() { menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height()))); }

}  // namespace tovrin::app
