// The exclusion-zone alarm on the plot: a whale fixed inside the zone raises
// it once (message, record, bell, banner and the zone drawn), the operator
// acknowledges it by key, menu or a click on the banner, and it stays up
// until then even when the whale has aged out or been left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "geo/greatcircle.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_keys_test.h"
#include "plot/redraw.h"
#include "record/fixfile.h"
#include "tests/ui/fixture.h"
#include "ui/click.h"
#include "ui/keys.h"
#include "ui/mouse.h"
#include "whales/zonealarm.h"

namespace {

using uitest::file_lines;

constexpr double SHIP_LAT = 57.5, SHIP_LON = -7.0;
constexpr double METRES = 1.0 / 1853.0;  // nautical miles in a metre

// The banner's rows and the zone's circle on an 800 x 600 plot one nautical
// mile from the ship to the top edge: 300 pixels a mile, so the 500 m zone is
// a circle of 81 pixels around the ship's dot (400, 300).
constexpr int BANNER_X1 = 21, BANNER_X2 = 799;
constexpr int BANNER_AREA = (BANNER_X2 - BANNER_X1 + 1) * (ZONE_BANNER_BOTTOM - ZONE_BANNER_TOP + 1);

class ZoneAlarm : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    REGISTER_KEYS();
    FIXFILE = "FIX_0905.315";
    restart();
  }
  // No fix, no alarm, an empty fix file, the ship at its place at 09:12:03.
  void restart() {
    NWHALE = 0;
    LASTWHALE = 0;
    NCAND = 0;
    NZONE = 0;
    STATE.zone_alarmed.clear();
    STATE.zone_alarmed_candidates.clear();
    ZONEALARM = false;
    REPLAY = false;
    std::ofstream("FIX_0905.315").close();
    set_clock(9, 12, 3, 0);
    SETTINGS = Settings{};
    CURLAT = SHIP_LAT;
    CURLONG = SHIP_LON;
    LATXX[1] = SHIP_LAT;
    LONGXX[1] = SHIP_LON;
    HEADING = 90;
    SCALE = 1.0 / 60.0;
  }
  void TearDown() override {
    SETTINGS = Settings{};
    UiTest::TearDown();
  }

  // A fix made now, `metres` from the ship on `bearing`; an ambiguous one
  // has its mirror solution `mirror_metres` away on `mirror_bearing`.
  static void add_fix(int32_t number, double bearing, double metres, double mirror_bearing = -1,
                      double mirror_metres = 0) {
    NWHALE += 1;
    WhaleMark& w = WHALEXX[NWHALE];
    w = WhaleMark{};
    w.number = number;
    LASTWHALE = number;
    place(bearing, metres, w.lat, w.lon);
    if (mirror_bearing >= 0) {
      w.ambiguous = true;
      place(mirror_bearing, mirror_metres, w.mirror_lat, w.mirror_lon);
    }
    w.major = 0.05;
    w.minor = 0.02;
    w.pack = PACK_TIME(2005, 3, 15, 9, 12, 3);
  }
  static void place(double bearing, double metres, double& lat, double& lon) {
    double lat1 = SHIP_LAT, lon1 = SHIP_LON, d = metres * METRES;
    GREATCIRCLE(lat1, lon1, lat, lon, bearing, d);
  }

  static std::vector<FixRecord> fix_records() {
    std::vector<FixRecord> out;
    for (const std::string& line : file_lines("FIX_0905.315")) {
      const FixRecordReading r = read_fix_record(line);
      EXPECT_TRUE(r.record) << r.error << ": " << line;
      if (r.record) out.push_back(*r.record);
    }
    return out;
  }

  static int banner_red_pixels() { return count_frame_pixels(RED, BANNER_X1, ZONE_BANNER_TOP, BANNER_X2, ZONE_BANNER_BOTTOM); }
  // Red on the zone's circle: a band from 70 to 95 pixels around the ship
  // (the whole square minus its inner part, which the circle does not touch).
  static int zone_circle_red_pixels() {
    return count_frame_pixels(RED, 305, 205, 495, 395) - count_frame_pixels(RED, 352, 252, 448, 348);
  }
};

