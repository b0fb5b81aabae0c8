// A dark pill with a short white text: the swipe review's "3 of 12" over the stage and the
// card's zoom hint. Lets the pointer through. UI thread only.
#pragma once

#include <QString>
#include <QWidget>

namespace tovrin::app {

class ProgressBadge final : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressBadge(QString text = {}, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace tovrin::app
