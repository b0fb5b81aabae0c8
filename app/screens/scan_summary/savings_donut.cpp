/*
 * Shows the savings as a ring with two lines of text in its hole, laid out ahead of painting.
 * SavingsDonut keeps copies of the figures, and rebuild derives the geometry, the centre's
 * rectangle and its texts from them. Setting figures, changing the side, and a change of theme or
 * language all lead to rebuild. DonutCentre measures its lines in relayout and stores the scale
 * that paintEvent applies.
 */
#include "screens/scan_summary/savings_donut.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_bytes.h"

namespace tovrin::app {
namespace {

constexpr double kDonutDesignSide = 132;
constexpr double kHoleMargin = 44;  // the centre fits a square of s − 44k
constexpr double kPercentSize = 10.5;
constexpr double kPercentLineHeight = 1.2;

}  // namespace

DonutCentre::DonutCentre(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("summary.donutCentre"));
  // The centre lies over the donut, so mouse events have to pass through it to the widget beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DonutCentre::setTexts(const QString& bytes, const QString& percent, double k) {
  bytes_ = bytes;
  percent_ = percent;
  bytesFont_ = textFont(TextStyle::titleLarge);
  bytesFont_.setWeight(QFont::Bold);
  // QFont needs a pixel size above 0, so a very small k still gives 1.
  bytesFont_.setPixelSize(
      std::max(1, static_cast<int>(std::lround(textStyleMetrics(TextStyle::titleLarge).pixelSize * k))));
  percentFont_ = textFont(TextStyle::bodySmall);
  percentFont_.setPixelSize(std::max(1, static_cast<int>(std::lround(kPercentSize * k))));
  // At k = 1 the size 10.5 rounds to 11, so the line is 11 × 1.2 = 13.2 high. It follows the
  // rounded font size, not the design size.
  percentLineHeight_ = percentFont_.pixelSize() * kPercentLineHeight;
  gap_ = 2 * k;
  setAccessibleName(bytes_ + u' ' + percent_);
  relayout();
}

void DonutCentre::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

// Measures both lines at their natural size and finds the one factor that fits the block in the
// widget. It runs after new texts as well as after a resize, since either can change the fit.
void DonutCentre::relayout() {
  bytesSize_ = QSizeF(QFontMetricsF(bytesFont_).horizontalAdvance(bytes_), QFontMetricsF(bytesFont_).height());
  percentSize_ = QSizeF(QFontMetricsF(percentFont_).horizontalAdvance(percent_), percentLineHeight_);
  const double naturalWidth = std::max(bytesSize_.width(), percentSize_.width());
  const double naturalHeight = bytesSize_.height() + gap_ + percentSize_.height();
  scale_ = 1;
  if (naturalWidth > 0 && naturalHeight > 0) {
    scale_ = std::min({1.0, width() / naturalWidth, height() / naturalHeight});
  }
  update();
}

void DonutCentre::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const double height = bytesSize_.height() + gap_ + percentSize_.height();
  // With the origin in the middle, scaling shrinks the block evenly towards the centre, and the
  // rectangles below can use the unscaled sizes.
  painter.translate(width() / 2.0, this->height() / 2.0);
  painter.scale(scale_, scale_);
  const QColor colour = Theme::instance().color(ColorRole::onPrimaryContainer);
  painter.setPen(colour);
  const double width = std::max(bytesSize_.width(), percentSize_.width());
  double y = -height / 2.0;
  painter.setFont(bytesFont_);
  painter.drawText(QRectF(-width / 2.0, y, width, bytesSize_.height()), Qt::AlignCenter, bytes_);
  y += bytesSize_.height() + gap_;
  painter.setFont(percentFont_);
  painter.drawText(QRectF(-width / 2.0, y, width, percentSize_.height()), Qt::AlignCenter, percent_);
}

SavingsDonut::SavingsDonut(QWidget* parent) : QWidget(parent), centre_(new DonutCentre(this)) {
  setObjectName(QStringLiteral("summary.donut"));
  setFixedSize(side_, side_);
  connect(&Theme::instance(), &Theme::changed, this, &SavingsDonut::rebuild);
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &SavingsDonut::rebuild);
}

void SavingsDonut::setFigures(const SummaryFigures& figures) {
  categories_ = figures.categories();
  scannedBytes_ = figures.scannedBytes;
  savingsTotal_ = figures.savingsTotal();
  share_ = figures.savingsShare();
  rebuild();
}

void SavingsDonut::setSide(int side) {
  // Setting the side it already has does nothing, so a new donut asked for 132 relies on
  // setFigures for its first rebuild.
  if (side == side_) return;
  side_ = side;
  setFixedSize(side_, side_);
  rebuild();
}

void SavingsDonut::rebuild() {
  const double k = side_ / kDonutDesignSide;
  geometry_ = donutGeometry(categories_, scannedBytes_, side_, Theme::instance().colors());
  // Side 132 gives a hole of 88 inset by 22; side 176, where k is 4/3, gives about 117.3 inset by
  // about 29.3, before toRect rounds.
  const double hole = std::max(0.0, side_ - kHoleMargin * k);
  const double inset = (side_ - hole) / 2.0;
  // Placed before setTexts, whose relayout fits the lines to the centre's current size.
  centre_->setGeometry(QRectF(inset, inset, hole, hole).toRect());
  const auto texts = currentLocalizations().catalogue();
  const QString ofScanned = catalogueText(texts->scanSummaryScreenOfScanned(formatBytes(scannedBytes_).toStdString()));
  centre_->setTexts(formatBytes(savingsTotal_),
                    savingsPercentText(share_, currentLocalizations().locale()) + QStringLiteral("% ") + ofScanned, k);
  update();
}

void SavingsDonut::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DonutPainter::paint(painter, QRectF(rect()), geometry_);
}

}  // namespace tovrin::app
