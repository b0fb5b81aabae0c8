// The main of the benchmarks that call the built library from the user interface's side:
// an application object, a fresh home for the run (the index, the trash and the settings in
// a temporary folder), the library opened as the application opens it, then the registered
// benchmarks. Benchmarks that show widgets take a QApplication, offscreen.
//
//   int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks(argc, argv); }
//   int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks<QApplication>(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <type_traits>

#include "bridge_client/kernel_lib.h"

namespace tovrin::app {

template <typename Application = QCoreApplication>
int runLibraryBenchmarks(int argc, char** argv) {
  if constexpr (std::is_same_v<Application, QApplication>) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    setenv(variable, home.path().toLocal8Bit().constData(), 1);
  }
  Application application(argc, argv);
  KernelLib::initFromApplication();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tovrin::app
