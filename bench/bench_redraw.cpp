// One full repaint of the plot with every table full: 30,000 track fixes,
// 10,000 bearing pairs young enough to draw and 1,000 marks, on a drawing
// area of 1152 x 645 pixels (a maximised window on a laptop screen).
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/window.h"
#include "platform/window_test.h"
#include "plot/redraw.h"

namespace {

constexpr double NM = 1.0 / 60.0;

// A ship that has steamed north-east for 30,000 fixes, one every 10 seconds
// at 10 knots, with a bearing every third fix and marks scattered along it.
void fill_tables() {
  RESET_STATE();
  SCALE = 10.0 / 60.0;
  MARKRAD = SCALE / 100.0;
  TURNFLAG = true;
  SPEED = 10.0;
  HEADING = 45.0;
  OLDTIME = 30.0;
  DEADTIME = 1440.0;  // every line young enough to draw
  IHR = 12, IMIN = 0;
  set_test_clock(LocalTime{2026, 3, 15, 12, 0, 0, 0});  // lines age against this clock
  const double step = 10.0 / 360.0 * NM;  // 10 seconds at 10 knots, degrees
  NFIX = MAXFIX;
  for (long i = 1; i <= MAXFIX; ++i) {
    LATXX[i] = 32.0 + (i - MAXFIX) * step * 0.7071;
    LONGXX[i] = -117.0 + (i - MAXFIX) * step * 0.7071 / COS_DEG(32.0);
    TIMEXX[i] = 10.0 * (i - 1);
  }
  CURLAT = LATXX[NFIX], CURLONG = LONGXX[NFIX];
  NBEAR = MAXBEAR;
  for (long i = 1; i <= MAXBEAR; ++i) {
    long fix = MAXFIX - 3 * (MAXBEAR - i);
    XLATXX[i] = LATXX[fix], XLONGXX[i] = LONGXX[fix];
    XTIMEXX[i] = 720.0 - (MAXBEAR - i) % 60;  // half red, half yellow
    XPACKXX[i] = PACK_TIME(2026, 3, 15, 12, 0, 0) - 60 * ((MAXBEAR - i) % 60);
    XBEAR1[i] = 45.0 - (i % 90);
    if (XBEAR1[i] < 0) XBEAR1[i] += 360.0;
    XBEAR2[i] = 45.0 + (i % 90);
  }
  NWPT = MAXWPT;
  for (long i = 1; i <= MAXWPT; ++i) {
    WLATXX[i] = LATXX[30 * i] + NM;
    WLONGXX[i] = LONGXX[30 * i] - NM;
  }
}

// The same tables with the whole track inside the plot: the ship has been
// going round a 6-mile square for the whole run, so every track dot, mark and
// bearing line lands on the screen.
void fill_tables_in_view() {
  fill_tables();
  const double side = 6.0 * NM;
  for (long i = 1; i <= MAXFIX; ++i) {
    const double t = (i % 1000) / 1000.0 * 4.0;  // position round the square, 0..4
    const double offset = (i % 7) * 0.2 * NM;
    double x = 0, y = 0;
    if (t < 1) x = t, y = 0;
    else if (t < 2) x = 1, y = t - 1;
    else if (t < 3) x = 3 - t, y = 1;
    else x = 0, y = 4 - t;
    LATXX[i] = 32.0 + (y - 0.5) * side + offset;
    LONGXX[i] = -117.0 + ((x - 0.5) * side + offset) / COS_DEG(32.0);
  }
  CURLAT = LATXX[NFIX], CURLONG = LONGXX[NFIX];
  for (long i = 1; i <= MAXBEAR; ++i) {
    long fix = MAXFIX - 3 * (MAXBEAR - i);
    XLATXX[i] = LATXX[fix], XLONGXX[i] = LONGXX[fix];
  }
  for (long i = 1; i <= MAXWPT; ++i) {
    WLATXX[i] = LATXX[30 * i] + NM;
    WLONGXX[i] = LONGXX[30 * i] - NM;
  }
}

void BM_RedrawFullTables(benchmark::State& state) {
  start_test_window_layer(1152, 645);
  reset_test_window_layer();
  fill_tables();
  for (auto _ : state) REDRAW();
}
BENCHMARK(BM_RedrawFullTables)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_RedrawFullTablesAllInView(benchmark::State& state) {
  start_test_window_layer(1152, 645);
  reset_test_window_layer();
  fill_tables_in_view();
  for (auto _ : state) REDRAW();
}
BENCHMARK(BM_RedrawFullTablesAllInView)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

// The 20,000 direct solutions the bearing lines of one full repaint need.
void BM_GreatCircleForBearingLines(benchmark::State& state) {
  fill_tables();
  for (auto _ : state) {
    for (long i = 1; i <= MAXBEAR; ++i) {
      double lat2 = 0, long2 = 0, d = 10.0;
      GREATCIRCLE(XLATXX[i], XLONGXX[i], lat2, long2, XBEAR1[i], d);
      benchmark::DoNotOptimize(lat2);
      GREATCIRCLE(XLATXX[i], XLONGXX[i], lat2, long2, XBEAR2[i], d);
      benchmark::DoNotOptimize(long2);
    }
  }
}
BENCHMARK(BM_GreatCircleForBearingLines)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BRONVELT_BENCHMARK_MAIN()
