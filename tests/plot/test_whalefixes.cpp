// Whale fixes on the plot: a magenta cross with its 95 % error ellipse and
// its number, the mirror solution of an ambiguous fix as a hollow diamond,
// shown while younger than DEADTIME (all of them in a replay).
#include <gtest/gtest.h>

#include <cmath>

#include "core/packedclock.h"
#include "plot_fixture.h"

namespace plot_test {
namespace {

constexpr int MAGENTA = 13;
constexpr double NM = 1.0 / 60.0;

// A fix 2 nm north-east of the ship with an ellipse of 1 by 0.4 nm whose
// major axis runs north-south (orientation 0).
WhaleMark fix_near_ship(int number) {
  WhaleMark f;
  f.number = number;
  f.lat = CURLAT + 2 * NM;
  f.lon = CURLONG + 2 * NM / COS_DEG(CURLAT);
  f.major = 1.0;
  f.minor = 0.4;
  f.orient = 0.0;
  f.pack = packed_at(600.0);  // made now (start_plot's 10:00)
  return f;
}

int magenta_pixels() { return count_frame_pixels(MAGENTA, 0, 0, drawing_width() - 1, drawing_height() - 1); }

TEST_F(PlotTest, FixIsACrossInsideItsEllipse) {
  REDRAW();
  EXPECT_EQ(magenta_pixels(), 0) << "nothing else on the plot is magenta";
  NWHALE = 1;
  WHALEXX[1] = fix_near_ship(1);
  REDRAW();
  const WhaleMark& f = WHALEXX[1];
  const Pixel c = pixel_of(f.lat, f.lon);
  EXPECT_TRUE(colour_near(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)), MAGENTA, 1));
  // The ellipse: its ends 1 nm north and south, its sides 0.4 nm east and
  // west; nothing magenta half way between the cross and an end.
  const struct {
    double north_nm, east_nm;
    bool drawn;
  } points[] = {{1.0, 0, true}, {-1.0, 0, true}, {0, 0.4, true}, {0, -0.4, true}, {0.5, 0, false}, {1.3, 0, false}};
  for (const auto& p : points) {
    const Pixel q = pixel_of(f.lat + p.north_nm * NM, f.lon + p.east_nm * NM / COS_DEG(f.lat));
    EXPECT_EQ(colour_near(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)), MAGENTA, 2), p.drawn)
        << p.north_nm << " nm north, " << p.east_nm << " nm east";
  }
}

TEST_F(PlotTest, AmbiguousFixShowsItsMirrorAsAHollowDiamond) {
  NWHALE = 1;
  WHALEXX[1] = fix_near_ship(1);
  WHALEXX[1].mirror_lat = CURLAT - 3 * NM;
  WHALEXX[1].mirror_lon = CURLONG - 3 * NM / COS_DEG(CURLAT);
  REDRAW();
  const Pixel m = pixel_of(WHALEXX[1].mirror_lat, WHALEXX[1].mirror_lon);
  const int x = static_cast<int>(std::lround(m.x)), y = static_cast<int>(std::lround(m.y));
  EXPECT_FALSE(colour_near(x, y - 6, MAGENTA, 2)) << "a resolved fix has no mirror mark";

  WHALEXX[1].ambiguous = true;
  REDRAW();
  EXPECT_TRUE(colour_near(x, y - 6, MAGENTA, 1)) << "top corner of the diamond";
  EXPECT_TRUE(colour_near(x + 6, y, MAGENTA, 1)) << "right corner";
  EXPECT_FALSE(colour_near(x, y, MAGENTA, 2)) << "hollow";
}

// A candidate whale: a hollow ring in the fix colour with its ellipse and
// number, whatever its age; an operator's fix at the same place keeps its
// cross, drawn over the ring.
TEST_F(PlotTest, CandidateIsAHollowRingUnderTheFixes) {
  NCAND = 1;
  CANDXX[1].fit = fix_near_ship(4);
  CANDXX[1].fit.pack = 0;  // candidates do not age by DEADTIME
  REDRAW();
  const Pixel c = pixel_of(CANDXX[1].fit.lat, CANDXX[1].fit.lon);
  const int x = static_cast<int>(std::lround(c.x)), y = static_cast<int>(std::lround(c.y));
  EXPECT_FALSE(colour_near(x, y, MAGENTA, 2)) << "hollow: no cross at its centre";
  for (const auto& [dx, dy] : {std::pair{7, 0}, {-7, 0}, {0, 7}, {0, -7}})
    EXPECT_TRUE(colour_near(x + dx, y + dy, MAGENTA, 1)) << "ring at " << dx << "," << dy;
  const Pixel end = pixel_of(CANDXX[1].fit.lat + 1.0 * NM, CANDXX[1].fit.lon);
  EXPECT_TRUE(colour_near(static_cast<int>(std::lround(end.x)), static_cast<int>(std::lround(end.y)), MAGENTA, 2))
      << "its ellipse";
  EXPECT_GT(count_frame_pixels(MAGENTA, x + 13, y - 2, x + 34, y + 16), 5) << "no label (C4) beside the ring";

  NWHALE = 1;
  WHALEXX[1] = fix_near_ship(1);
  REDRAW();
  EXPECT_TRUE(colour_near(x, y, MAGENTA, 1)) << "the fix's cross at the same place";
}

