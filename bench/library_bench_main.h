// The main of the benchmarks that call the built library from the user interface's side:
// an application object, a fresh index for the run, the library opened as the application
// opens it, then the registered benchmarks.
//
//   int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "kernel/kernel_lib.h"

namespace tovrin::app {

inline int runLibraryBenchmarks(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir dataHome;  // the library's index of this run
  setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
  KernelLib::initFromApplication();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tovrin::app
