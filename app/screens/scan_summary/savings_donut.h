// The savings donut of the summary's card: the ring and arcs of DonutPainter and, in the
// middle ("summary.donutCentre"), the savings total over "<percent>% of <scanned> scanned".
// The geometry and the centre's text layout are worked out when the figures, the size or the
// theme change; painting only draws them.
#pragma once

#include <QWidget>

#include "screens/scan_summary/donut_painter.h"
#include "screens/scan_summary/summary_figures.h"

namespace tovrin::app {

// The centre's two lines, scaled down together to fit the hole of the ring.
class DonutCentre final : public QWidget {
  Q_OBJECT

 public:
  explicit DonutCentre(QWidget* parent = nullptr);

  // `k`: the donut's scale (side / 132), which sets the font sizes.
  void setTexts(const QString& bytes, const QString& percent, double k);
  QString bytesText() const { return bytes_; }
  QString percentText() const { return percent_; }
  // The factor the lines are drawn at to fit (1 when they fit as they are).
  double fitScale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();

  QString bytes_;
  QString percent_;
  QFont bytesFont_;
  QFont percentFont_;
  double gap_ = 2;
  QSizeF bytesSize_;
  QSizeF percentSize_;
  double percentLineHeight_ = 0;
  double scale_ = 1;
};

class SavingsDonut final : public QWidget {
  Q_OBJECT

 public:
  explicit SavingsDonut(QWidget* parent = nullptr);

  void setFigures(const SummaryFigures& figures);
  // The side of the square (176 or 132 in the card).
  void setSide(int side);

  const DonutGeometry& geometry() const { return geometry_; }
  DonutCentre* centre() const { return centre_; }

  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  std::array<SavingsCategory, kSavingsKindCount> categories_{};
  qint64 scannedBytes_ = 0;
  qint64 savingsTotal_ = 0;
  double share_ = 0;
  int side_ = 132;
  DonutGeometry geometry_;
  DonutCentre* centre_;
};

}  // namespace tovrin::app
