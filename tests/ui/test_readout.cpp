// The cursor readout of a left click on the plot, and marks: a right click
// shows the same readout, stores a mark and records it ("S").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/textio_test.h"
#include "platform/window.h"
#include "plot/redraw.h"
#include "ui/mouse.h"
#include "ui/readout.h"

namespace {

using uitest::UiTest;

class Readout : public UiTest {
 protected:
  // Sets the plot's mapping (as a redraw would) so that the pixel clicked
  // shows the world point (lon, lat), and puts the click there. The origin
  // is placed exactly, at the window's top left pixel; any other point, at
  // the middle of the plot, to well within a millionth of a minute.
  static void point_under_cursor(double lon, double lat) {
    const double span = 0.5;
    if (lon == 0 && lat == 0) {
      SETWINDOW(true, 0, 0, span, -span);
      CLICKX = 0;
      CLICKY = 0;
      const WorldPoint p = GETWINDOWCOORD(0, 0);
      ASSERT_EQ(p.x, 0.0);
      ASSERT_EQ(p.y, 0.0);
      return;
    }
    const int32_t px = 400, py = 300;
    double west = lon - span / 2, north = lat + span / 2;
    for (int i = 0; i < 3; ++i) {
      SETWINDOW(true, west, north, west + span, north - span);
      const WorldPoint p = GETWINDOWCOORD(px, py);
      west += lon - p.x;
      north += lat - p.y;
    }
    const WorldPoint p = GETWINDOWCOORD(px, py);
    ASSERT_NEAR(p.x, lon, 1e-10);
    ASSERT_NEAR(p.y, lat, 1e-10);
    CLICKX = px;
    CLICKY = py;
  }
  std::string last_record_text() {
    auto recs = records();
    EXPECT_FALSE(recs.empty());
    if (recs.empty()) return {};
    EXPECT_EQ(code_of(recs.back()), 'S');
    return text_of(recs.back());
  }
};

struct ReadoutCase {
  const char* name;
  double ship_lat, ship_lon;
  double lat, lon;  // the clicked point
  const char* clat;
  const char* clong;
  const char* cbrg;
  const char* cdst_left;   // 2 decimals
  const char* cdst_right;  // 1 decimal
  const char* record;      // the "S" record's text
};

TEST_F(Readout, TextsOfLeftAndRightClicks) {
  const ReadoutCase cases[] = {
      {"a mile east of the ship, at 0, 0 exactly: S and W", 0, -1.0 / 60, 0, 0, "    0: 0.00S", "    0: 0.00W",
       "  90.", "  1.00", "   1.0", "    0  0.0    0  0.0  90.  1.0"},
      {"thirty miles east and two north", 0, 0, 2.0 / 60, 0.5, "    0: 2.00N", "    0:30.00E", "  86.", " 30.07",
       "  30.1", "    0  2.0    0 30.0  86. 30.1"},
      {"minutes of 59.996 are not carried into the degrees", 32.0, -117.0, 32.0 + 59.996 / 60, -117.0,
       "   32:60.00N", "  117: 0.00W", "   0.", " 60.00", "  60.0", "   32 60.0  117  0.0   0. 60.0"},
      {"south and west: magnitudes only", -32.5, -117.25, -32.75, -117.25, "   32:45.00S", "  117:15.00W",
       " 180.", " 15.00", "  15.0", "   32 45.0  117 15.0 180. 15.0"},
      {"its mirror image north and east", 32.5, 117.25, 32.75, 117.25, "   32:45.00N", "  117:15.00E", "   0.",
       " 15.00", "  15.0", "   32 45.0  117 15.0   0. 15.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CURLAT = c.ship_lat;
    CURLONG = c.ship_lon;
    point_under_cursor(c.lon, c.lat);
    const double shown = CURSOR_READOUT(2);
    EXPECT_EQ(CLATTEXT, c.clat);
    EXPECT_EQ(CLONGTEXT, c.clong);
    EXPECT_EQ(CBRGTEXT, c.cbrg);
    EXPECT_EQ(CDSTTEXT, c.cdst_left);
    EXPECT_NEAR(shown, std::stod(c.cdst_left), 0.01);

    const int marks = NWPT;
    point_under_cursor(c.lon, c.lat);
    RIGHTCLICK();
    EXPECT_EQ(CDSTTEXT, c.cdst_right);
    EXPECT_EQ(CLATTEXT, c.clat);
    EXPECT_EQ(NWPT, marks + 1);
    EXPECT_NEAR(WLATXX[NWPT], c.lat, 1e-10);
    EXPECT_NEAR(WLONGXX[NWPT], c.lon, 1e-10);
    EXPECT_EQ(last_record_text(), c.record);
  }
}

// Across the 180 degree meridian the plot runs on past 180 (a ship at
// 179.98 E, a click 0.05 degree east of it at 180.03): the position read,
// marked, recorded and kept for a whale fix is 179.97 W.
TEST_F(Readout, AClickAcrossTheMeridianIsAPositionWestOfIt) {
  CURLAT = -20.0;
  CURLONG = 179.98;
  point_under_cursor(180.03, -20.0);
  CURSOR_READOUT(2);
  EXPECT_EQ(CLONGTEXT, "  179:58.20W");
  EXPECT_EQ(CBRGTEXT, "  90.");
  EXPECT_EQ(CDSTTEXT, "  2.82");
  EXPECT_NEAR(CURSLONG, -179.97, 1e-9);
  point_under_cursor(180.03, -20.0);
  RIGHTCLICK();
  EXPECT_NEAR(WLONGXX[NWPT], -179.97, 1e-9);
  EXPECT_EQ(last_record_text(), "   20  0.0  179 58.2  90.  2.8");
}

// A left click on the plot shows the readout and records nothing.
TEST_F(Readout, LeftClickOnThePlotOnlyShows) {
  REDRAW();
  point_under_cursor(1.0 / 60, 0);
  LEFTCLICK();
  EXPECT_EQ(CDSTTEXT, "  1.00");
  EXPECT_EQ(NWPT, 0);
  EXPECT_TRUE(records().empty());
}

// The "S" record carries this readout's distance, not what the redraw
// leaves in DIST (the heading line and the bearing lines reuse it).
TEST_F(Readout, RecordKeepsTheReadoutDistanceAcrossTheRedraw) {
  NBEAR = 1;
  XLATXX[1] = 0;
  XLONGXX[1] = 0;
  XBEAR1[1] = 45;
  XBEAR2[1] = 315;
  IHR = 9;
  IMIN = 12;
  XTIMEXX[1] = 9 * 60 + 12;
  set_clock(9, 12, 30, 0);
  XPACKXX[1] = PACK_TIME(2005, 3, 15, 9, 12, 0);  // a new line: the redraw draws it
  point_under_cursor(3.0 / 60, 0);
  RIGHTCLICK();
  EXPECT_EQ(CDSTTEXT, "   3.0");
  EXPECT_EQ(last_record_text().substr(25), "  3.0");
}

TEST_F(Readout, TwoRightClicksAtOnePixelMakeTwoEqualMarks) {
  point_under_cursor(0.01, 0.02);
  RIGHTCLICK();
  point_under_cursor(0.01, 0.02);
  RIGHTCLICK();
  ASSERT_EQ(NWPT, 2);
  EXPECT_EQ(WLATXX[1], WLATXX[2]);
  EXPECT_EQ(WLONGXX[1], WLONGXX[2]);
  EXPECT_EQ(records().size(), 2u);
}

TEST_F(Readout, ReplayMarksAndShowsButRecordsNothing) {
  REPLAY = true;
  point_under_cursor(1.0 / 60, 0);
  RIGHTCLICK();
  EXPECT_EQ(NWPT, 1);
  EXPECT_EQ(CDSTTEXT, "   1.0");
  EXPECT_TRUE(records().empty());
}

// Once the marks' table is full a right click still shows its readout and
// records it, but stores no mark; the operator is told once.
TEST_F(Readout, FullMarkTable) {
  NWPT = static_cast<int32_t>(MAXWPT);
  WLATXX[MAXWPT] = 5.0;
  point_under_cursor(1.0 / 60, 0);
  RIGHTCLICK();
  point_under_cursor(2.0 / 60, 0);
  RIGHTCLICK();
  EXPECT_EQ(NWPT, MAXWPT);
  EXPECT_EQ(WLATXX[MAXWPT], 5.0);
  EXPECT_EQ(CDSTTEXT, "   2.0");
  EXPECT_EQ(records().size(), 2u);
  int told = 0;
  for (const auto& line : written_lines(MAIN_WINDOW))
    if (line.find("MARK TABLE FULL") != std::string::npos) ++told;
  EXPECT_EQ(told, 1);
}

}  // namespace
