// The offer to send the diagnostics report, after the previous run ended uncleanly (home
// screen) or a commit failed (commit screen), and sending it: the report staged as one text
// file and handed to the share sheet. The settings screen's Share uses the sending step too.
//
// Both run on the UI thread over `context`, the calling screen (or a widget in it): its
// window shows the dialog, the share sheet and the snackbar. Nothing is shown once `context`
// is gone or off its navigator's stack.
#pragma once

#include <qcoro/qcorotask.h>
#include <QRect>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

#include "services/app_services.h"
#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {

enum class DiagnosticsReportReason { uncleanShutdown, commitFailed };

// "uncleanShutdown" or "commitFailed", as the diagnostics events write it.
QString reasonName(DiagnosticsReportReason reason);

// Logs "diagnostics_prompt_shown" {reason}, asks in a dialog (true only for "Send report";
// Later, Escape and the scrim answer no), logs "diagnostics_prompt_result" {reason, accepted};
// after an unclean shutdown forgets the previous run's record whatever the answer, so that
// no screen offers it again in this run; when accepted and `context` is still shown, sends
// the report ("diagnostics_prompt_" and the reason's name as the failure's place). `error`,
// when given, is shown first as its friendly text ("commit").
QCoro::Task<> offerDiagnosticsReport(QWidget* context, AppServices& services, DiagnosticsReportReason reason,
                                     std::exception_ptr error = nullptr,
                                     DiagnosticsLog& log = DiagnosticsLog::instance());

// Stages a fresh report and opens the share sheet with that one file ("text/plain"), the
// subject `settingsDiagnosticsShareSubject` and a body asking to send it to the support
// address, anchored at `origin` or, without one, at a 1 × 1 rectangle in the middle of the
// window. True once the sheet was handled; on a failure shows the friendly text (logged under
// `where`) unless `context` is gone, and answers false.
QCoro::Task<bool> shareDiagnosticsBundle(QWidget* context, AppServices& services, std::optional<QRect> origin = {},
                                         QString where = QStringLiteral("diagnostics_share"));

}  // namespace tovrin::app
