/*
 * Shows the current date scope on a clickable card and runs the dates dialog for it. The
 * constructor builds the labels once from the scope it is given, and paintEvent draws just the
 * card behind them. A click starts a detached coroutine that waits for showScanDatesPicker and
 * hands a picked value to the callback. The control does not change its own dates_ or label after
 * a pick, so a new scope shows when the owner makes a new control with it.
 */
#include "widgets/scan_scope_widgets/scan_dates_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "packages/ui_kit/button_colors.h"
#include "packages/ui_kit/text_label.h"
#include "shell/navigator.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/scan_scope_widgets/scan_dates_picker.h"
#include "widgets/scan_scope_widgets/scan_dates_texts.h"

namespace tovrin::app {
namespace {

constexpr qreal kRadius = 12;
constexpr int kDatesChevronSize = 18;

// The page `widget` stands on: the view holding the control may be rebuilt while the dialog
// is open, and the pick still belongs to the page.
QWidget* pageOf(QWidget* widget) {
  // With navigator > page > column > control the climb stops at the page, whose parent is the
  // navigator. Without a navigator it ends at the topmost widget.
  Navigator* navigator = Navigator::of(widget);
  while (widget && widget->parentWidget() && widget->parentWidget() != navigator) widget = widget->parentWidget();
  return widget;
}

// The parameters are values, so the coroutine keeps its own copies of the scope and the callback
// and does not need the control after the click.
QCoro::Task<> pickDates(QWidget* page, ScanDates current, std::function<void(ScanDates)> onChanged) {
  const QPointer<QWidget> alive(page);
  auto picking = showScanDatesPicker(page, current);
  const std::optional<ScanDates> picked = co_await picking;
  // The page is checked after the wait because it may be deleted while the dialog is open. An
  // empty callback is skipped too, since calling an empty std::function throws.
  if (!alive || !picked || !onChanged) co_return;
  onChanged(*picked);
}

}  // namespace

ScanDatesControl::ScanDatesControl(ScanDates dates, std::function<void(ScanDates)> onChanged, QWidget* parent)
    : QAbstractButton(parent), dates_(dates), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("home.dates"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Holding the shared pointer keeps the catalogue alive while its texts are read below.
  const std::shared_ptr<const AppLocalizations> catalogue = currentLocalizations().catalogue();
  const QString label = scanDatesLabel(*catalogue, dates_);
  // paintEvent does not draw this text; the visible words come from the child labels.
  setText(label);
  setAccessibleName(catalogueText(catalogue->scanDatesLabel()) + QStringLiteral(": ") + label);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 10, 12, 10);
  layout->setSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new TextLabel(catalogueText(catalogue->scanDatesLabel()), TextStyle::titleSmall));
  auto* value = new TextLabel(label, TextStyle::bodyMedium, ColorRole::onSurfaceVariant);
  value->setObjectName(QStringLiteral("home.datesValue"));
  texts->addWidget(value);
  layout->addLayout(texts, 1);
  layout->addWidget(
      new TextLabel(catalogueText(catalogue->scanDatesChange()), TextStyle::labelLarge, ColorRole::primary));
  auto* chevron = new QLabel;
  chevron->setPixmap(iconPixmap(QStringLiteral("chevron_right"), kDatesChevronSize,
                                Theme::instance().color(ColorRole::primary), devicePixelRatioF()));
  chevron->setFixedSize(kDatesChevronSize, kDatesChevronSize);
  layout->addWidget(chevron);
  // Lets clicks and hover on the labels reach the button. It has to come after the last addWidget,
  // as findChildren sees just the children present by then.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);

  connect(this, &QAbstractButton::clicked, this, [this] { detach(pickDates(pageOf(this), dates_, onChanged_)); });
}

void ScanDatesControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme& theme = Theme::instance();
  // The half-pixel inset puts the 1-wide outline on pixel centres: a card 100 wide is outlined
  // from 0.5 to 99.5, so the line is neither blurred nor cut at the edge.
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(shape, kRadius, kRadius);
  painter.fillPath(path, theme.color(ColorRole::surfaceContainerLow));
  painter.fillPath(path, withOpacity(theme.color(ColorRole::onSurface), stateLayerOpacity(underMouse(), isDown())));
  painter.setPen(QPen(theme.color(hasFocus() ? ColorRole::secondary : ColorRole::outlineVariant), hasFocus() ? 2 : 1));
  painter.drawPath(path);
}

}  // namespace tovrin::app
