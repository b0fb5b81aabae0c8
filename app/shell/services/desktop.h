// What the screens ask of the desktop: choosing a folder or a file to save, opening a link
// in another application and copying text. The dialogs are modal to `parent`'s window and
// never block the event loop. UI thread only.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tovrin::app {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The folder the user chose; none when cancelled.
  virtual QCoro::Task<std::optional<QString>> pickFolder(QWidget* parent, QString title) = 0;
  // The path the user chose to save to, starting at `proposedName`; none when cancelled.
  virtual QCoro::Task<std::optional<QString>> pickSaveFile(QWidget* parent, QString title, QString proposedName) = 0;
  // Opens `url` in the application the desktop chooses; false when none opened it.
  virtual bool openUrl(const QUrl& url) = 0;
  // Puts plain `text` on the clipboard.
  virtual void copyText(const QString& text) = 0;
};

}  // namespace tovrin::app
