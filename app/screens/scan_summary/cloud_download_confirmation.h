// The question before online-only files are downloaded and scanned
// ("summary.downloadDialog"): the size to download, the free space when it is known and, when
// the free space is smaller than the download, a warning in the error colour
// ("summary.downloadWarning"). "Cancel" answers false and "Download" true; Download stays
// enabled with the warning, outlined instead of filled. Shown with showDialog<bool>.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace tovrin::app {

class CloudDownloadConfirmation final : public QWidget {
  Q_OBJECT

 public:
  // `freeBytes`: the smallest free space of the scanned folders' volumes; none when unknown.
  CloudDownloadConfirmation(qint64 downloadBytes, std::optional<qint64> freeBytes, QWidget* parent = nullptr);
};

}  // namespace tovrin::app
