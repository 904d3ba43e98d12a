// One whale fix from 60 bearings with the full model: a bearing every 10
// seconds for 10 minutes through a 45 degree turn or on a straight leg, a
// whale 1.5 nm off at 600 m swimming at 1 m/s, the fit's priors at their defaults (depth 0 to
// 1000 m on 20 slices, swimming 0.7 m/s). The whole fit is timed: capture,
// start, both sides on every depth, the mixtures, the verdict. The operator
// presses F and must not wait: at most 5 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "locate/whalefix.h"
#include "tests/locate/encounter.h"

namespace {

// The encounter through a turn (state.range(0) = 1), or on a straight leg
// (0): there both sides fit alike and every depth is fitted on each.
void BM_FixFrom60Bearings(benchmark::State& state) {
  std::mt19937 random(60);
  encounter::Geometry g;
  g.interval = 10;
  g.turn = state.range(0) ? 45 : 0;
  g.turn_start = 280;
  g.whale_range = 1.5;
  g.whale_rel = 80;
  g.depth_below_array_m = 590;
  g.swim_east = 0.6;
  g.swim_north = -0.8;
  encounter::Encounter e = encounter::make(g, random);
  e.request.lat = e.whale_last.lat;
  e.request.lon = e.whale_last.lon;
  e.request.depth_min_m = 0;
  e.request.depth_max_m = 1000;
  e.request.swim_mps = 0.7;
  e.request.array_depth_m = 10;
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  if (fix.n != 60 || fix.verdict == FixVerdict::NO_FIX) {
    state.SkipWithError("the benchmark's encounter does not give a fix from 60 bearings");
    return;
  }
  for (auto _ : state) {
    FIX_WHALE(e.request, fix);
    benchmark::DoNotOptimize(fix.lat);
  }
}
BENCHMARK(BM_FixFrom60Bearings)->ArgName("turn")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
