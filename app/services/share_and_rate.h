// Recommending the application: sharing a short message with the download address, and
// opening its page in a store to rate it.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

#include "l10n/app_localizations.h"
#include "services/rate_store.h"

namespace tovrin::app {

// The maker's download page of the application ("/download" on its website).
QString downloadPageAddress();

// Tries the addresses of `store` in order with QDesktopServices::openUrl and stops at the
// first that opens. When none opens, calls `showMessage` with `commonCouldNotOpenLink` of the
// last address. UI thread.
void rateApp(const AppLocalizations& texts, RateStore store, const std::function<void(const QString&)>& showMessage);

// Opens the share dialog with `shareAppMessage` of "Tovrin" and the download page and
// `shareAppSubject`, below `control` once laid out, else centred on the screen; completes when
// the dialog is closed. The dialog belongs to `control`'s window when there is one. UI thread.
QCoro::Task<> shareApp(QWidget* control);

}  // namespace tovrin::app
