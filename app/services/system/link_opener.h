// Opening a link (a web page, "mailto:", a store's own scheme, a file) or a new e-mail in the
// application the desktop chooses, with an honest answer: `xdg-open` itself starts whether or not anything
// handles the link, so for every scheme but "file" the desktop's default handler of
// "x-scheme-handler/<scheme>" is looked up first (`xdg-mime query default`, run directly and
// killed at `lookupLimit`).
//
// The answer is false, and nothing is started, for an invalid or relative URL, when the lookup
// names no handler, fails or outlives its limit; when `xdg-mime` is not installed (a sandbox
// whose `xdg-open` goes through the desktop's portal) the lookup is skipped. Otherwise
// `xdg-open <url>` is started detached and the answer is whether it started. Never throws. UI
// thread; `runner` must outlive the task.
#pragma once

#include <qcoro/qcorotask.h>
#include <QUrl>
#include <chrono>

#include "platform/process_runner.h"

namespace tovrin::app {

inline constexpr std::chrono::milliseconds kLinkHandlerLookupLimit{3000};

QCoro::Task<bool> openLinkOnDesktop(QUrl url, platform::ProcessRunner& runner = platform::ProcessRunner::system(),
                                    std::chrono::milliseconds lookupLimit = kLinkHandlerLookupLimit);

// A new message in the desktop's mail program with `subject`, `body` and the file
// `attachment` attached: `xdg-email --subject <subject> --body <body> --attach <attachment>`,
// started detached once the desktop names a handler of "mailto" (looked up as above). False,
// and nothing started, when it names none or the lookup fails or hangs, or when xdg-email does
// not start. Never throws. UI thread; `runner` must outlive the task.
QCoro::Task<bool> composeMailOnDesktop(QString subject, QString body, QString attachment,
                                       platform::ProcessRunner& runner = platform::ProcessRunner::system(),
                                       std::chrono::milliseconds lookupLimit = kLinkHandlerLookupLimit);

}  // namespace tovrin::app
