// A key hint: the key's text ("K", "←", "Esc") in a small outlined box, beside the swipe
// review's buttons and inside the card's details chip. Painted by `paint` too, for views
// that draw it themselves. Repaints with the theme. UI thread only.
#pragma once

#include <QString>
#include <QWidget>

namespace tovrin::app {

class Keycap final : public QWidget {
  Q_OBJECT

 public:
  explicit Keycap(QString key, QWidget* parent = nullptr);

  const QString& key() const { return key_; }

  // The box's size for `key`, and the box painted with its top-left corner at `topLeft`.
  static QSize boxSize(const QString& key);
  static void paint(QPainter& painter, QPointF topLeft, const QString& key);

  QSize sizeHint() const override { return boxSize(key_); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString key_;
};

}  // namespace tovrin::app