// The mirror's diamond carries the whale's number, as the fix's cross does.
TEST_F(PlotTest, TheMirrorIsNumbered) {
  NWHALE = 1;
  WHALEXX[1] = fix_near_ship(7);
  WHALEXX[1].mirror_lat = CURLAT - 3 * NM;
  WHALEXX[1].mirror_lon = CURLONG - 3 * NM / COS_DEG(CURLAT);
  WHALEXX[1].ambiguous = true;
  REDRAW();
  const Pixel m = pixel_of(WHALEXX[1].mirror_lat, WHALEXX[1].mirror_lon);
  const int x = static_cast<int>(std::lround(m.x)), y = static_cast<int>(std::lround(m.y));
  // The label's box: right of the diamond, below its middle row.
  EXPECT_GT(count_frame_pixels(MAGENTA, x + 8, y - 2, x + 22, y + 16), 5) << "no number beside the mirror";
}

// With the zone alarm up the fixes are drawn over the zone's circle and the
// banner: a fix on the circle's edge keeps its cross, and one under the
// banner shows on a clear patch of it.
TEST_F(PlotTest, FixesAreDrawnOverTheZoneAndItsBanner) {
  REDRAW();
  NWHALE = 2;
  WHALEXX[1] = fix_near_ship(1);
  WHALEXX[1].major = WHALEXX[1].minor = 0.02;  // about 3 pixels, as at sea
  // Fix 2 under the banner's middle row, a third of the way across.
  const WorldPoint under = GETWINDOWCOORD(drawing_width() / 3, (ZONE_BANNER_TOP + ZONE_BANNER_BOTTOM) / 2);
  WHALEXX[2] = WHALEXX[1];
  WHALEXX[2].number = 2;
  WHALEXX[2].lat = under.y;
  WHALEXX[2].lon = under.x;
  // Fix 1 due east of the ship, on the edge of a 2 nm zone round it: there
  // the circle runs up the cross's vertical arm.
  WHALEXX[1].lat = CURLAT;
  WHALEXX[1].lon = CURLONG + 2 * NM / COS_DEG(CURLAT);
  ZONEALARM = true;
  ZONELAT = CURLAT, ZONELONG = CURLONG;
  ZONERADIUS = 2.0;
  ZONEFIX = 1;
  NZONE = 1;
  ZONEXX[1] = ZoneMark{1, 2 * 1852.0};
  REDRAW();

  const Pixel p1 = pixel_of(WHALEXX[1].lat, WHALEXX[1].lon);
  const int x1 = static_cast<int>(std::lround(p1.x)), y1 = static_cast<int>(std::lround(p1.y));
  for (int dy : {-5, -3, 3, 5})
    EXPECT_EQ(colour_at(x1, y1 + dy), MAGENTA) << "the zone's circle over the fix's cross, " << dy << " px down";
  const Pixel p2 = pixel_of(WHALEXX[2].lat, WHALEXX[2].lon);
  const int x2 = static_cast<int>(std::lround(p2.x)), y2 = static_cast<int>(std::lround(p2.y));
  EXPECT_EQ(colour_at(x2, y2), MAGENTA) << "the banner over the fix's cross";
  EXPECT_EQ(colour_at(x2 + 4, y2 + 4), WHITE) << "the cross on red: no clear patch round it";
  EXPECT_EQ(colour_at(x2 - 4, y2 - 4), WHITE);
}

// Fixes age as the bearing lines do: gone once older than DEADTIME, but all
// drawn in a replay.
TEST_F(PlotTest, FixesVanishAfterDeadtimeExceptInReplay) {
  NWHALE = 2;
  WHALEXX[1] = fix_near_ship(1);
  WHALEXX[2] = fix_near_ship(2);
  WHALEXX[2].lat -= 4 * NM;
  WHALEXX[1].pack = packed_at(600.0 - 31.0);  // 31 minutes old, DEADTIME 30
  REDRAW();
  const Pixel old_fix = pixel_of(WHALEXX[1].lat, WHALEXX[1].lon);
  const Pixel new_fix = pixel_of(WHALEXX[2].lat, WHALEXX[2].lon);
  EXPECT_FALSE(colour_near(static_cast<int>(old_fix.x), static_cast<int>(old_fix.y), MAGENTA, 2));
  EXPECT_TRUE(colour_near(static_cast<int>(new_fix.x), static_cast<int>(new_fix.y), MAGENTA, 2));

  REPLAY = true;
  REDRAW();
  EXPECT_TRUE(colour_near(static_cast<int>(old_fix.x), static_cast<int>(old_fix.y), MAGENTA, 2));
  EXPECT_GT(magenta_pixels(), 0);
}

}  // namespace
}  // namespace plot_test
