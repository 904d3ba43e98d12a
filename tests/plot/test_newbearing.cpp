// New bearing lines: where the hydrophones were, the two candidate bearings,
// the speed guard, a full table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/tables.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window_test.h"
#include "plot/newbearing.h"

namespace {

class NewBearing : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_window_layer(800, 600);  // REDRAW draws into it
    reset_test_window_layer();
    RESET_STATE();
    reset_table_warnings();
    clear_written_lines();
    NFIX = 1;
    SCALE = 10.0 / 60.0;
    MARKRAD = SCALE / 100.0;
    OLDTIME = 10;
    DEADTIME = 30;
  }
  void TearDown() override { set_test_clock(std::nullopt); }

  // Fixes every `step` seconds along a meridian, fix i at latitude i/1000.
  void track(int fixes, double step) {
    NFIX = static_cast<int16_t>(fixes);
    for (int i = 1; i <= fixes; ++i) {
      LATXX[i] = i / 1000.0;
      LONGXX[i] = -5.0;
      TIMEXX[i] = (i - 1) * step;
    }
    CURLAT = LATXX[NFIX];
    CURLONG = LONGXX[NFIX];
  }
};

TEST_F(NewBearing, OriginIsTheNewestFixMoreThanTheTowLagBehind) {
  struct Case {
    const char* name;
    int fixes;
    double step;     // seconds between fixes
    double towdist;  // nautical miles
    double speed;    // knots
    long origin;     // fix the lines start from
  };
  const Case cases[] = {
      // 0.5 nm at 10 kn is 180 s: the fix 180 s back is not more than that.
      {"0.5 nm at 10 kn, fixes every 60 s: the fix 240 s back", 10, 60, 0.5, 10.0, 6},
      {"a single fix", 1, 60, 0.5, 10.0, 1},
      {"no fix old enough: fix 1", 3, 60, 0.5, 10.0, 1},
      {"no tow distance: the fix just before the newest", 5, 10, 0.0, 10.0, 4},
      {"1 kn passes the guard: lag 1800 s", 40, 60, 0.5, 1.0, 9},
      {"13 kn passes the guard: lag 138.5 s", 10, 60, 0.5, 13.0, 7},
      {"0.5 kn becomes 10 kn: lag 180 s", 10, 60, 0.5, 0.5, 6},
      {"no speed becomes 10 kn", 10, 60, 0.5, 0.0, 6},
      {"20 kn becomes 10 kn", 10, 60, 0.5, 20.0, 6},
      {"speed not a number: fix 1", 10, 60, 0.5, NAN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    track(c.fixes, c.step);
    TOWDIST = c.towdist;
    SPEED = c.speed;
    HEADING = 0;
    BEAR = 45;
    PLOT_NEW_BEARING();
    ASSERT_EQ(NBEAR, 1);
    EXPECT_EQ(XLATXX[1], LATXX[c.origin]);
    EXPECT_EQ(XLONGXX[1], LONGXX[c.origin]);
  }
}

TEST_F(NewBearing, SpeedGuardChangesTheSharedSpeedAndTheStatusLineShowsIt) {
  struct Case {
    double speed, after;
    const char* shown;
  };
  const Case cases[] = {
      {0.5, 10.0, " 10.0"}, {0.0, 10.0, " 10.0"}, {20.0, 10.0, " 10.0"}, {-3.0, 10.0, " 10.0"},
      {1.0, 1.0, "  1.0"},  {13.0, 13.0, " 13.0"}, {7.5, 7.5, "  7.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SetUp();
    track(3, 60);
    TOWDIST = 0.1;
    SPEED = c.speed;
    BEAR = 10;
    PLOT_NEW_BEARING();
    EXPECT_EQ(SPEED, c.after);
    EXPECT_EQ(SPDTEXT.str(), c.shown) << "the repaint that ends the call shows the speed in use";
  }
}

TEST_F(NewBearing, CandidateBearingsEitherSideOfTheHeading) {
  struct Case {
    double heading, bear, first, second;
  };
  const Case cases[] = {
      {350, 30, 320, 20},  // the second wraps past north
      {10, 30, 340, 40},   // the first wraps below north
      {123, 0, 123, 123},  // dead ahead: both on the heading
      {0, 180, 180, 180},  // dead astern
      {90, 90, 0, 180},
      {270, 90, 180, 360},  // 360 exactly is not above 360
      {360, 0, 360, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << " bearing " << c.bear);
    SetUp();
    track(2, 60);
    SPEED = 10;
    HEADING = c.heading;
    BEAR = c.bear;
    PLOT_NEW_BEARING();
    EXPECT_EQ(XBEAR1[1], c.first);
    EXPECT_EQ(XBEAR2[1], c.second);
  }
}

TEST_F(NewBearing, TimeIsTheMinuteOfTheDayAndEntriesAccumulate) {
  track(2, 60);
  SPEED = 10;
  IHR = 23;
  IMIN = 59;
  set_test_clock(LocalTime{2026, 3, 31, 23, 59, 30, 0});
  BEAR = 20;
  PLOT_NEW_BEARING();
  IHR = 0;
  IMIN = 0;
  set_test_clock(LocalTime{2026, 4, 1, 0, 0, 10, 0});
  BEAR = 30;
  PLOT_NEW_BEARING();
  ASSERT_EQ(NBEAR, 2);
  EXPECT_EQ(XTIMEXX[1], 1439.0);
  EXPECT_EQ(XTIMEXX[2], 0.0);
  // Beside the minute of the day, the moment itself: 40 seconds apart
  // across midnight and a month's end.
  EXPECT_EQ(XPACKXX[1], PACK_TIME(2026, 3, 31, 23, 59, 30));
  EXPECT_EQ(XPACKXX[2] - XPACKXX[1], 40);
  EXPECT_EQ(XBEAR2[1], 20.0);
  EXPECT_EQ(XBEAR2[2], 30.0);
}

TEST_F(NewBearing, FullTableDropsTheOldestAndTellsTheOperatorOnce) {
  track(2, 60);
  SPEED = 10;
  NBEAR = static_cast<int32_t>(MAXBEAR);
  for (long i = 1; i <= MAXBEAR; ++i) XBEAR2[i] = static_cast<double>(i % 360), XPACKXX[i] = static_cast<int32_t>(i);
  BEAR = 45;
  PLOT_NEW_BEARING();
  BEAR = 46;
  PLOT_NEW_BEARING();
  EXPECT_EQ(NBEAR, MAXBEAR);
  EXPECT_EQ(XBEAR2[1], 3.0) << "lines 1 and 2 were dropped";
  EXPECT_EQ(XPACKXX[1], 3) << "with their times";
  EXPECT_EQ(XBEAR2[MAXBEAR - 1], 45.0);
  EXPECT_EQ(XBEAR2[MAXBEAR], 46.0);
  int told = 0;
  for (const std::string& line : written_lines(MAIN_WINDOW)) told += line.find("BEARING TABLE FULL") != std::string::npos;
  EXPECT_EQ(told, 1);
}

}  // namespace
