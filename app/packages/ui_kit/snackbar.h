// The short message of a snackbar: its text and an optional action button, on the theme's
// inverse surface, rounded. Only the look: the window's SnackbarQueue (shell/snackbar_queue.h)
// shows, places and closes it.
#pragma once

#include <QFrame>
#include <QString>

namespace tovrin::app {

class KitButton;
class TextLabel;

class Snackbar final : public QFrame {
  Q_OBJECT

 public:
  // `objectName` names the snackbar (its text label is "<objectName>.text", its action
  // "<objectName>.action"); an empty `actionLabel` shows no action.
  Snackbar(const QString& text, const QString& actionLabel, const QString& objectName, QWidget* parent = nullptr);

  QString text() const;
  // Null without an action.
  KitButton* action() const { return action_; }

 signals:
  void actionClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyColors();

  TextLabel* label_;
  KitButton* action_ = nullptr;
};

}  // namespace tovrin::app
