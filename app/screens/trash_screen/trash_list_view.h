// The trash screen's list of entries: rows painted by TrashRowDelegate, a margin below the
// last row (clear of the floating button), and what assistive tools see of it: one button
// per row for the painted restore control ("trash.restore", named by the control's label,
// described by the row's name and time), whose press restores the row as a click does.
//
// UI thread only.
#pragma once

#include <QListView>

namespace tovrin::app {

class TrashRowDelegate;

class TrashListView final : public QListView {
  Q_OBJECT

 public:
  explicit TrashListView(QWidget* parent = nullptr);

  using QListView::setViewportMargins;
  // The delegate that paints the rows, or null before one is set.
  TrashRowDelegate* rowDelegate() const;
  // The restore control of `row`, in the list's own coordinates.
  QRect restoreRect(int row) const;

 protected:
  // The rows are all one height, so a name or thumbnail that arrives never moves a row: the
  // row is only repainted. (QListView would lay every row out again, for each arrival.)
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
};

}  // namespace tovrin::app
