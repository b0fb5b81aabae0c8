// Recommending the application: sharing a short message with the download address, and
// opening its page in a store to rate it.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "l10n/app_localizations.h"
#include "services/recommending/rate_store.h"
#include "services/system/url_opener.h"

namespace tovrin::app {

// The maker's download page of the application ("/download" on its website).
QString downloadPageAddress();

// Tries the addresses of `store` in order with `opener` and stops at the first one it took; an
// address it declines or throws on moves on to the next. When none opened, calls `showMessage`
// with `commonCouldNotOpenLink` of the last address. Completes when a page opened or the
// message was given. UI thread; what `opener` uses must outlive the task.
QCoro::Task<> rateApp(std::shared_ptr<const AppLocalizations> texts, RateStore store, UrlOpener opener,
                      std::function<void(const QString&)> showMessage);

// Opens the share dialog with `shareAppMessage` of "Tovrin" and the download page and
// `shareAppSubject`, below `control` once laid out, else centred on the screen; completes when
// the dialog is closed. The dialog belongs to `control`'s window when there is one. UI thread.
QCoro::Task<> shareApp(QWidget* control);

}  // namespace tovrin::app
