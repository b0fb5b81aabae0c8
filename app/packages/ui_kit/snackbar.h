// A short message shown at the bottom of a view's window for a few seconds.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tovrin::app {

// Whether the view a task was started from still exists and is shown; awaited work checks
// it before showing anything on the view.
inline bool isStillShown(const QPointer<QWidget>& view) { return view && view->isVisible(); }

// The message label, objectName "snackbar", a child of the view's window. It replaces the
// window's previous snackbar, follows the window's size and deletes itself after `kShownForMs`.
class Snackbar final : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kShownForMs = 4000;

  // Shows `text` over the window of `view`; the window owns the snackbar.
  static Snackbar* showOn(QWidget* view, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Snackbar(const QString& text, QWidget* window);
  void placeAtBottom();
};

}  // namespace tovrin::app
