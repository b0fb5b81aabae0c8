// A text link that looks like the theme's text buttons: its label in the primary colour and
// the large label style, no underline, a rounded state layer while hovered or pressed and the
// focus ring of the buttons; it runs an action when clicked (or when Space or Enter is pressed
// while it has the focus). UrlLink opens an address with the same look.
#pragma once

#include <QLabel>
#include <functional>

namespace tovrin::app {

class ActionLink : public QLabel {
  Q_OBJECT

 public:
  ActionLink(const QString& label, std::function<void()> action, QWidget* parent = nullptr);

 signals:
  void activated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void restyle();

  std::function<void()> action_;
  bool pressed_ = false;
};

}  // namespace tovrin::app