// A candidate whale nobody has confirmed is still a whale: its region in the
// zone rings as a fix's does, named as a candidate and recorded as Z; a fix
// of the same number is another whale and rings for itself; each rings once.
TEST_F(ZoneAlarm, ACandidateInsideRingsNamedAsACandidate) {
  add_fix(4, 90, 800);  // fix 4: outside
  NCAND = 1;
  CANDXX[1].fit = WHALEXX[NWHALE];
  place(0, 610, CANDXX[1].fit.lat, CANDXX[1].fit.lon);  // candidate 4: its region reaches to 380 m
  CANDXX[1].fit.major = 230 * METRES;
  CANDXX[1].fit.minor = 60 * METRES;
  CANDXX[1].fit.orient = 0;
  clear_written_lines();
  EXPECT_TRUE(ZONE_CHECK());
  EXPECT_TRUE(ZONEALARM);
  ASSERT_EQ(NZONE, 1);
  EXPECT_TRUE(ZONEXX[1].candidate);
  EXPECT_EQ(written_lines(MAIN_WINDOW),
            std::vector<std::string>{" 09:12:03 ZONE ALARM: CANDIDATE 4 MAY BE INSIDE 500 M ZONE: NEAREST 380 M, LIKELY 610 M"});
  EXPECT_EQ(ZONE_BANNER_TEXT(200), "CANDIDATE 4 MAY BE INSIDE 500 M ZONE: NEAREST 380 M, LIKELY 610 M");
  auto records = fix_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].code, CANDIDATE_ALARM_CODE);
  EXPECT_EQ(records[0].number, 4);

  clear_written_lines();
  ZONE_CHECK();
  EXPECT_TRUE(written_lines(MAIN_WINDOW).empty()) << "a candidate rings once";
  place(0, 300, WHALEXX[NWHALE].lat, WHALEXX[NWHALE].lon);  // fix 4 moves inside: a whale of its own
  ZONE_CHECK();
  EXPECT_EQ(written_lines(MAIN_WINDOW),
            std::vector<std::string>{" 09:12:03 ZONE ALARM: WHALE 4 INSIDE 500 M ZONE: RANGE 300 M"});
  EXPECT_EQ(ZONE_BANNER_TEXT(200), "WHALE 4 INSIDE 500 M ZONE: RANGE 300 M   CANDIDATE 4: MAY BE, NEAREST 380 M");
  records = fix_records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].code, ALARM_CODE);

  NCAND = 0;  // the candidate confirmed or rejected: off the banner, the alarm stays
  NWHALE = 0;
  ZONE_CHECK();
  EXPECT_EQ(ZONE_BANNER_TEXT(200), "WHALE 4 WAS INSIDE 500 M ZONE AT 09:12:03: RANGE 300 M");
  KEYCODE = ACKNOWLEDGE_KEY;
  clear_written_lines();
  KEYPRESS();
  EXPECT_EQ(written_lines(MAIN_WINDOW), std::vector<std::string>{" 09:12:03 ZONE ALARM ACKNOWLEDGED (WHALE 4)"});
}

// A fix whose likely position is outside but whose 95 % region reaches into
// the zone may be a whale inside: it rings, saying how near it may be.
TEST_F(ZoneAlarm, ARegionReachingInRingsAsMayBeInside) {
  add_fix(3, 0, 610);
  WHALEXX[NWHALE].major = 230 * METRES;  // along the line to the ship: its region reaches to 380 m
  WHALEXX[NWHALE].minor = 60 * METRES;
  WHALEXX[NWHALE].orient = 0;
  add_fix(4, 90, 800);
  WHALEXX[NWHALE].major = 230 * METRES;  // across that line: its region stops 770 m off
  WHALEXX[NWHALE].minor = 60 * METRES;
  WHALEXX[NWHALE].orient = 0;
  const int bells = bell_rings();
  clear_written_lines();
  EXPECT_TRUE(ZONE_CHECK());
  EXPECT_TRUE(ZONEALARM);
  ASSERT_EQ(NZONE, 1);
  EXPECT_EQ(ZONEXX[1].number, 3);
  EXPECT_TRUE(ZONEXX[1].may);
  EXPECT_EQ(bell_rings(), bells + 1);
  EXPECT_EQ(written_lines(MAIN_WINDOW),
            std::vector<std::string>{" 09:12:03 ZONE ALARM: WHALE 3 MAY BE INSIDE 500 M ZONE: NEAREST 380 M, LIKELY 610 M"});
  EXPECT_EQ(ZONE_BANNER_TEXT(200), "WHALE 3 MAY BE INSIDE 500 M ZONE: NEAREST 380 M, LIKELY 610 M");
  const auto records = fix_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].code, ALARM_CODE);
  EXPECT_NEAR(records[0].range, 610 * METRES, 0.0006) << "the record keeps the likely range";

  NWHALE = 0;  // gone before the operator saw it: the banner says what it may have been
  ZONE_CHECK();
  EXPECT_EQ(ZONE_BANNER_TEXT(200), "WHALE 3 MAY HAVE BEEN INSIDE 500 M ZONE AT 09:12:03: NEAREST 380 M, LIKELY 610 M");
}

