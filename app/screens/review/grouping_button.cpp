/*
 * Draws a button that sizes itself to a translated text, and a busy strip beneath it. The outer
 * widget composes the text from a level and a count and hands it to the pill, whose text is the
 * one stored copy. Size hint, line breaking and painting all go through the same width arithmetic,
 * so an icon size or gap changed in one place has to change in the others. Clicks travel the other
 * way, from the pill out through the outer widget's signal.
 */
#include "screens/review/grouping_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include "theme/accent_text_colors.h"
#include "theme/color_scheme.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

constexpr int kGapAfterIcon = 8;
constexpr int kGapBeforeChevron = 4;
constexpr int kMaxLines = 2;

// `text` broken into at most two lines of `width`, the second cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, int width) {
  // Measured as the pill's size hint measures it: a pill given its hint shows one line, where
  // the line breaker's own measure can come out a fraction wider and drop the last word.
  if (textAdvance(font, text) <= width) return {text};
  QTextLayout layout(text, font);
  layout.beginLayout();
  QStringList lines;
  while (lines.size() < kMaxLines) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    const bool last = lines.size() == kMaxLines - 1;
    // The last line starts from everything not yet shown, not just what the breaker fitted, so the
    // ellipsis appears when text is left over.
    const QString rest = text.mid(line.textStart());
    lines << (last ? QFontMetrics(font).elidedText(rest, Qt::ElideRight, width)
                   : text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

}  // namespace

GroupingPill::GroupingPill(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("review.grouping"));
  setFont(textFont(TextStyle::labelLarge));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Colours are read from the theme at each paint, so a theme change needs just a repaint.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

int GroupingPill::textWidth(int width) const {
  // The fixed parts take 24 + 20 + 8 + 4 + 18 = 74 px: a pill 274 px wide leaves 200 for text, and
  // one narrower than 74 leaves 0, not a negative width.
  return std::max(0, width - 2 * kSideMargin - kIconSize - kGapAfterIcon - kGapBeforeChevron - kChevronSize);
}

QSize GroupingPill::sizeHint() const {
  const int natural =
      textAdvance(font(), text()) + 2 * kSideMargin + kIconSize + kGapAfterIcon + kGapBeforeChevron + kChevronSize;
  return {natural, kMinHeight};
}

QStringList GroupingPill::shownLines() const { return twoLines(text(), font(), textWidth(width())); }

// At this width of 102 px the text still has 28 px, so a layout may squeeze the pill far below its
// hint.
QSize GroupingPill::minimumSizeHint() const { return {2 * kSideMargin + kIconSize + kChevronSize + 40, kMinHeight}; }

void GroupingPill::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the widget.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = frame.height() / 2;
  if (isDown() || underMouse()) {
    QPainterPath pill;
    pill.addRoundedRect(frame, radius, radius);
    painter.fillPath(pill, withOpacity(theme.color(ColorRole::primary), isDown() ? 0.12 : 0.08));
  }
  painter.setPen(QPen(theme.color(ColorRole::outline), 1));
  painter.drawRoundedRect(frame, radius, radius);

  const QColor ink = textColor(isEnabled() ? ColorRole::primary : ColorRole::onSurfaceVariant, theme.colors());
  int x = kSideMargin;
  painter.drawPixmap(x, (height() - kIconSize) / 2, iconPixmap(u"tune", kIconSize, ink, devicePixelRatioF()));
  x += kIconSize + kGapAfterIcon;
  const int room = textWidth(width());
  const QStringList lines = shownLines();
  const int lineHeight = QFontMetrics(font()).height();
  int y = (height() - lineHeight * static_cast<int>(lines.size())) / 2;
  painter.setPen(ink);
  painter.setFont(font());
  for (const QString& line : lines) {
    painter.drawText(QRect(x, y, room, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += lineHeight;
  }
  // One line puts the chevron right after the text; a text wider than the room stops it at the
  // right margin. With 200 px of room and a 150 px text it stands at 40 + 150 + 4 = 194, with a
  // 300 px text at 244.
  const int chevronX = std::min(x + textAdvance(font(), text()), x + room) + kGapBeforeChevron;
  painter.drawPixmap(chevronX, (height() - kChevronSize) / 2,
                     iconPixmap(u"chevron_right", kChevronSize, ink, devicePixelRatioF()));
}

GroupingButton::GroupingButton(QWidget* parent) : QWidget(parent), pill_(new GroupingPill), strip_(new QProgressBar) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(pill_);
  // The strip keeps its room while empty, so nothing below it moves.
  auto* stripRoom = new QWidget;
  stripRoom->setFixedHeight(kStripHeight);
  auto* stripLayout = new QVBoxLayout(stripRoom);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  strip_->setObjectName(QStringLiteral("review.groupingStrip"));
  // An equal minimum and maximum makes Qt show a running busy indicator instead of a percentage.
  strip_->setRange(0, 0);
  strip_->setTextVisible(false);
  strip_->setFixedHeight(kStripHeight);
  strip_->hide();
  stripLayout->addWidget(strip_);
  column->addWidget(stripRoom);
  // Emitted on a completed click, not on mouse down, despite the signal's name.
  connect(pill_, &QAbstractButton::clicked, this, &GroupingButton::pressed);
}

void GroupingButton::setValues(const QString& levelLabel, std::int64_t groupCount, bool busy) {
  const auto texts = currentLocalizations().catalogue();
  const QString text = catalogueText(texts->reviewScreenGroupingButton(levelLabel.toStdString(), groupCount));
  if (text != pill_->text()) {
    pill_->setText(text);
    pill_->setAccessibleName(text);
    pill_->updateGeometry();
  }
  // Set outside the text check, since a regrouping can start or end while the text stays the same.
  strip_->setVisible(busy);
}

QString GroupingButton::text() const { return pill_->text(); }

// Asks for the strip's own hidden flag; isVisible() would also be false whenever a parent is not
// shown.
bool GroupingButton::isBusy() const { return !strip_->isHidden(); }

}  // namespace tovrin::app
