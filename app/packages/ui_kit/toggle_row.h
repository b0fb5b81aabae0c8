// A settings row: a title, an optional line of explanation under it, and at the end a
// checkbox or a switch. A click anywhere on the row toggles it.
//
//   auto* subfolders = new ToggleRow(ToggleRow::Control::switchControl, tr("Include subfolders"), {}, this);
//   connect(subfolders, &ToggleRow::toggled, this, &SettingsScreen::setIncludeSubfolders);
#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace tovrin::app {

class TextLabel;

class ToggleRow final : public QWidget {
  Q_OBJECT

 public:
  enum class Control { checkbox, switchControl };

  ToggleRow(Control control, const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

  bool isChecked() const { return control_->isChecked(); }
  // Sets the state without a click; emits `toggled` when it changes.
  void setChecked(bool checked) { control_->setChecked(checked); }
  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);  // empty hides the line
  // Sets how far the texts and the control stay from the row's sides (kRowSideInset unless set).
  void setSideInset(int inset);
  // The checkbox or switch, for an accessibility identifier of its own.
  QAbstractButton* control() const { return control_; }

 signals:
  void toggled(bool checked);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QAbstractButton* control_;
  TextLabel* title_;
  TextLabel* subtitle_;
};

}  // namespace tovrin::app
