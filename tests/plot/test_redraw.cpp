// The plot as the operator sees it: pixels of the frame REDRAW presents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plot_fixture.h"

namespace plot_test {
namespace {

constexpr double NM = 1.0 / 60.0;  // one nautical mile of latitude, degrees

// Pixels per nautical mile up the screen under the last REDRAW.
double pixels_per_nm() { return pixel_of(CURLAT - NM, CURLONG).y - pixel_of(CURLAT, CURLONG).y; }

TEST_F(PlotTest, ShipDotIsBlueAtTheCentreWithItsHeadingLine) {
  HEADING = 90.0;
  REDRAW();
  const int cx = drawing_width() / 2, cy = drawing_height() / 2;
  EXPECT_TRUE(colour_near(cx, cy, BLUE, 1));
  // At the starting scale a mile is a twentieth of the height: the heading
  // line runs east for that long and no further.
  const double mile = pixels_per_nm();
  EXPECT_NEAR(mile, drawing_height() / 20.0, 1.0);
  EXPECT_TRUE(colour_near(static_cast<int>(cx + 0.6 * mile), cy, BLUE, 1));
  EXPECT_FALSE(colour_near(static_cast<int>(cx + 1.3 * mile), cy, BLUE, 2));
  EXPECT_FALSE(colour_near(static_cast<int>(cx - 0.6 * mile), cy, BLUE, 2));
  EXPECT_FALSE(colour_near(cx, static_cast<int>(cy - 0.6 * mile), BLUE, 2));
}

TEST_F(PlotTest, TrackDotsForEveryFixButTheNewestAndRedMarks) {
  // Three fixes astern (south) of the ship; the ship has moved on a mile
  // since the newest one.
  NFIX = 3;
  for (int i = 1; i <= 3; ++i) {
    LATXX[i] = CURLAT - (5 - i) * NM;
    LONGXX[i] = CURLONG;
  }
  NWPT = 2;
  WLATXX[1] = CURLAT + 3 * NM, WLONGXX[1] = CURLONG - 3 * NM;
  WLATXX[2] = CURLAT - 2 * NM, WLONGXX[2] = CURLONG + 6 * NM;
  REDRAW();
  for (int i = 1; i <= 2; ++i) {
    Pixel p = pixel_of(LATXX[i], LONGXX[i]);
    EXPECT_TRUE(colour_near(std::lround(p.x), std::lround(p.y), BLUE, 4)) << "fix " << i;
  }
  Pixel newest = pixel_of(LATXX[3], LONGXX[3]);
  EXPECT_FALSE(colour_near(std::lround(newest.x), std::lround(newest.y), BLUE, 4)) << "newest fix has no dot";
  for (int i = 1; i <= 2; ++i) {
    Pixel p = pixel_of(WLATXX[i], WLONGXX[i]);
    EXPECT_EQ(colour_at(std::lround(p.x), std::lround(p.y)), RED) << "mark " << i << " is a filled red dot";
  }
}

// Radius in pixels of the outermost range ring, measured from the newest fix
// towards one side: the farthest purple pixel within 8 miles.
double outer_ring_radius(int dx, int dy) {
  Pixel c = pixel_of(LATXX[NFIX], LONGXX[NFIX]);
  double found = -1;
  for (int r = 1; r < 8 * pixels_per_nm() && r < 2000; ++r) {
    int x = std::lround(c.x) + dx * r, y = std::lround(c.y) + dy * r;
    if (x < 25 || y < 40 || x >= drawing_width() || y >= drawing_height()) break;
    if (colour_at(x, y) == PURPLE) found = r;
  }
  return found;
}

TEST_F(PlotTest, RangeRingsAreCirclesThatHalveWhenTheSpanDoubles) {
  // The rings are true circles on any shape of window, at any latitude.
  const struct {
    const char* name;
    int w, h;
    double lat;
  } cases[] = {
      {"4:3 area", 800, 600, 32.5},
      {"wide area", 1152, 645, 32.5},
      {"tall area", 600, 800, 32.5},
      {"high latitude", 1152, 645, 60.0},
  };
  for (const auto& c : cases) {
    start_plot(c.w, c.h);
    CURLAT = LATXX[1] = c.lat;
    REDRAW();
    const double mile = pixels_per_nm();
    const double up = outer_ring_radius(0, -1), down = outer_ring_radius(0, 1);
    const double right = outer_ring_radius(1, 0);
    EXPECT_NEAR(up, 5 * mile, 1.5) << c.name;
    EXPECT_NEAR(down, 5 * mile, 1.5) << c.name;
    EXPECT_NEAR(right, 5 * mile, 1.5) << c.name << ": ring is not round";

    SCALE = 2 * SCALE;  // the zoom-out button
    REDRAW();
    EXPECT_NEAR(outer_ring_radius(0, -1), up / 2, 1.5) << c.name << " after zooming out";
    EXPECT_NEAR(outer_ring_radius(1, 0), right / 2, 1.5) << c.name << " after zooming out";
  }
}

TEST_F(PlotTest, RangeRingsCentreOnTheNewestFixNotTheShip) {
  NFIX = 2;
  LATXX[1] = CURLAT - 2 * NM, LONGXX[1] = CURLONG;
  LATXX[2] = CURLAT - NM, LONGXX[2] = CURLONG;
  REDRAW();
  const double mile = pixels_per_nm();
  Pixel fix = pixel_of(LATXX[2], LONGXX[2]);
  // Ring of 1 mile around the newest fix passes through the ship's position
  // plus the fix's one mile south; the ring of 3 miles lies 3 miles east of it.
  EXPECT_TRUE(colour_near(std::lround(fix.x + 3 * mile), std::lround(fix.y), PURPLE, 1));
  EXPECT_TRUE(colour_near(std::lround(fix.x), std::lround(fix.y + 3 * mile), PURPLE, 1));
  EXPECT_FALSE(colour_near(std::lround(fix.x), std::lround(fix.y + 3.5 * mile), PURPLE, 2));
}

TEST_F(PlotTest, WithNoStoredFixTheRingsGoAroundTheShip) {
  // A replay that accepted no fix leaves NFIX at 0: nothing to read in the
  // track, so the rings are drawn around the ship itself.
  NFIX = 0;
  ASSERT_NO_THROW(REDRAW());
  const double mile = pixels_per_nm();
  const int cx = drawing_width() / 2, cy = drawing_height() / 2;
  EXPECT_TRUE(colour_near(cx, std::lround(cy + 2 * mile), PURPLE, 1));
  EXPECT_TRUE(colour_near(std::lround(cx - 4 * mile), cy, PURPLE, 1));
  EXPECT_TRUE(colour_near(cx, cy, BLUE, 1));
}

// Checks that bearing pair 1, drawn from its origin, shows `colour` along the
// middle part of both lines (or no line colour at all for -1).
void expect_pair(int colour, const char* name) {
  double lat2[3], lon2[3];
  for (int k = 1; k <= 2; ++k) {
    double b = k == 1 ? XBEAR1[1] : XBEAR2[1], d = 10.0;
    double lat = XLATXX[1], lon = XLONGXX[1];
    lat2[k] = lat, lon2[k] = lon;
    GREATCIRCLE(lat, lon, lat2[k], lon2[k], b, d);
  }
  Pixel o = pixel_of(XLATXX[1], XLONGXX[1]);
  for (int k = 1; k <= 2; ++k) {
    Pixel end = pixel_of(lat2[k], lon2[k]);
    int checked = 0, wrong = 0;
    std::string first_wrong;
    for (Pixel p : along(o, end, 0.2, 0.9, 10.0)) {
      int x = std::lround(p.x), y = std::lround(p.y);
      if (x < 1 || y < 1 || x >= drawing_width() - 1 || y >= drawing_height() - 1) continue;  // off the plot
      ++checked;
      bool ok = colour < 0 ? !(colour_near(x, y, RED, 1) || colour_near(x, y, YELLOW, 1)) : colour_near(x, y, colour, 1);
      if (!ok && wrong++ == 0) first_wrong = std::to_string(x) + "," + std::to_string(y);
    }
    EXPECT_GT(checked, 5) << name << ": line " << k << " runs off the plot";
    EXPECT_EQ(wrong, 0) << name << ": line " << k << (colour < 0 ? " drawn" : " missing") << " at " << wrong
                        << " of " << checked << " points, first at " << first_wrong;
  }
}

// One bearing pair taken 3 miles north-west of the ship, towards 30 and 120.
void one_pair(double minutes_of_day) {
  NBEAR = 1;
  XLATXX[1] = CURLAT + 2 * NM;
  XLONGXX[1] = CURLONG - 3 * NM / COS_DEG(CURLAT);
  XBEAR1[1] = 30.0;
  XBEAR2[1] = 120.0;
  XTIMEXX[1] = minutes_of_day;
  XPACKXX[1] = packed_at(minutes_of_day);
}

TEST_F(PlotTest, BearingPairIsRedAlongBothDirectionsAndNowhereElse) {
  IHR = 10, IMIN = 0;
  one_pair(600.0);
  REDRAW();
  expect_pair(RED, "new pair");
  // No red pixel anywhere but within two pixels of the two lines.
  double lat2[3], lon2[3];
  for (int k = 1; k <= 2; ++k) {
    double b = k == 1 ? XBEAR1[1] : XBEAR2[1], d = 10.0;
    lat2[k] = XLATXX[1], lon2[k] = XLONGXX[1];
    GREATCIRCLE(XLATXX[1], XLONGXX[1], lat2[k], lon2[k], b, d);
  }
  Pixel o = pixel_of(XLATXX[1], XLONGXX[1]);
  auto off_segment = [&](Pixel e, double x, double y) {
    double vx = e.x - o.x, vy = e.y - o.y, t = ((x - o.x) * vx + (y - o.y) * vy) / (vx * vx + vy * vy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (o.x + t * vx), y - (o.y + t * vy));
  };
  Pixel e1 = pixel_of(lat2[1], lon2[1]), e2 = pixel_of(lat2[2], lon2[2]);
  int stray = 0;
  for (int y = 0; y < drawing_height(); ++y)
    for (int x = 0; x < drawing_width(); ++x)
      if (colour_at(x, y) == RED && off_segment(e1, x, y) > 2.0 && off_segment(e2, x, y) > 2.0) ++stray;
  EXPECT_EQ(stray, 0) << "red pixels away from the two bearing lines";
}

TEST_F(PlotTest, BearingLinesAgeToYellowAndThenVanish) {
  // The clock reads day 0 (15 March) or a later day at `now`; the bearing
  // was taken on day 0 at `taken`, both in minutes after midnight.
  const struct {
    const char* name;
    int days;
    double now, taken;
    double oldtime, deadtime;
    bool replay;
    int want;  // colour of the lines, -1 for none
  } cases[] = {
      {"taken this minute", 0, 600, 600, 10, 30, false, RED},
      {"5 minutes old", 0, 600, 595, 10, 30, false, RED},
      {"exactly OLDTIME old", 0, 600, 590, 10, 30, false, RED},
      {"older than OLDTIME", 0, 600, 589, 10, 30, false, YELLOW},
      {"exactly DEADTIME old, to the end of the minute", 0, 600 + 59.0 / 60, 570, 10, 30, false, YELLOW},
      {"taken late in a minute: a minute older at the next", 0, 600, 569 + 59.0 / 60, 10, 30, false, -1},
      {"a minute past DEADTIME", 0, 600, 569, 10, 30, false, -1},
      {"OLDTIME beyond DEADTIME", 0, 600, 570, 40, 30, false, RED},
      {"across midnight: 8 minutes", 1, 3, 1435, 10, 30, false, RED},
      {"across midnight: 25 minutes", 1, 5, 1420, 10, 30, false, YELLOW},
      {"across midnight: 85 minutes", 1, 5, 1360, 10, 30, false, -1},
      {"23 h 59 min old, a long DEADTIME", 1, 599, 600, 10, 1439, false, YELLOW},
      {"23 h 59 min old", 1, 599, 600, 10, 30, false, -1},
      {"24 h 10 min old", 1, 610, 600, 10, 30, false, -1},
      {"24 h 10 min old, a long DEADTIME", 1, 610, 600, 10, 1440, false, -1},
      {"49 h old", 2, 660, 600, 10, 30, false, -1},
      // The clock set back an hour 5 minutes after the bearing (10:05 reads
      // 09:05): the bearing's time is ahead of the clock. The line counts as
      // just taken, not younger than new and not gone.
      {"clock set back an hour after the bearing", 0, 545, 600, 10, 30, false, RED},
      {"clock set back, then past the bearing's time", 0, 615, 600, 10, 30, false, YELLOW},
      {"replay draws every line red", 0, 600, 0, 10, 30, true, RED},
  };
  for (const auto& c : cases) {
    start_plot();
    clock_at(c.now, c.days);
    OLDTIME = c.oldtime, DEADTIME = c.deadtime, REPLAY = c.replay;
    one_pair(c.taken);
    REDRAW();
    expect_pair(c.want, c.name);
  }
}

TEST_F(PlotTest, DrawLinesDrawsOutOfRangeBearingsWithoutChangingThem) {
  // A pair whose stored candidates lie outside 0..360 runs along 10 and 330;
  // the table keeps what was stored.
  IHR = 10;
  one_pair(600.0);
  XBEAR1[1] = 370.0;
  XBEAR2[1] = -30.0;
  REDRAW();
  EXPECT_EQ(XBEAR1[1], 370.0);
  EXPECT_EQ(XBEAR2[1], -30.0);
  XBEAR1[1] = 10.0;  // where the lines must run
  XBEAR2[1] = 330.0;
  expect_pair(RED, "pair beyond 0..360");
}

TEST_F(PlotTest, BearingLinesAreTenMilesAtEveryZoom) {
  // A line due north from the ship. At the starting scale the plot is 20
  // miles high, so the line reaches the top edge; zoomed out once it reaches
  // a quarter of the height above the ship.
  IHR = 10;
  NBEAR = 1;
  XLATXX[1] = CURLAT, XLONGXX[1] = CURLONG, XBEAR1[1] = XBEAR2[1] = 0.0, XTIMEXX[1] = 600;
  XPACKXX[1] = packed_at(600);
  const int cx = drawing_width() / 2;
  const double h = drawing_height(), cy = h / 2;
  REDRAW();
  EXPECT_TRUE(colour_near(cx, std::lround(cy - 0.45 * h), RED, 1));
  SCALE = 2 * SCALE;
  REDRAW();
  EXPECT_TRUE(colour_near(cx, std::lround(cy - 0.23 * h), RED, 1));
  EXPECT_FALSE(colour_near(cx, std::lround(cy - 0.27 * h), RED, 2));
}

// Across the 180 degree meridian: the ship just west of it, part of its track,
// a mark, a bearing line and a whale fix just east of it (longitudes near
// -180). Each is drawn where it lies from the ship, as anywhere else; the
// positions were worked out by hand (179.98 E to 179.97 W is 0.05 degree of
// longitude, 2.82 nautical miles at 20 S), not by the plot's own code.
TEST_F(PlotTest, AcrossTheMeridianEverythingIsDrawnWhereItLiesFromTheShip) {
  CURLAT = -20.0, CURLONG = 179.98, HEADING = 90.0;
  NFIX = 3;
  LATXX[1] = -20.0, LONGXX[1] = 179.95;
  LATXX[2] = -20.0, LONGXX[2] = -179.97;  // 0.05 degree east of the ship
  LATXX[3] = -20.0, LONGXX[3] = 179.98;
  NWPT = 1;
  WLATXX[1] = -20.02, WLONGXX[1] = -179.99;
  // A bearing taken east of the meridian, its lines due north and south.
  IHR = 10, IMIN = 0;
  clock_at(600.0);
  NBEAR = 1;
  XLATXX[1] = -20.0, XLONGXX[1] = -179.96;
  XBEAR1[1] = 0.0, XBEAR2[1] = 180.0;
  XTIMEXX[1] = 600.0;
  XPACKXX[1] = packed_at(600.0);
  REDRAW();

  // Longitudes as they lie from the ship: 360 added east of the meridian.
  Pixel track = pixel_of(-20.0, -179.97 + 360.0);
  EXPECT_TRUE(colour_near(std::lround(track.x), std::lround(track.y), BLUE, 4)) << "the track east of 180";
  const double mile = pixels_per_nm();
  EXPECT_NEAR(track.x - drawing_width() / 2.0, 2.82 * mile, 2.0);
  Pixel mark = pixel_of(-20.02, -179.99 + 360.0);
  EXPECT_EQ(colour_at(std::lround(mark.x), std::lround(mark.y)), RED) << "the mark east of 180";

  // The bearing pair: a vertical line 10 miles up and down from its origin,
  // and no red anywhere else (no streak to the window's edge).
  Pixel origin = pixel_of(-20.0, -179.96 + 360.0);
  for (double dy : {-4.0, -2.0, 2.0, 4.0}) {
    const int y = static_cast<int>(std::lround(origin.y + dy * mile));
    if (y < 60 || y >= drawing_height()) continue;
    EXPECT_TRUE(colour_near(std::lround(origin.x), y, RED, 1)) << dy << " miles south of the origin";
  }
  int stray = 0;
  for (int y = 0; y < drawing_height(); ++y)
    for (int x = 30; x < drawing_width(); ++x)
      if (colour_at(x, y) == RED && std::fabs(x - origin.x) > 2.0 && std::hypot(x - mark.x, y - mark.y) > 4.0)
        ++stray;
  EXPECT_EQ(stray, 0) << "red pixels away from the bearing line and the mark";
}

}  // namespace
}  // namespace plot_test
