// The last step before photos on other drives are deleted for good: what will happen, a
// checkbox "I understand ..." and a Delete button in the error colours that is enabled only
// while the box is ticked. Cancel takes the focus first. It answers true (Delete) or false
// (Cancel) through answerEntry; opened with showDialog<bool> (see dialogs.h), whose Escape
// answers none.
#pragma once

#include <QWidget>

class QCheckBox;

namespace tovrin::app {

class KitButton;

class FinalConfirmDialog final : public QWidget {
  Q_OBJECT

 public:
  static inline const QString kObjectName = QStringLiteral("offDrive.step2");

  // `count` photos of `bytesLabel` on `driveNames`.
  FinalConfirmDialog(qint64 count, const QString& bytesLabel, const QString& driveNames, QWidget* parent = nullptr);

  bool understood() const { return understood_; }

 private:
  void setUnderstood(bool understood);

  bool understood_ = false;
  QCheckBox* understand_;
  KitButton* delete_;
};

}  // namespace tovrin::app
