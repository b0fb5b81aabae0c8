/*
 * Draws a fixed-width side panel with the current group's photos in a scrolling two-column grid,
 * above buttons that jump to the neighbouring groups. setGroup is the entry point: it stores the
 * new values, rebuilds the frames through layFrames if the group differs, then runs refresh for
 * the frame states and retranslate for the texts. The frames and the stored photos share one
 * index, which refresh and the chosen signal rely on. Clicks only emit signals, and the current
 * photo changes here when setGroup is called again.
 */
#include "screens/swipe_review/group_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "screens/swipe_review/reel_frame.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/swipe_card/keycap.h"

namespace tovrin::app {

namespace {

constexpr int kMargin = 16;
constexpr int kCellSpacing = 10;
constexpr qreal kCellAspect = 0.75;  // width over height
constexpr int kColumns = 2;

// The film box that holds the grid: dark, rounded, as tall as its rows.
class FilmBox final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(reel_colors::film());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
};

// A group button over its key hint, at the start (previous) or the end (next).
QWidget* jumpSide(KitButton* button, const QString& key, Qt::Alignment side) {
  // Button and hint share one parent, so hiding the returned column hides both at once.
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(button, 0, side);
  layout->addWidget(new Keycap(key), 0, side);
  return column;
}

KitButton* jumpButton(const QString& icon, const QString& name) {
  auto* button = new KitButton(ButtonKind::tonal, QString());
  button->setObjectName(name);
  button->setIconName(icon);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
}

}  // namespace

GroupPanel::GroupPanel(const ReelFilm& film, ImageLoader& loader, QWidget* parent)
    : QFrame(parent), film_(film), loader_(loader) {
  setObjectName(QStringLiteral("swipe.groupPanel"));
  setFixedWidth(kWidth);
  // Colours are read from the theme at paint time, so a repaint is enough after a theme change.
  // The empty qOverload picks the update() without arguments among QWidget's overloads.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));

  title_ = new TextLabel(QString(), TextStyle::titleMedium);
  title_->setObjectName(QStringLiteral("swipe.groupPanelTitle"));

  grid_ = new FilmBox;
  gridLayout_ = new QGridLayout(grid_);
  gridLayout_->setContentsMargins(kCellSpacing, kCellSpacing, kCellSpacing, kCellSpacing);
  gridLayout_->setSpacing(kCellSpacing);
  scroll_ = new QScrollArea;
  QScrollArea* scroll = scroll_;
  scroll->setFrameShape(QFrame::NoFrame);
  // The holder grows to fill the viewport, and the stretch below the grid takes the spare height,
  // so the film box stays as tall as its rows.
  scroll->setWidgetResizable(true);
  // A tall group scrolls by the wheel; a bar would take the width the two columns need.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A focused scroll area would use the arrow keys for scrolling, and up and down are the group
  // keys shown under the buttons.
  scroll->setFocusPolicy(Qt::NoFocus);
  // Neither the viewport nor the holder fills its background, which lets the panel's own painted
  // surface show around the film box.
  scroll->viewport()->setAutoFillBackground(false);
  auto* holder = new QWidget;
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  holderLayout->addWidget(grid_);
  holderLayout->addStretch(1);
  scroll->setWidget(holder);
  holder->setAutoFillBackground(false);  // setWidget turned it on
  previous_ = jumpButton(QStringLiteral("chevron_left"), QStringLiteral("swipe.previousGroup"));
  next_ = jumpButton(QStringLiteral("chevron_right"), QStringLiteral("swipe.nextGroup"));
  next_->setIconAtEnd(true);
  connect(previous_, &QAbstractButton::clicked, this, &GroupPanel::previousGroup);
  connect(next_, &QAbstractButton::clicked, this, &GroupPanel::nextGroup);
  previousSide_ = jumpSide(previous_, QStringLiteral("↑"), Qt::AlignLeft);
  nextSide_ = jumpSide(next_, QStringLiteral("↓"), Qt::AlignRight);
  auto* jumps = new QHBoxLayout;
  jumps->setSpacing(8);
  jumps->addWidget(previousSide_, 0, Qt::AlignLeft | Qt::AlignTop);
  jumps->addStretch(1);
  jumps->addWidget(nextSide_, 0, Qt::AlignRight | Qt::AlignTop);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->setSpacing(12);
  column->addWidget(title_);
  column->addWidget(scroll, 1);
  column->addLayout(jumps);
}

