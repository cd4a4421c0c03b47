// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the benchmarks that build widgets: an application object on
// the offscreen platform unless another is asked for, the heap set up as the
// program sets it up, then Google Benchmark with the allocator named in the
// report's context.
#include <benchmark/benchmark.h>
#include <QApplication>

#include "heap/Heap.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  heap::UseLargePages();
  QApplication app(argc, argv);
  benchmark::AddCustomContext("allocator", heap::AllocatorName());
  benchmark::AddCustomContext("large_pages", heap::LargePages() ? "on" : "off");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
