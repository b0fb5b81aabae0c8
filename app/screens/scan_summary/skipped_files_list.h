// The files a scan could not read, as the summary lists them when expanded
// ("summary.skippedFiles"): per file its name and, under it in small type, why in words (the
// path and the library's own text are its tooltip). The list
// scrolls by itself within at most kMaxHeight and makes only the rows in view, so tens of
// thousands open at once.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <vector>

#include "bridge/records.h"

namespace tovrin::app {

// The details as list rows: DisplayRole the file name (last path component), kMessageRole
// the reason in words, ToolTipRole the path and the library's text. Made when a row is asked for.
class SkippedFilesModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kMessageRole = Qt::UserRole + 1;

  explicit SkippedFilesModel(std::vector<bridge::DecodeErrorDetailDto> details, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<bridge::DecodeErrorDetailDto> details_;
};

class SkippedFilesList final : public QListView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 44;
  static constexpr int kMaxHeight = 320;

  explicit SkippedFilesList(std::vector<bridge::DecodeErrorDetailDto> details, QWidget* parent = nullptr);

  QSize sizeHint() const override;
};

}  // namespace tovrin::app
