// The main of every benchmark program: runs the benchmarks, then ends the
// window layer's GUI thread before main returns, so that the process's exit
// handlers never tear Qt down under a GUI that is still running.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/window_test.h"

#define BRONVELT_BENCHMARK_MAIN()                                          \
  int main(int argc, char** argv) {                                        \
    benchmark::Initialize(&argc, argv);                                    \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;      \
    benchmark::RunSpecifiedBenchmarks();                                   \
    benchmark::Shutdown();                                                 \
    stop_test_window_layer();                                              \
    return 0;                                                              \
  }
