// A text link: its label in the primary colour, underlined, that runs an action when clicked
// (or when Space or Enter is pressed while it has the focus). UrlLink opens an address with
// the same look.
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
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void restyle();

  std::function<void()> action_;
};

}  // namespace tovrin::app