// A fix inside raises the alarm once, told, recorded and rung; the operator
// acknowledges it from the Whale menu; a new whale inside raises it again.
TEST_F(ZoneAlarm, AWhaleInsideRaisesItOnceUntilANewOneComes) {
  add_fix(1, 0, 420);
  add_fix(2, 90, 2000);  // well outside
  const int bells = bell_rings();
  clear_written_lines();

  EXPECT_TRUE(ZONE_CHECK());
  EXPECT_TRUE(ZONEALARM);
  ASSERT_EQ(NZONE, 1);
  EXPECT_EQ(ZONEXX[1].number, 1);
  EXPECT_NEAR(ZONEXX[1].range_m, 420, 1);
  EXPECT_EQ(bell_rings(), bells + 1);
  EXPECT_EQ(written_lines(MAIN_WINDOW),
            std::vector<std::string>{" 09:12:03 ZONE ALARM: WHALE 1 INSIDE 500 M ZONE: RANGE 420 M"});
  auto records = fix_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].code, ALARM_CODE);
  EXPECT_EQ(records[0].number, 1);
  EXPECT_EQ(records[0].hour * 10000 + records[0].minute * 100 + records[0].second, 91203);
  EXPECT_NEAR(records[0].range, 420 * METRES, 0.0006);
  EXPECT_EQ(records[0].zone_m, 500);
  EXPECT_FALSE(records[0].by_mirror);

  REDRAW();
  EXPECT_GT(banner_red_pixels(), BANNER_AREA * 6 / 10) << "the red banner under the status lines";
  EXPECT_GT(zone_circle_red_pixels(), 300) << "the zone drawn around the ship";
  EXPECT_EQ(ZONE_BANNER_TEXT(200), "WHALE 1 INSIDE 500 M ZONE: RANGE 420 M");

  // Checked again with nothing new: no second record, line or bell.
  EXPECT_FALSE(ZONE_CHECK());
  EXPECT_EQ(fix_records().size(), 1u);
  EXPECT_EQ(bell_rings(), bells + 1);
  EXPECT_EQ(written_lines(MAIN_WINDOW).size(), 1u);

  set_clock(9, 12, 30, 0);
  ASSERT_TRUE(trigger_menu_item("Whale", "Acknowledge alarm"));
  ASSERT_TRUE(KEYFLAG.exchange(false));
  EXPECT_EQ(KEYCODE.load(), 'A');
  KEYPRESS();
  EXPECT_FALSE(ZONEALARM);
  records = fix_records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].code, ACKNOWLEDGED_CODE);
  EXPECT_EQ(records[1].number, 1);
  EXPECT_EQ(records[1].hour * 10000 + records[1].minute * 100 + records[1].second, 91230);
  EXPECT_EQ(written_lines(MAIN_WINDOW).back(), " 09:12:30 ZONE ALARM ACKNOWLEDGED (WHALE 1)");
  EXPECT_LT(banner_red_pixels(), BANNER_AREA / 20) << "the banner is gone";
  EXPECT_LT(zone_circle_red_pixels(), 20) << "the zone is drawn only while the alarm is up";

  // Whale 1 is still inside but has had its alarm; a second acknowledgement
  // with no alarm up records nothing.
  ZONE_CHECK();
  KEYCODE = 'A';
  KEYPRESS();
  EXPECT_FALSE(ZONEALARM);
  EXPECT_EQ(fix_records().size(), 2u);

  add_fix(3, 180, 250);
  EXPECT_TRUE(ZONE_CHECK());
  EXPECT_TRUE(ZONEALARM);
  EXPECT_EQ(bell_rings(), bells + 2);
  records = fix_records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].code, ALARM_CODE);
  EXPECT_EQ(records[2].number, 3);
  EXPECT_EQ(ZONE_BANNER_TEXT(200), "WHALE 3 INSIDE 500 M ZONE: RANGE 250 M   WHALE 1: 420 M");
}

// An ambiguous fix whose mirror solution alone lies inside raises it: the
// whale may be there until a turn tells the sides apart.
TEST_F(ZoneAlarm, TheMirrorSolutionOfAnAmbiguousFixCounts) {
  add_fix(4, 20, 900, 160, 300);
  clear_written_lines();
  EXPECT_TRUE(ZONE_CHECK());
  EXPECT_TRUE(ZONEALARM);
  const auto records = fix_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].by_mirror);
  EXPECT_NEAR(records[0].lat, WHALEXX[1].mirror_lat, 1e-4);
  EXPECT_EQ(written_lines(MAIN_WINDOW).at(0),
            " 09:12:03 ZONE ALARM: WHALE 4 INSIDE 500 M ZONE: RANGE 300 M (ITS MIRROR SOLUTION: THE SIDE IS NOT KNOWN YET)");
}

