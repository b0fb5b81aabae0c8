// One row of the home screen's recent folders: a folder icon, the path on one line cut with
// an ellipsis when it does not fit (the whole path is the row's tooltip and the checkbox's
// accessible name), and a checkbox at the end, ticked while the folder is chosen for the
// scan. A click anywhere on the row toggles it. UI thread only.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace tovrin::app {

class ElidedText;

class RecentFolderRow final : public QWidget {
  Q_OBJECT

 public:
  explicit RecentFolderRow(const QString& path, QWidget* parent = nullptr);

  const QString& path() const { return path_; }
  bool isChecked() const;
  // Shows whether the folder is chosen; emits nothing.
  void showChecked(bool checked);
  ElidedText* pathText() const { return pathText_; }

 signals:
  // The user ticked or cleared the row.
  void toggled(bool checked);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void paintIcon();

  QString path_;
  QLabel* icon_;
  ElidedText* pathText_;
  QCheckBox* check_;
};

}  // namespace tovrin::app
