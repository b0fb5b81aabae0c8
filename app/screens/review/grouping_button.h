// The similar tab's grouping button: an outlined pill at least 48 px high with a tune icon,
// "Grouping: {level} · {count} groups" in up to two lines and a chevron; under it a 3 px strip
// that runs while a regrouping is under way. objectName "review.grouping" (the pill) and
// "review.groupingStrip"; pressing it emits pressed() (the review opens its grouping sheet).
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <cstdint>

class QProgressBar;

namespace tovrin::app {

class GroupingPill final : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kMinHeight = 48;
  static constexpr int kSideMargin = 12;
  static constexpr int kIconSize = 20;
  static constexpr int kChevronSize = 18;

  explicit GroupingPill(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The text's lines as drawn at the pill's width: one while it fits, else two, the second
  // cut with an ellipsis.
  QStringList shownLines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The room the text has beside the icons at width `width`.
  int textWidth(int width) const;
};

class GroupingButton final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStripHeight = 3;

  explicit GroupingButton(QWidget* parent = nullptr);

  void setValues(const QString& levelLabel, std::int64_t groupCount, bool busy);
  QString text() const;
  bool isBusy() const;

 signals:
  void pressed();

 private:
  GroupingPill* pill_;
  QProgressBar* strip_;
};

}  // namespace tovrin::app
