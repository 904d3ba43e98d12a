// A plot as it looks at sea: a ship two hours into a zigzag survey line,
// bearings to two whales taken along the way (new, older and expired), and
// the marks the operator put on the whales' positions. The test checks what
// the operator must be able to see; with BRONVELT_PLOT_PNG naming a file it
// also saves the picture (docs/plot.png is made this way).
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/clock_test.h"
#include "plot_fixture.h"

namespace plot_test {
namespace {

constexpr double NM = 1.0 / 60.0;

struct Whale {
  double lat, lon;
};

// Appends bearing pair n taken at fix `fix` at the given time towards the
// whale: the true bearing from the hydrophones to the whale, measured
// relative to the ship's heading, gives the two mirror-image candidates.
void bearing_to(long fix, double heading, const Whale& whale, double minutes) {
  double lat = LATXX[fix], lon = LONGXX[fix], wlat = whale.lat, wlon = whale.lon;
  double truebrg = -1.0, dist = 0;
  GREATCIRCLE(lat, lon, wlat, wlon, truebrg, dist);
  double rel = truebrg - heading;
  if (rel < 0) rel += 360.0;
  if (rel > 180.0) rel = 360.0 - rel;  // the pair cannot tell the sides apart
  ++NBEAR;
  XLATXX[NBEAR] = lat;
  XLONGXX[NBEAR] = lon;
  XTIMEXX[NBEAR] = minutes;
  XPACKXX[NBEAR] = packed_at(minutes);
  XBEAR1[NBEAR] = heading - rel < 0 ? heading - rel + 360.0 : heading - rel;
  XBEAR2[NBEAR] = heading + rel > 360.0 ? heading + rel - 360.0 : heading + rel;
}

void survey_scene() {
  start_plot(1152, 645);
  // 14:00; lines turn yellow after 20 minutes and go after 60.
  IHR = 14, IMIN = 0;
  clock_at(14 * 60.0);
  OLDTIME = 20.0, DEADTIME = 60.0;
  // Fixes every 30 seconds at 10 knots: legs of 45 minutes, alternately
  // towards 020 and 340, the last one cut short.
  const double step = 10.0 / 120.0;  // nautical miles per fix
  const double start_lat = 32.40, start_long = -117.30;
  NFIX = 0;
  double lat = start_lat, lon = start_long;
  const long fixes = 240;
  double heading = 20.0;
  for (long i = 1; i <= fixes; ++i) {
    heading = (i - 1) / 90 % 2 == 0 ? 20.0 : 340.0;
    if (i > 1) {
      double lat1 = lat, lon1 = lon, brg = heading, d = step;
      GREATCIRCLE(lat1, lon1, lat, lon, brg, d);
    }
    ++NFIX;
    LATXX[NFIX] = lat;
    LONGXX[NFIX] = lon;
    TIMEXX[NFIX] = 30.0 * (i - 1);
  }
  CURLAT = LATXX[NFIX], CURLONG = LONGXX[NFIX];
  HEADING = heading;
  SPEED = 10.0;
  // The two whales, and a bearing to each every 4 minutes; the fix half a
  // mile astern stands for the hydrophones.
  const Whale whales[] = {{start_lat + 12 * NM, start_long + 8 * NM}, {start_lat + 14 * NM, start_long - 3 * NM}};
  const double now = 14 * 60.0;
  for (long i = 20; i <= fixes; i += 8) {
    const double minutes = now - (fixes - i) * 0.5;
    const Whale& w = i < 150 ? whales[0] : whales[1];
    const double h = (i - 1) / 90 % 2 == 0 ? 20.0 : 340.0;
    bearing_to(i - 6, h, w, minutes);
  }
  NWPT = 2;
  WLATXX[1] = whales[0].lat, WLONGXX[1] = whales[0].lon;
  WLATXX[2] = whales[1].lat + 0.2 * NM, WLONGXX[2] = whales[1].lon - 0.1 * NM;
  // What the operator has entered and last clicked on.
  TURNFLAG = false;
  EFFORT = true;
  OPERATOR = "ABC";
  HPSPACE = 3.0;
  HPTEXT = "  3.0";
  CLICKINT = 60;
  CLKTEXT = "  60.";
  CLATTEXT = "   32:54.20N";
  CLONGTEXT = "  117:21.10W";
  CBRGTEXT = " 301.";
  CDSTTEXT = "  3.35";
}

TEST(PlotPicture, SurveyLineWithBearingsOfEveryAge) {
  survey_scene();
  REDRAW();
  if (const char* path = std::getenv("BRONVELT_PLOT_PNG")) {
    EXPECT_TRUE(save_frame_png(path)) << path;
  }
  const int w = drawing_width(), h = drawing_height();
  // New lines in red, older ones in yellow; the ship's track in blue; the
  // range rings and the panel in purple.
  EXPECT_GT(count_frame_pixels(RED, 0, 0, w - 1, h - 1), 500);
  EXPECT_GT(count_frame_pixels(YELLOW, 0, 0, w - 1, h - 1), 500);
  EXPECT_GT(count_frame_pixels(BLUE, 0, 0, w - 1, h - 1), 1000);
  EXPECT_GT(count_frame_pixels(PURPLE, 0, 0, w - 1, h - 1), 2000);
  // The expired lines were drawn from the first stretch of the track: with
  // DEADTIME long enough they show up, so they were really left out.
  const int yellow = count_frame_pixels(YELLOW, 0, 0, w - 1, h - 1);
  DEADTIME = 1440.0;
  REDRAW();
  EXPECT_GT(count_frame_pixels(YELLOW, 0, 0, w - 1, h - 1), yellow + 300);
  set_test_clock(std::nullopt);
}

}  // namespace
}  // namespace plot_test
