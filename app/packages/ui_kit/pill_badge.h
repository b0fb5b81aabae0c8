// A short text on a dark pill that stands over a photo (a position "3 of 12", a zoom hint):
// white at 12 px, weight 600, on black at alpha 140, fully rounded, 10 by 5 of inner margin.
// It takes no input.
#pragma once

#include <QWidget>

namespace tovrin::app {

class PillBadge final : public QWidget {
  Q_OBJECT

 public:
  explicit PillBadge(const QString& text = {}, QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace tovrin::app
