#include "platform/clock_test.h"
#include "plot_fixture.h"

namespace plot_test {

int colour_at(int x, int y) { return frame_pixel_index(x, y); }

Pixel pixel_of(double lat, double lon) {
  // The mapping of the last SETWINDOW, read back through the layer: the
  // world coordinates of the first and last pixel.
  const int w = drawing_width(), h = drawing_height();
  const WorldPoint top_left = GETWINDOWCOORD(0, 0), bottom_right = GETWINDOWCOORD(w - 1, h - 1);
  return Pixel{(lon - top_left.x) / (bottom_right.x - top_left.x) * (w - 1),
               (lat - top_left.y) / (bottom_right.y - top_left.y) * (h - 1)};
}

bool colour_near(int x, int y, int index, int radius) {
  return count_frame_pixels(index, x - radius, y - radius, x + radius, y + radius) > 0;
}

void clock_at(double minutes, int days) {
  const int s = static_cast<int>(std::lround(minutes * 60));
  set_test_clock(LocalTime{2026, 3, 15 + days, s / 3600, s / 60 % 60, s % 60, 0});
  READ_CLOCK(IHR, IMIN, ISEC, I100);  // as the main loop's latest reading
}

int32_t packed_at(double minutes, int days) {
  return PACK_TIME(2026, 3, static_cast<int16_t>(15 + days), 0, 0, 0) + static_cast<int32_t>(std::lround(minutes * 60));
}

void start_plot(int w, int h) {
  start_test_window_layer(w, h);
  reset_test_window_layer();
  SETBKCOLOR(WHITE);
  RESET_STATE();
  // The state as start-up leaves it in test mode, off San Diego.
  SCALE = 10.0 / 60.0;
  MARKRAD = SCALE / 100.0;
  TURNFLAG = true;
  IMIN = 1;
  NFIX = 1;
  CURLAT = LATXX[1] = 32.5;
  CURLONG = LONGXX[1] = -117.25;
  HEADING = 0.0;
  SPEED = 10.0;
  OLDTIME = 10.0;
  DEADTIME = 30.0;
  clock_at(600.0);
}

std::vector<Pixel> along(Pixel a, Pixel b, double from, double to, double step) {
  std::vector<Pixel> points;
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const int n = std::max(1, static_cast<int>((to - from) * length / step));
  for (int i = 0; i <= n; ++i) {
    const double t = from + (to - from) * i / n;
    points.push_back(Pixel{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
  }
  return points;
}

}  // namespace plot_test
