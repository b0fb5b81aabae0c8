// The message of a review tab with nothing to show: centred, with 24 px around it, a green
// check-circle icon 96 px high, 16 px, and the message in the medium title style.
#pragma once

#include <QWidget>

class QLabel;

namespace tovrin::app {

class EmptyReviewState final : public QWidget {
  Q_OBJECT

 public:
  explicit EmptyReviewState(const QString& message, QWidget* parent = nullptr);
  void setMessage(const QString& message);
  QString message() const;

 private:
  QLabel* message_;
};

}  // namespace tovrin::app
