// What the window shows when start-up stopped at a failed step: a sentence that says what went
// wrong in the user's terms and what may put it right, then the technical details (the step's
// name and the error's text) and where the diagnostics log is, so that the user has something
// to report. The texts are English: start-up fails before the user's language is known.
// objectName "startupErrorView"; its labels "startupErrorTitle", "startupErrorReason",
// "startupErrorText", "startupErrorLog".
#pragma once

#include <QString>
#include <QWidget>

namespace tovrin::app {

// The sentence for a failure of the start-up step `step` ("bridge_init", ...): what it means
// to the user, without the step's name.
QString startupFailureReason(const QString& step);

class StartupErrorView final : public QWidget {
  Q_OBJECT

 public:
  // `logFile`: the diagnostics log's current file, or empty when no log could be opened.
  StartupErrorView(const QString& step, const QString& error, const QString& logFile, QWidget* parent = nullptr);
};

}  // namespace tovrin::app
