// A white pill with a star and a short text in one colour: the card's "Suggested keeper".
// Lets the pointer through. UI thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace tovrin::app {

class Badge final : public QWidget {
  Q_OBJECT

 public:
  Badge(QColor colour, QString text, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
  QString text_;
};

}  // namespace tovrin::app
