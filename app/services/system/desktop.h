// What the screens ask of the desktop: choosing a folder or a file to save, opening a link
// in another application, copying text and the share sheet. The dialogs are modal to `parent`'s window and
// never block the event loop. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "services/system/url_opener.h"

namespace tovrin::app {

// What the share sheet offers: a text with its subject and, when given, one file of
// `fileType`, coming from `origin` (screen coordinates; `anchored` false: centred on it).
struct ShareRequest {
  QString text;
  QString subject;
  std::optional<QString> filePath;
  QString fileType = QStringLiteral("text/plain");
  QRect origin;
  bool anchored = false;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The folder the user chose; none when cancelled.
  virtual QCoro::Task<std::optional<QString>> pickFolder(QWidget* parent, QString title) = 0;
  // The path the user chose to save to, starting at `proposedName`; none when cancelled.
  virtual QCoro::Task<std::optional<QString>> pickSaveFile(QWidget* parent, QString title, QString proposedName) = 0;
  // Opens `url` in the application the desktop chooses; false when none opened it. On this
  // platform it cannot tell a link nothing handles: prefer `openLink`.
  virtual bool openUrl(const QUrl& url) = 0;
  // Opens `url` in the application the desktop chooses and completes with whether one took
  // it: false when no application handles the link's scheme, or none could be started. Throws
  // only what `openUrl` throws. Unless overridden, answers `openUrl`'s answer.
  virtual QCoro::Task<bool> openLink(QUrl url) { co_return openUrl(url); }
  // `openLink` as an opener; the desktop must outlive it and the tasks it starts.
  UrlOpener linkOpener() {
    return [this](QUrl url) { return openLink(std::move(url)); };
  }
  // Puts plain `text` on the clipboard.
  virtual void copyText(const QString& text) = 0;
  // Opens the share sheet for `request` over `parent`'s window; completes when it closes.
  virtual QCoro::Task<> share(QWidget* parent, ShareRequest request) = 0;
};

}  // namespace tovrin::app
