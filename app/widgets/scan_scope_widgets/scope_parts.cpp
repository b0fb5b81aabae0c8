/*
 * Holds the building blocks shared by the scope screens: rows to choose from, their small
 * right-hand texts, and a wide button with an optional second line. ScopeChoiceRow is put together
 * from child labels and paints just its hover and focus state, while TwoLineButton has no children
 * and measures and draws both of its lines itself. Both are plain QAbstractButtons, so callers
 * react to clicked.
 */
#include "widgets/scan_scope_widgets/scope_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {
namespace {

constexpr int kMarkSize = 22;
constexpr int kRowChevronSize = 20;
constexpr int kRowHeight = 52;
constexpr int kButtonPadding = 24;
constexpr int kLabelMargin = 6;  // above and below the two-line label
constexpr int kDetailPixelSize = 12;

// A glyph of the icon font in a colour role, as a plain label that keeps no state.
QLabel* glyph(const char* name, int size, ColorRole role) {
  auto* label = new QLabel;
  label->setPixmap(
      iconPixmap(QString::fromLatin1(name), size, Theme::instance().color(role), label->devicePixelRatioF()));
  label->setFixedSize(size, size);
  return label;
}

}  // namespace

// Stacks one or two right-aligned lines. The widget is returned without a parent and gets one when
// a row adds it to its layout.
QWidget* scopeMeta(const QString& first, const std::optional<QString>& second) {
  auto* meta = new QWidget;
  meta->setObjectName(QStringLiteral("scope.meta"));
  auto* layout = new QVBoxLayout(meta);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const std::optional<QString>& line : {std::optional<QString>(first), second}) {
    // A missing second line adds no label, so the first one is centred in the row by itself.
    if (!line) continue;
    auto* text = new TextLabel(*line, TextStyle::bodySmall, ColorRole::onSurfaceVariant);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(text);
  }
  return meta;
}

// The mark's glyph, colour and object name are chosen here from `marked`. A given `meta` becomes a
// child of the row through the layout; null leaves that place out.
ScopeChoiceRow::ScopeChoiceRow(const QString& label, bool marked, QWidget* meta, bool chevron, QWidget* parent)
    : QAbstractButton(parent), marked_(marked) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setMinimumHeight(kRowHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Screen readers get the label alone, without the texts in `meta`.
  setAccessibleName(label);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 6, 12, 6);
  layout->setSpacing(12);
  QLabel* mark = glyph(marked ? "radio_button_checked" : "radio_button_unchecked", kMarkSize,
                       marked ? ColorRole::primary : ColorRole::onSurfaceVariant);
  mark->setObjectName(marked ? QStringLiteral("scope.markOn") : QStringLiteral("scope.markOff"));
  layout->addWidget(mark);
  layout->addWidget(new TextLabel(label, TextStyle::bodyLarge), 1);
  if (meta) layout->addWidget(meta);
  if (chevron) layout->addWidget(glyph("chevron_right", kRowChevronSize, ColorRole::onSurfaceVariant));
  // The row takes every click itself.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Draws behind the child labels. At rest the layer's opacity is 0 and nothing is filled, so the
// page's background shows through.
void ScopeChoiceRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor content = Theme::instance().color(ColorRole::onSurface);
  const qreal opacity = stateLayerOpacity(underMouse(), isDown());
  if (opacity > 0) painter.fillRect(rect(), withOpacity(content, opacity));
  if (hasFocus()) {
    painter.setPen(QPen(Theme::instance().color(ColorRole::secondary), 2));
    // A pen 2 wide reaches 1 to each side of its path, so the inset of 1 keeps the whole ring
    // inside the row.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

TwoLineButton::TwoLineButton(ButtonKind kind, const QString& title, const std::optional<QString>& detail,
                             QWidget* parent)
    : QAbstractButton(parent), kind_(kind), detail_(detail) {
  setText(title);
  setFont(textFont(TextStyle::labelLarge));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Joins the two lines as "title, detail", since the painted detail is not part of text().
  setAccessibleName(detail ? title + QStringLiteral(", ") + *detail : title);
  // The colours are read while painting, so a repaint is enough to follow a theme change.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

// Used for both measuring and painting, so the size hint and the drawn line agree.
QFont TwoLineButton::detailFont() const {
  QFont small = textFont(TextStyle::bodySmall);
  small.setPixelSize(kDetailPixelSize);
  small.setWeight(QFont::Normal);
  return small;
}

// Takes the wider line and the sum of the line heights. With a title 20 high and a detail 16 high
// the height is 36 + 12 + 8 = 56; a title alone gives 20 + 12 + 8 = 40, which is also the least
// height.
QSize TwoLineButton::sizeHint() const {
  const QFontMetrics title(font());
  const QFontMetrics detail(detailFont());
  int width = textAdvance(font(), text());
  int height = title.height();
  if (detail_) {
    width = std::max(width, textAdvance(detailFont(), *detail_));
    height += detail.height();
  }
  return {width + 2 * kButtonPadding, std::max(40, height + 2 * kLabelMargin + 8)};
}

// The width may shrink to the padding, because paintEvent elides text that does not fit; the
// height keeps room for the lines.
QSize TwoLineButton::minimumSizeHint() const { return {2 * kButtonPadding, sizeHint().height()}; }

void TwoLineButton::paintEvent(QPaintEvent*) {
  const ButtonColors colours = buttonColors(kind_, ButtonTone::primary(), isEnabled(), Theme::instance().colors());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Low buttons get fully round ends, taller ones stop at 24: a height of 40 gives 39 / 2 = 19.5,
  // a height of 56 gives 27.5, cut to 24.
  const qreal radius = std::min<qreal>(shape.height() / 2, 24);
  QPainterPath path;
  path.addRoundedRect(shape, radius, radius);
  painter.fillPath(path, colours.container);
  // Hovering is ignored while the button is disabled, so it does not look clickable.
  painter.fillPath(path, withOpacity(colours.content, stateLayerOpacity(underMouse() && isEnabled(), isDown())));
  if (colours.outline.alpha() > 0) {
    painter.setPen(QPen(colours.outline, 1));
    painter.drawPath(path);
  }
  if (hasFocus()) {
    painter.setPen(QPen(Theme::instance().color(ColorRole::secondary), 2));
    // The radius shrinks by the same 1 as the inset, which keeps the ring parallel to the button's
    // edge.
    painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }
  const QFontMetrics titleMetrics(font());
  const QFontMetrics detailMetrics(detailFont());
  const int textHeight = titleMetrics.height() + (detail_ ? detailMetrics.height() : 0);
  const int inner = width() - 2 * kButtonPadding;
  // Centres the lines as one block: at height 56 with 20 and 16 of text, the title starts at 10
  // and the detail at 30.
  int y = (height() - textHeight) / 2;
  painter.setPen(colours.content);
  painter.setFont(font());
  painter.drawText(QRect(kButtonPadding, y, inner, titleMetrics.height()), Qt::AlignCenter,
                   titleMetrics.elidedText(text(), Qt::ElideRight, inner));
  // Without a detail the title was centred alone, as textHeight left the second line out.
  if (!detail_) return;
  y += titleMetrics.height();
  painter.setFont(detailFont());
  painter.drawText(QRect(kButtonPadding, y, inner, detailMetrics.height()), Qt::AlignCenter,
                   detailMetrics.elidedText(*detail_, Qt::ElideRight, inner));
}

}  // namespace tovrin::app
