// One whale fix from 200 bearings: a bearing every 3 seconds for 10 minutes
// through a 45 degree turn, whale 2 nm off, the operator's point on it. The
// whole fit is timed: capture, start, fit, re-choice, mirror and verdict.
#include <benchmark/benchmark.h>

#include <random>

#include "locate/whalefix.h"
#include "tests/locate/encounter.h"

namespace {

void BM_FixFrom200Bearings(benchmark::State& state) {
  std::mt19937 random(200);
  encounter::Geometry g;
  g.interval = 3;
  g.turn = 45;
  g.turn_start = 280;
  g.whale_range = 2;
  g.whale_rel = 80;
  encounter::Encounter e = encounter::make(g, random);
  e.request.lat = e.whale.lat;
  e.request.lon = e.whale.lon;
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  if (fix.n != 200 || fix.verdict != FixVerdict::RESOLVED) {
    state.SkipWithError("the benchmark's encounter does not give a resolved fix from 200 bearings");
    return;
  }
  for (auto _ : state) {
    FIX_WHALE(e.request, fix);
    benchmark::DoNotOptimize(fix.lat);
  }
}
BENCHMARK(BM_FixFrom200Bearings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