// The whale drops off the banner when it ages past the lines' age limit or
// the ship leaves it behind, but the alarm the operator has not seen stays
// up and says what it was.
TEST_F(ZoneAlarm, AnUnseenAlarmStaysUpWhenItsWhaleDropsOut) {
  const struct {
    const char* name;
    int minute;            // clock minute at the second check (the fix: 09:12)
    double ship_north_m;   // the ship moved this far north meanwhile
  } cases[] = {{"aged past the age limit", 12 + 61, 0}, {"left behind", 13, 1500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    add_fix(1, 0, 420);
    ASSERT_TRUE(ZONE_CHECK());
    set_clock(9 + c.minute / 60, c.minute % 60, 3, 0);
    place(0, c.ship_north_m, CURLAT, CURLONG);
    EXPECT_TRUE(ZONE_CHECK());
    EXPECT_EQ(NZONE, 0);
    EXPECT_TRUE(ZONEALARM);
    EXPECT_EQ(ZONE_BANNER_TEXT(200), "WHALE 1 WAS INSIDE 500 M ZONE AT 09:12:03: RANGE 420 M");
    REDRAW();
    EXPECT_GT(banner_red_pixels(), BANNER_AREA * 6 / 10);
    EXPECT_EQ(fix_records().size(), 1u) << "dropping out is not recorded";
  }
}

// The ship closing on a whale fixed outside the zone: the main loop's step
// raises the alarm within the second and redraws.
TEST_F(ZoneAlarm, TheShipClosingOnAWhaleRaisesItAtTheNextSecond) {
  add_fix(1, 0, 900);
  ISEC = 3;
  ZONE_STEP();
  EXPECT_FALSE(ZONEALARM);
  place(0, 600, CURLAT, CURLONG);
  ZONE_STEP();
  EXPECT_FALSE(ZONEALARM) << "once a clock second";
  ISEC = 4;
  ZONE_STEP();
  EXPECT_TRUE(ZONEALARM);
  ASSERT_EQ(NZONE, 1);
  EXPECT_NEAR(ZONEXX[1].range_m, 300, 1);
  EXPECT_GT(banner_red_pixels(), BANNER_AREA * 6 / 10) << "the step redraws the plot";
}

// A click on the banner acknowledges and reads nothing out; the same pixel
// with no alarm up is a plot click.
TEST_F(ZoneAlarm, AClickOnTheBannerAcknowledgesIt) {
  add_fix(1, 0, 420);
  ZONE_CHECK();
  store_click(400, (ZONE_BANNER_TOP + ZONE_BANNER_BOTTOM) / 2);
  LEFTCLICK();
  EXPECT_FALSE(ZONEALARM);
  EXPECT_FALSE(CURSSET) << "no cursor readout under the banner";
  const auto records = fix_records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].code, ACKNOWLEDGED_CODE);

  LEFTCLICK();
  EXPECT_TRUE(CURSSET);
  EXPECT_EQ(fix_records().size(), 2u);
}

// A replay shows what was, it raises nothing; a radius of 0 is no zone.
TEST_F(ZoneAlarm, NoAlarmInAReplayOrWithoutAZone) {
  const struct {
    const char* name;
    bool replay;
    double radius_m;
  } cases[] = {{"replay", true, 500}, {"radius 0", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    REPLAY = c.replay;
    SETTINGS.zone_radius_m = c.radius_m;
    add_fix(1, 0, 10);
    const int bells = bell_rings();
    EXPECT_FALSE(ZONE_CHECK());
    EXPECT_FALSE(ZONEALARM);
    EXPECT_EQ(bell_rings(), bells);
    EXPECT_TRUE(file_lines("FIX_0905.315").empty());
  }
}

// The banner keeps to one line: the closest whale in full, then the others
// while they fit, then how many more.
TEST_F(ZoneAlarm, BannerKeptToOneLine) {
  NZONE = 3;
  ZONEXX[1] = ZoneMark{3, 120.4};
  ZONEXX[2] = ZoneMark{4, 299.6};
  ZONEXX[3] = ZoneMark{1, 480};
  const struct {
    int columns;
    const char* text;
  } cases[] = {
      {200, "WHALE 3 INSIDE 500 M ZONE: RANGE 120 M   WHALE 4: 300 M   WHALE 1: 480 M"},
      {72, "WHALE 3 INSIDE 500 M ZONE: RANGE 120 M   WHALE 4: 300 M   WHALE 1: 480 M"},
      {71, "WHALE 3 INSIDE 500 M ZONE: RANGE 120 M   WHALE 4: 300 M   +1 MORE"},
      {60, "WHALE 3 INSIDE 500 M ZONE: RANGE 120 M   +2 MORE"},
      {20, "WHALE 3 INSIDE 500 M"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZONE_BANNER_TEXT(c.columns), c.text) << c.columns << " columns";
}

}  // namespace
