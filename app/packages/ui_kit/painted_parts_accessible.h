// What assistive tools see of a widget that paints several controls of its own (a tab bar's
// tabs, a segmented control's segments): the widget's interface holds one child per painted
// part, with its identifier (utils/accessible_identifier.h), role, name, description, chosen
// state (selected for a tab, checked for a radio button) and a press action, followed by the
// widget's own child widgets. A subclass answers for the parts; the interface owns the
// parts' interfaces (the accessibility cache deletes it with the widget).
//
// UI thread only.
#pragma once

#include <QAccessibleWidget>
#include <map>

namespace tovrin::app {

class PaintedPartsAccessible : public QAccessibleWidget {
 public:
  // `partRole`: the role of every part (PageTab, RadioButton).
  PaintedPartsAccessible(QWidget* widget, QAccessible::Role role, QAccessible::Role partRole);
  ~PaintedPartsAccessible() override;

  virtual int partCount() const = 0;
  virtual QString partIdentifier(int index) const = 0;
  virtual QString partName(int index) const = 0;
  // What the part stands for, beyond its name; none unless told.
  virtual QString partDescription(int) const { return {}; }
  virtual QRect partRect(int index) const = 0;  // in the widget's coordinates
  virtual bool partChosen(int index) const = 0;
  virtual void pressPart(int index) = 0;
  QAccessible::Role partRole() const { return partRole_; }

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  QAccessible::Role partRole_;
  mutable std::map<int, QAccessible::Id> parts_;
};

}  // namespace tovrin::app
