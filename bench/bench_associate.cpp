// Candidate whales, timed.
// 1. A new bearing with 2,000 in the window: 90 whales along a straight
//    three-hour track, each calling every 30 s for 50 minutes round its
//    passing (1 to 3 nm off, 0 to 990 m down), a tenth of the bearings
//    clutter; after the first 80 minutes (over 2,000 bearings in the
//    40-minute window) each new bearing is timed as it is added. The operator
//    must not wait: at most 5 ms a bearing (the mean, and the slowest as a
//    counter).
// 2. A 12-hour survey as bronvelt-locate --associate runs it: the
//    simulator's zigzag (30-minute legs, turns of 60 to 120 degrees, 9
//    knots) with 30 whales calling for 20 to 40 minutes each near the ship,
//    every 45 to 120 s at random times, a tenth clutter; read back and
//    grouped. At most 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "associate/associate.h"
#include "geo/greatcircle.h"
#include "survey/survey.h"
#include "tests/locate/encounter.h"

namespace {

std::vector<AssociateBearing> crowded_sea() {
  std::mt19937 random(2000);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<AssociateBearing> all;
  for (int w = 0; w < 90; ++w) {
    encounter::Geometry g;
    g.seconds = 10800;
    g.whale_time = static_cast<int>(10800 * u(random));
    g.whale_range = 1 + 2 * u(random);
    g.whale_rel = (20 + 140 * u(random)) * (u(random) < 0.5 ? -1 : 1);
    g.depth_below_array_m = 980 * u(random);
    const encounter::Encounter e = encounter::make(g, random);
    for (const FixBearing& b : e.request.bearings) {
      if (std::fabs(b.time - g.whale_time) > 25 * 60) continue;
      all.push_back({0, b});
      if (u(random) < 0.11) {
        all.push_back({0, b});
        all.back().bearing.cone = 180 * u(random);
      }
    }
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const AssociateBearing& a, const AssociateBearing& b) { return a.bearing.time < b.bearing.time; });
  for (std::size_t i = 0; i < all.size(); ++i) all[i].number = static_cast<int>(i);
  return all;
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_NewBearingWith2000InTheWindow(benchmark::State& state) {
  static const std::vector<AssociateBearing> sea = crowded_sea();
  Associator associator;
  std::size_t next = 0;
  while (next < sea.size() && sea[next].bearing.time < 80 * 60) associator.add(sea[next++]);
  std::size_t in_window = 0;
  for (std::size_t i = 0; i < next; ++i) in_window += sea[i].bearing.time >= sea[next].bearing.time - 40 * 60;
  if (in_window < 2000) {
    state.SkipWithError("fewer than 2000 bearings in the window");
    return;
  }
  // The slowest bearing twice: by the wall clock (which counts the time the
  // machine gave to other work) and by this thread's own CPU time (the work
  // the bearing took).
  double slowest = 0, slowest_cpu = 0;
  for (auto _ : state) {
    if (next >= sea.size()) {
      state.SkipWithError("the sea ran out of bearings");
      break;
    }
    const double cpu_start = thread_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(associator.add(sea[next++]));
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    slowest_cpu = std::max(slowest_cpu, thread_cpu_ms() - cpu_start);
  }
  state.counters["in_window"] = static_cast<double>(in_window);
  state.counters["slowest_ms"] = slowest;
  state.counters["slowest_cpu_ms"] = slowest_cpu;
}
BENCHMARK(BM_NewBearingWith2000InTheWindow)->Unit(benchmark::kMillisecond)->Iterations(1000);

// The 12-hour survey's directory, made once by the simulator.
std::string twelve_hours() {
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = (std::filesystem::temp_directory_path() / "bronvelt-bench-associate").string();
  const std::string devsim = std::string(BUILD_DIR) + "/devsim";
  const std::string ship = " --duration 43200 --start 57.5,-7.0 --course 45 --speed 9 --zigzag 30,60-120 "
                           "--turn-rate 1 --tow 300 --seed 12";
  std::filesystem::create_directories(dir + "/track");
  if (std::system((devsim + " --batch " + dir + "/track" + ship).c_str()) != 0) return dir = "";
  Survey track;
  std::string error;
  SurveyOptions options;
  if (!read_survey(dir + "/track/VELT0900.315", options, track, error)) return dir = "";
  std::mt19937 random(12);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::string whales = " --random-calls --bearing-noise 2 --clutter 0.1";
  for (int w = 0; w < 30; ++w) {
    const double from = 40000 * u(random), to = from + 1200 + 1200 * u(random);
    const TrackPoint ship_then = survey_ship_at(track.track, track.records.front().time + static_cast<long long>(from));
    double lat = ship_then.lat, lon = ship_then.lon, wlat, wlon, towards = 360 * u(random), range = 0.3 + 1.2 * u(random);
    GREATCIRCLE(lat, lon, wlat, wlon, towards, range);
    char arg[200];
    std::snprintf(arg, sizeof arg, " --whale %.6f,%.6f,depth=%.0f,every=%.0f,from=%.0f,to=%.0f", wlat, wlon,
                  1000 * u(random), 45 + 75 * u(random), from, to);
    whales += arg;
  }
  if (std::system((devsim + " --batch " + dir + ship + whales).c_str()) != 0) dir = "";
  return dir;
}

void BM_AssociateATwelveHourSurvey(benchmark::State& state) {
  const std::string dir = twelve_hours();
  if (dir.empty()) {
    state.SkipWithError("the simulator could not make the survey");
    return;
  }
  std::size_t bearings = 0, candidates = 0;
  for (auto _ : state) {
    Survey survey;
    std::string error;
    SurveyOptions options;
    if (!read_survey(dir + "/VELT0900.315", options, survey, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    std::vector<AssociateBearing> in_order;
    for (std::size_t i = 0; i < survey.bearings.size(); ++i)
      in_order.push_back({static_cast<int>(i), survey_fix_bearing(survey.bearings[i])});
    bearings = in_order.size();
    candidates = ASSOCIATE_ALL(in_order, AssociateSettings{}).size();
  }
  state.counters["bearings"] = static_cast<double>(bearings);
  state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_AssociateATwelveHourSurvey)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
