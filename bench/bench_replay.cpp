// Replay of a long track file: 30000 course records and 10000 bearings (one
// in five without a position, so read ahead and dead-reckoned), from the file
// name typed to the tables filled. Three ways of showing the progress lines:
// discarded (the tables alone: lines=0), the plain console path (formatted,
// stored and flushed to standard output, sent to /dev/null: lines=1), and the
// real window layer on Qt's offscreen platform, message area and all
// (lines=2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/bench_main.h"
#include "core/numfmt.h"
#include "core/state.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window_test.h"
#include "record/replay.h"

namespace {

constexpr long TRACK_RECORDS = 30000;
constexpr long BEARING_RECORDS = 10000;

std::string record(long seq, char kind, long seconds, double lat, double lon, const std::string& text) {
  long t = seconds % 86400;
  std::string line = int_field(seq % 1000, 3) + kind + '.' + two_digits(static_cast<int>(t / 3600)) +
                     two_digits(static_cast<int>(t / 60 % 60)) + two_digits(static_cast<int>(t % 60)) + " 031505 " +
                     fixed_field(lat, 9, 4) + fixed_field(lon, 10, 4);
  if (!text.empty()) line += " " + text;
  return line;
}

// A ship steaming north-east at about 10 knots, a course record every 181
// seconds, a bearing after every third one.
std::string write_long_file() {
  std::string name = "VELT0000.101";
  std::ofstream out(name);
  double lat = 32.7, lon = -117.25;
  long t = 6 * 3600, seq = 0, bearings = 0;
  out << record(++seq, 'B', t, lat, lon, "BRONVELT2:  THIS IS THE FIRST POSITION") << '\n';
  for (long i = 1; i <= TRACK_RECORDS; ++i) {
    t += 181;
    lat += 0.0004;
    lon += 0.0005;
    out << record(++seq, '*', t, lat, lon, "                 45.  9.9") << '\n';
    if (i % 3 == 0 && bearings < BEARING_RECORDS) {
      ++bearings;
      bool reckoned = bearings % 5 == 1;
      out << record(++seq, 'D', t + 30, reckoned ? 0.0 : lat, reckoned ? 0.0 : lon,
                    fixed_field(static_cast<double>(bearings % 180), 5, 1))
          << '\n';
    }
  }
  return name;
}

void set_up_backend(bool discard_lines) {
  TextBackend b;
  if (discard_lines) b.write_line = [](int, std::string_view) {};
  b.read_line = [](int, std::string&) { return false; };
  b.pause = [](std::string_view) {};
  install_text_backend(b);
}

void BM_Replay(benchmark::State& state) {
  const long lines = state.range(0);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_replay_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::string name = write_long_file();

  // The progress lines that reach standard output go nowhere while the
  // replays run; the results are printed after.
  std::cout.flush();
  std::fflush(stdout);
  int console = dup(STDOUT_FILENO);
  int nowhere = open("/dev/null", O_WRONLY);
  dup2(nowhere, STDOUT_FILENO);
  if (lines == 2) {
    start_test_window_layer(800, 600);
    reset_test_window_layer();
  } else {
    set_up_backend(lines == 0);
  }
  for (auto _ : state) {
    state.PauseTiming();
    RESET_STATE();
    clear_written_lines();
    NFIX = 1;
    SPEED = 10.0;
    REPLAY = true;
    state.ResumeTiming();
    queue_typed_line(name);
    queue_typed_line("");
    REPLAY_START();
    benchmark::DoNotOptimize(NFIX);
  }
  if (lines != 2) remove_text_backend();
  std::cout.flush();
  std::fflush(stdout);
  dup2(console, STDOUT_FILENO);
  close(console);
  close(nowhere);
  if (NFIX != TRACK_RECORDS || NBEAR != BEARING_RECORDS)
    state.SkipWithError(
        ("replayed " + std::to_string(NFIX) + " fixes and " + std::to_string(NBEAR) + " bearings").c_str());
  state.counters["fixes"] = NFIX;
  state.counters["bearings"] = NBEAR;
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Replay)->ArgName("lines")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// N bearings without a position in a row (taken before the first fix, or
// while the receiver was away), then the next position. Each needs the course
// to that position; the time must grow with N, not with N squared. Progress
// lines are discarded. N stays within the bearing table (MAXBEAR), whose
// dropping of the oldest lines beyond it is a cost of its own.
void BM_ReplayBearingsAwaitingAPosition(benchmark::State& state) {
  const long n = state.range(0);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_replay_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const std::string name = "VELT0000.102";
  {
    std::ofstream out(name);
    long t = 6 * 3600, seq = 0;
    out << record(++seq, 'B', t, 32.7, -117.25, "BRONVELT2:  THIS IS THE FIRST POSITION") << '\n';
    out << record(++seq, '*', t += 181, 32.71, -117.24, "                 45.  9.9") << '\n';
    for (long i = 0; i < n; ++i)
      out << record(++seq, 'D', t + 1 + i % 100, 0.0, 0.0, fixed_field(static_cast<double>(i % 180), 5, 1)) << '\n';
    out << record(++seq, '*', t += 181, 32.72, -117.23, "                 45.  9.9") << '\n';
  }
  set_up_backend(true);
  for (auto _ : state) {
    state.PauseTiming();
    RESET_STATE();
    clear_written_lines();
    NFIX = 1;
    SPEED = 10.0;
    REPLAY = true;
    state.ResumeTiming();
    queue_typed_line(name);
    queue_typed_line("");
    REPLAY_START();
    benchmark::DoNotOptimize(NBEAR);
  }
  remove_text_backend();
  // The bearing table keeps the newest MAXBEAR.
  if (NBEAR != std::min(n, MAXBEAR)) state.SkipWithError(("replayed " + std::to_string(NBEAR) + " bearings").c_str());
  state.SetComplexityN(n);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReplayBearingsAwaitingAPosition)
    ->ArgName("bearings")
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BRONVELT_BENCHMARK_MAIN()
