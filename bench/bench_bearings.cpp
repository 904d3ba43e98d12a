// A new bearing once the bearing tables hold their 10,000 lines: what every
// bearing of a long survey costs from then on (the table's part of
// PLOT_NEW_BEARING and of a replayed bearing record, without the repaint).
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "core/state.h"
#include "core/tables.h"

namespace {

void BM_NewBearingWhenTheTablesAreFull(benchmark::State& state) {
  RESET_STATE();
  for (long i = 1; i <= MAXBEAR; ++i) {
    MAKE_ROOM_FOR_BEARING();
    XLATXX[NBEAR] = 57.5, XLONGXX[NBEAR] = -7.0, XBEAR1[NBEAR] = 10.0, XBEAR2[NBEAR] = 20.0;
  }
  double bearing = 0;
  for (auto _ : state) {
    MAKE_ROOM_FOR_BEARING();
    XLATXX[NBEAR] = 57.5;
    XLONGXX[NBEAR] = -7.0;
    XBEAR1[NBEAR] = bearing;
    XBEAR2[NBEAR] = 360.0 - bearing;
    bearing = bearing < 180.0 ? bearing + 0.1 : 0.0;
    benchmark::DoNotOptimize(XBEAR1[1]);
  }
  if (NBEAR != MAXBEAR) state.SkipWithError("the table did not stay full");
}
BENCHMARK(BM_NewBearingWhenTheTablesAreFull);

}  // namespace

BRONVELT_BENCHMARK_MAIN();
