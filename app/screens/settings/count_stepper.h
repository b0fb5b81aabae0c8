// A labelled number with minus and plus buttons ("Small groups (2-4 photos): keep  − 1 +").
// Minus is enabled from 2 and asks for value − 1, plus up to 9 and asks for value + 1, so the
// steps stay within 1 to 10; a value outside that range is shown as it is and can only be
// stepped back towards it. The stepper shows what its owner sets; it changes nothing itself.
//
// Parts: "<name>.minus", "<name>.value", "<name>.plus" after the stepper's objectName.
#pragma once

#include <QWidget>

class QLabel;

namespace tovrin::app {

class IconButton;
class TextLabel;

class CountStepper final : public QWidget {
  Q_OBJECT

 public:
  CountStepper(const QString& objectName, const QString& label, qint64 value, QWidget* parent = nullptr);

  qint64 value() const { return value_; }
  void setValue(qint64 value);

 signals:
  // The value the user stepped to.
  void stepped(qint64 value);

 private:
  qint64 value_;
  IconButton* minus_;
  QLabel* shown_;
  IconButton* plus_;
};

}  // namespace tovrin::app
