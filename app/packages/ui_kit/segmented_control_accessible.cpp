/*
 * Connects the segmented control to Qt's accessibility through a factory that Qt asks for an
 * interface when it needs one for an object. The interface keeps no state of its own: each answer
 * is read from the control.
 */
#include "packages/ui_kit/segmented_control_accessible.h"

#include "packages/ui_kit/painted_parts_accessible.h"
#include "packages/ui_kit/segmented_control.h"

namespace tovrin::app {

namespace {

class SegmentedControlAccessible final : public PaintedPartsAccessible {
 public:
  explicit SegmentedControlAccessible(SegmentedControl* control)
      : PaintedPartsAccessible(control, QAccessible::Grouping, QAccessible::RadioButton) {}

  int partCount() const override { return control()->count(); }
  QString partIdentifier(int index) const override { return control()->segmentIdentifier(index); }
  QString partName(int index) const override { return control()->label(index); }
  QRect partRect(int index) const override { return control()->segmentRect(index); }
  bool partChosen(int index) const override { return control()->currentIndex() == index; }
  // Takes the same path as a click, so currentChanged is emitted on a change.
  void pressPart(int index) override { control()->setCurrentIndex(index); }

 private:
  // The cast holds because the constructor accepts only a SegmentedControl.
  SegmentedControl* control() const { return static_cast<SegmentedControl*>(widget()); }
};

QAccessibleInterface* segmentedControlAccessibleFactory(const QString&, QObject* object) {
  if (auto* control = qobject_cast<SegmentedControl*>(object)) return new SegmentedControlAccessible(control);
  // Null tells Qt that this factory does not handle the object.
  return nullptr;
}

}  // namespace

void installSegmentedControlAccessibility() {
  // Each control's constructor calls this; the static's initializer runs only the first time.
  static const bool installed = [] {
    QAccessible::installFactory(segmentedControlAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace tovrin::app
