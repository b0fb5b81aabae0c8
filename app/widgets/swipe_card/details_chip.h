// The card's details chip: a dark pill with an info icon, the file's format ("JPG") when it
// has one, and the "I" key hint; 8 px of margin around it belong to it, so a click anywhere
// there opens the details (`clicked`). Large (40 px high) in windows at least 600 wide, else
// 28 px. Identifier "swipe.photoDetails", tooltip "Photo details". UI thread only.
#pragma once

#include <QAbstractButton>
#include <optional>

namespace tovrin::app {

class DetailsChip final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit DetailsChip(std::optional<QString> label, QWidget* parent = nullptr);

  bool isLarge() const { return large_; }
  void setLarge(bool large);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Metrics;
  Metrics metrics() const;
  void retranslate();

  std::optional<QString> label_;
  bool large_ = false;
};

}  // namespace tovrin::app
