/*
 * Gives each painted part an accessible interface of its own, made when a tool first asks for it
 * and kept in a map from part index to cache id. A part stores only its widget and index and asks
 * the widget's interface for everything else, so its answers follow the widget's current state.
 * Child indexes run through the painted parts first, then the real child widgets.
 */
#include "packages/ui_kit/painted_parts_accessible.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "utils/accessible_identifier.h"

namespace tovrin::app {

namespace {

class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PartAccessible(QWidget* widget, int index) : widget_(widget), index_(index) {}

  // A part whose index is past a shrunken part count stays registered but reports itself invalid,
  // and turns valid again if the count grows back.
  bool isValid() const override { return owner() && index_ < owner()->partCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return owner(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    if (kind == kAccessibleIdentifierText) return owner()->partIdentifier(index_);
    if (kind == QAccessible::Name) return owner()->partName(index_);
    if (kind == QAccessible::Description) return owner()->partDescription(index_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = owner()->partRect(index_);
    return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return owner() ? owner()->partRole() : QAccessible::NoRole; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const bool chosen = owner()->partChosen(index_);
    if (role() == QAccessible::RadioButton) {
      state.checkable = true;
      state.checked = chosen;
    } else {
      state.selectable = true;
      state.selected = chosen;
    }
    state.disabled = !widget_->isEnabled();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  // A tool may hold this interface for long, so validity and the enabled state are checked at the
  // moment of the press.
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid() && widget_->isEnabled()) owner()->pressPart(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Looked up anew on each call rather than stored: the QPointer turns null when the widget is
  // destroyed, and callers then get null instead of a dangling pointer.
  PaintedPartsAccessible* owner() const {
    return widget_ ? dynamic_cast<PaintedPartsAccessible*>(QAccessible::queryAccessibleInterface(widget_.data()))
                   : nullptr;
  }

  QPointer<QWidget> widget_;
  int index_;
};

}  // namespace

PaintedPartsAccessible::PaintedPartsAccessible(QWidget* widget, QAccessible::Role role, QAccessible::Role partRole)
    : QAccessibleWidget(widget, role), partRole_(partRole) {}

// child() handed these interfaces to the accessibility cache, so they are deleted through it by
// id, not with a plain delete.
PaintedPartsAccessible::~PaintedPartsAccessible() {
  for (const auto& [index, id] : parts_) QAccessible::deleteAccessibleInterface(id);
}

int PaintedPartsAccessible::childCount() const { return partCount() + QAccessibleWidget::childCount(); }

QAccessibleInterface* PaintedPartsAccessible::child(int index) const {
  if (index < 0) return nullptr;
  // With 3 painted parts, index 4 is the widget's own child 1.
  if (index >= partCount()) return QAccessibleWidget::child(index - partCount());
  auto found = parts_.find(index);
  if (found == parts_.end()) {
    // Registered once per index, so repeated calls return the same interface.
    found = parts_.emplace(index, QAccessible::registerAccessibleInterface(new PartAccessible(widget(), index))).first;
  }
  return QAccessible::accessibleInterface(found->second);
}

// Searches only parts already made by child(); the others have no interface that could be passed
// in. Parts beyond the current count are skipped, and child widgets are shifted by partCount() to
// match child().
int PaintedPartsAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (const auto& [index, id] : parts_) {
    if (index < partCount() && QAccessible::accessibleInterface(id) == child) return index;
  }
  const int widget = QAccessibleWidget::indexOfChild(child);
  return widget < 0 ? -1 : partCount() + widget;
}

}  // namespace tovrin::app
