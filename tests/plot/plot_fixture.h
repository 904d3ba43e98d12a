// What the plot tests share: the window layer running offscreen, the frame it
// last presented, and the mapping between positions and pixels of window 0.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/window.h"
#include "platform/window_test.h"
#include "plot/redraw.h"

namespace plot_test {

// The palette index a presented pixel shows, or -1 for a colour off the palette.
int colour_at(int x, int y);

struct Pixel {
  double x, y;
};

// Pixel of a position under the mapping of the last REDRAW.
Pixel pixel_of(double lat, double lon);

// Whether any pixel within `radius` of (x, y) shows palette colour `index`.
bool colour_near(int x, int y, int index, int radius = 1);

// Sets the drawing area to w x h pixels and the shared state to a ship at
// 32.5 N 117.25 W with the starting scale, heading north at 10 knots, one
// stored fix under the ship, no marks and no bearing lines.
void start_plot(int w = 800, int h = 600);

// The test clock reads `minutes` after midnight of 15 March 2026 plus `days`
// (start_plot sets 10:00 of that day), and IHR, IMIN, ISEC take that time as
// the main loop's latest reading would.
void clock_at(double minutes, int days = 0);

// The packed time of a bearing taken `minutes` after midnight of 15 March
// 2026 plus `days` (whole seconds).
int32_t packed_at(double minutes, int days = 0);

// Points along the straight segment from a to b, from fraction `from` to `to`
// of its length, every `step` pixels.
std::vector<Pixel> along(Pixel a, Pixel b, double from, double to, double step = 2.0);

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override { start_plot(); }
  void TearDown() override { set_test_clock(std::nullopt); }
};

}  // namespace plot_test