void GroupPanel::setGroup(std::vector<bridge::PhotoDto> photos, int firstPosition, int current, int ordinal,
                          int groupCount, std::optional<int> previousOrdinal, std::optional<int> nextOrdinal) {
  // Compared before the fields are overwritten. Moving within a group keeps its frames and only
  // updates their states; a different first position or photo count lays them out anew. With no
  // frames yet, the result is false.
  const bool sameGroup = firstPosition == firstPosition_ && photos.size() == photos_.size() && !frames_.empty();
  photos_ = std::move(photos);
  firstPosition_ = firstPosition;
  current_ = current;
  ordinal_ = ordinal;
  groupCount_ = groupCount;
  previousOrdinal_ = previousOrdinal;
  nextOrdinal_ = nextOrdinal;
  if (!sameGroup) layFrames();
  refresh();
  retranslate();
  // The bounds check covers an empty group and an index outside it. Scrolling keeps 10 px of room
  // above and below the current frame.
  if (current_ >= 0 && current_ < static_cast<int>(frames_.size()))
    scroll_->ensureWidgetVisible(frames_[current_], 0, 10);
}

void GroupPanel::layFrames() {
  // deleteLater waits for the event loop, so a frame whose own signal led to this call is not
  // destroyed while still emitting.
  for (ReelFrame* frame : frames_) frame->deleteLater();
  frames_.clear();
  // Takes 62 px off kWidth before halving: 32 for the panel margins, 20 for the film box edges and
  // 10 between the columns. The division drops any odd pixel.
  const int cellWidth = (kWidth - 2 * kMargin - 2 * kCellSpacing - (kColumns - 1) * kCellSpacing) / kColumns;
  // Dividing by width over height gives the height: a cell 120 wide becomes 160 tall, before
  // kRaiseRoom is added.
  const int cellHeight = static_cast<int>(cellWidth / kCellAspect);
  for (std::size_t index = 0; index < photos_.size(); ++index) {
    auto* frame = new ReelFrame(loader_);
    frame->setFixedSize(cellWidth, cellHeight + ReelFrame::kRaiseRoom);
    frame->setPhoto(photos_[index], firstPosition_ + static_cast<int>(index));
    // Frames hold reel positions, while listeners expect an index in the group. With a first
    // position of 12, the third frame is given 14 and reports 2. Any change of firstPosition_
    // rebuilds the frames, so the subtraction stays matched to them.
    connect(frame, &ReelFrame::chosen, this, [this](int position) { emit chosen(position - firstPosition_); });
    // Fills row by row: index 3 goes to row 1, column 1.
    gridLayout_->addWidget(frame, static_cast<int>(index) / kColumns, static_cast<int>(index) % kColumns);
    frames_.push_back(frame);
  }
}

void GroupPanel::refresh() {
  for (std::size_t index = 0; index < frames_.size(); ++index) {
    const bool isCurrent = static_cast<int>(index) == current_;
    // Indexing photos_ by frame is in range because frames are kept only when the photo count is
    // unchanged.
    frames_[index]->setState(film_.stateOf(photos_[index].id, isCurrent, true));
  }
}

void GroupPanel::retranslate() {
  const auto texts = currentLocalizations().catalogue();
  title_->setText(catalogueText(texts->swipeReviewGroupPosition(ordinal_, groupCount_)));
  const QString viewing = catalogueText(texts->swipeReviewViewing());
  for (ReelFrame* frame : frames_) frame->setViewingText(viewing);
  // The whole side column is toggled, not just the button, so no key hint remains where there is
  // no neighbouring group.
  previousSide_->setVisible(previousOrdinal_.has_value());
  nextSide_->setVisible(nextOrdinal_.has_value());
  // The label needs a neighbour's ordinal, and an empty optional must not be dereferenced. Without
  // one the old text stays, unseen in its hidden column.
  if (previousOrdinal_) previous_->setText(catalogueText(texts->swipeReviewGroupLabel(*previousOrdinal_)));
  if (nextOrdinal_) next_->setText(catalogueText(texts->swipeReviewGroupLabel(*nextOrdinal_)));
  previous_->setToolTip(catalogueText(texts->swipeReviewPreviousGroupTooltip()));
  next_->setToolTip(catalogueText(texts->swipeReviewNextGroupTooltip()));
}

void GroupPanel::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(theme.color(ColorRole::outlineVariant), 1));
  painter.setBrush(theme.color(ColorRole::surfaceContainerLow));
  // The half-pixel inset centres the 1 px outline on whole pixels, so it is drawn sharp and not
  // cut off at the widget's edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace tovrin::app
