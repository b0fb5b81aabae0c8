/*
 * Gives the trash list its accessible form and the geometry of its painted restore controls. Since
 * those controls are not widgets, an accessible object presents each one as a button, taking its
 * name and press from the row delegate, its description from the model and its place from
 * restoreRect(). The factory that makes this object is installed with the first list created.
 */
#include "screens/trash_screen/trash_list_view.h"

#include <QAccessibleWidget>

#include "packages/ui_kit/painted_parts_accessible.h"
#include "screens/trash_screen/trash_entry_model.h"
#include "screens/trash_screen/trash_row_delegate.h"

namespace tovrin::app {

namespace {

class TrashListAccessible final : public PaintedPartsAccessible {
 public:
  explicit TrashListAccessible(TrashListView* list)
      : PaintedPartsAccessible(list, QAccessible::List, QAccessible::Button) {}

  // Reports no parts until both a model and a row delegate are set; the methods below use the two
  // without checking, so they rely on this count.
  int partCount() const override {
    return list()->model() != nullptr && list()->rowDelegate() != nullptr ? list()->model()->rowCount() : 0;
  }
  QString partIdentifier(int) const override { return QStringLiteral("trash.restore"); }
  QString partName(int) const override { return list()->rowDelegate()->restoreLabel(); }
  QString partDescription(int index) const override {
    const QModelIndex row = list()->model()->index(index, 0);
    const QString title = row.data(TrashEntryModel::titleRole).toString();
    const QString subtitle = row.data(TrashEntryModel::subtitleRole).toString();
    // A row whose title is still being looked up has an empty one, so its description begins with
    // the comma until the name arrives.
    return subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle;
  }
  QRect partRect(int index) const override { return list()->restoreRect(index); }
  bool partChosen(int) const override { return false; }
  void pressPart(int index) override { list()->rowDelegate()->pressRestore(index); }

 private:
  // The cast holds because the factory makes this object for a TrashListView and nothing else.
  TrashListView* list() const { return static_cast<TrashListView*>(widget()); }
};

// Qt offers the factory other objects as well; null leaves them to the other factories.
QAccessibleInterface* trashListAccessibleFactory(const QString&, QObject* object) {
  if (auto* list = qobject_cast<TrashListView*>(object)) return new TrashListAccessible(list);
  return nullptr;
}

}  // namespace

TrashListView::TrashListView(QWidget* parent) : QListView(parent) {
  // A function-local static runs its initializer once, so further lists don't install the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(trashListAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
  // The rows take the view's width: laid out again when a scroll bar comes or goes, they never
  // reach under it, so the list never scrolls sideways.
  setResizeMode(QListView::Adjust);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A new QListView starts with Qt's standard delegate, for which the cast gives null.
TrashRowDelegate* TrashListView::rowDelegate() const { return qobject_cast<TrashRowDelegate*>(itemDelegate()); }

QRect TrashListView::restoreRect(int row) const {
  if (rowDelegate() == nullptr || model() == nullptr) return {};
  const QRect inViewport = rowDelegate()->layout(visualRect(model()->index(row, 0))).restore;
  // visualRect() counts from the viewport's corner, and viewport margins can move that corner
  // within the list, so its position is added.
  return inViewport.translated(viewport()->pos());
}

void TrashListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

}  // namespace tovrin::app
