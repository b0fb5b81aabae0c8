// The banner of a library scan's summary that says what the scan covered
// ("summary.coverage"): a headline, detail lines and "Choose what else to scan"
// ("summary.chooseMore"), on the secondary container with corner radius 14.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace tovrin::app {

class ScanCoverageBanner final : public QWidget {
  Q_OBJECT

 public:
  ScanCoverageBanner(const QString& headline, const QStringList& lines, std::function<void()> chooseMore,
                     QWidget* parent = nullptr);
};

}  // namespace tovrin::app
