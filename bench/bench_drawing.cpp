// One full plot's worth of drawing into a 1152 x 645 drawing area: 30,000
// track dots (small outlined ellipses), 20,000 bearing lines of 300 pixels
// and 1,000 marks (small filled ellipses), in world coordinates as the
// redraw gives them, then the frame handed to the screen. And a replay's
// burst of 40,000 progress lines through the message area.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <cmath>
#include <random>
#include <vector>

#include "bench/bench_main.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window.h"
#include "platform/window_test.h"

namespace {

constexpr int WIDTH = 1152, HEIGHT = 645;

struct Scene {
  double west, north, east, south, markrad;
  std::vector<WorldPoint> dots, marks, line_from, line_to;
};

Scene make_scene() {
  Scene s;
  const double scale = 10.0 / 60, lat = 32.5, lon = -117.2;
  const double w = (static_cast<double>(WIDTH) / HEIGHT) * scale / std::cos(lat * M_PI / 180);
  s.west = lon - w;
  s.east = lon + w;
  s.north = lat + scale;
  s.south = lat - scale;
  s.markrad = scale / 100;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(s.west, s.east), y(s.south, s.north), angle(0, 2 * M_PI);
  for (int i = 0; i < 30000; ++i) s.dots.push_back({x(random), y(random)});
  for (int i = 0; i < 1000; ++i) s.marks.push_back({x(random), y(random)});
  const double per_pixel_x = (s.east - s.west) / (WIDTH - 1), per_pixel_y = (s.north - s.south) / (HEIGHT - 1);
  for (int i = 0; i < 20000; ++i) {
    WorldPoint a{x(random), y(random)};
    double t = angle(random);
    s.line_from.push_back(a);
    s.line_to.push_back({a.x + 300 * std::cos(t) * per_pixel_x, a.y + 300 * std::sin(t) * per_pixel_y});
  }
  return s;
}

void BM_FullPlotFrame(benchmark::State& state) {
  start_test_window_layer(WIDTH, HEIGHT);
  const Scene s = make_scene();
  for (auto _ : state) {
    SETWINDOW(true, s.west, s.north, s.east, s.south);
    SETBKCOLOR(WHITE);
    CLEARSCREEN();
    SETCOLOR(BLUE);
    for (const WorldPoint& p : s.dots)
      ELLIPSE_W(SHAPE_OUTLINE, p.x - s.markrad, p.y + s.markrad, p.x + s.markrad, p.y - s.markrad);
    SETCOLOR(RED);
    for (size_t i = 0; i < s.line_from.size(); ++i) {
      MOVETO_W(s.line_from[i].x, s.line_from[i].y);
      LINETO_W(s.line_to[i].x, s.line_to[i].y);
    }
    for (const WorldPoint& p : s.marks)
      ELLIPSE_W(SHAPE_FILLED, p.x - s.markrad, p.y + s.markrad, p.x + s.markrad, p.y - s.markrad);
    present_frame();
  }
}
BENCHMARK(BM_FullPlotFrame)->Unit(benchmark::kMillisecond);

// 40,000 lines written to the main window and shown in its message area
// (their copies on standard output go to /dev/null).
void BM_ProgressLineBurst(benchmark::State& state) {
  start_test_window_layer(WIDTH, HEIGHT);
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  for (auto _ : state) {
    for (int i = 0; i < 40000; ++i) write_line(MAIN_WINDOW, "   32.500  -117.250    32.501  -117.249    45.000     0.081");
    run_on_gui_thread([] {});  // the screen has caught up
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(null);
  clear_written_lines();
}
BENCHMARK(BM_ProgressLineBurst)->Unit(benchmark::kMillisecond);

}  // namespace

BRONVELT_BENCHMARK_MAIN()
