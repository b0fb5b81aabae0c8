// The main of the benchmarks that show the user interface's widgets on the offscreen
// platform: an application object, then the registered benchmarks.
//
//   int main(int argc, char** argv) { return tovrin::app::runWidgetBenchmarks(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace tovrin::app {

inline int runWidgetBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tovrin::app
