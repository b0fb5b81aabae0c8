// What the window shows when start-up stopped at a failed step: the step's name, the error's
// text and where the diagnostics log is, so that the user has something to report. The texts
// are English: start-up fails before the user's language is known. objectName
// "startupErrorView"; its labels "startupErrorStep", "startupErrorText", "startupErrorLog".
#pragma once

#include <QString>
#include <QWidget>

namespace tovrin::app {

class StartupErrorView final : public QWidget {
  Q_OBJECT

 public:
  // `logFile`: the diagnostics log's current file, or empty when no log could be opened.
  StartupErrorView(const QString& step, const QString& error, const QString& logFile, QWidget* parent = nullptr);
};

}  // namespace tovrin::app
