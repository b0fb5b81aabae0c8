// A row of two to five joined segments, exactly one of them chosen (light, dark, system):
// the chosen one filled with the secondary container and marked with a check. Clicks and the
// arrow keys choose.
#pragma once

#include <QStringList>
#include <QWidget>

namespace tovrin::app {

class SegmentedControl final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 40;

  explicit SegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

  int currentIndex() const { return current_; }
  // Chooses segment `index` (ignored when out of range); emits currentChanged on a change.
  void setCurrentIndex(int index);
  void setLabels(const QStringList& labels);
  int count() const { return static_cast<int>(labels_.size()); }
  QString label(int index) const { return labels_.value(index); }
  // The keys that name the segments for assistive tools: segment i is "<objectName>.<key i>"
  // ("settings.appearance.dark"); without a key, its number.
  void setSegmentKeys(const QStringList& keys) { keys_ = keys; }
  QString segmentIdentifier(int index) const;

  // The segment under `x` in this widget's coordinates, or -1.
  int segmentAt(int x) const;
  // The rectangle of segment `index`.
  QRect segmentRect(int index) const;

  QSize sizeHint() const override;

 signals:
  void currentChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QStringList labels_;
  QStringList keys_;
  int current_ = 0;
};

}  // namespace tovrin::app
