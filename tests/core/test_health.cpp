// The health strip's rules: colours at and around every threshold, the texts,
// and the lines told when a colour changes.
#include <gtest/gtest.h>

#include "core/health.h"

namespace {

using L = HealthLevel;

// A live receiver and bearing device, both open, everything fresh.
HealthReadings well() {
  // Each test starts from these readings and changes only what it judges, so a colour other than
  // green comes from that change. The counts per minute and the fix details stay at their
  // defaults, and the text test fills them in.
  HealthReadings r;
  r.gps_live = true;
  r.gps_port = 2;
  r.gps_device = SerialDeviceState::open;
  r.gps_age_s = 1;
  r.bearing_live = true;
  r.bearing_port = 1;
  r.bearing_device = SerialDeviceState::open;
  r.bearing_quiet_s = 5;
  r.clock_difference_s = 0.4;
  return r;
}

// A threshold itself still belongs to the better colour: 15 s is green and 16 s amber, 60 s is
// amber and 61 s red. Ages are whole seconds but thresholds may be fractions, so a red limit of
// 9.5 leaves 9 amber and makes 10 red.
TEST(HealthRules, GpsAgeAtAndAroundItsThresholds) {
  const Settings defaults;  // amber above 15 s, red above 60 s
  Settings tight;
  tight.gps_age_amber_s = 4;
  tight.gps_age_red_s = 9.5;
  struct Case {
    // A reference, so the Settings objects above must outlive the table of cases.
    const Settings& s;
    long age;
    L want;
  };
  const Case cases[] = {
      {defaults, 0, L::green},  {defaults, 14, L::green}, {defaults, 15, L::green}, {defaults, 16, L::amber},
      {defaults, 59, L::amber}, {defaults, 60, L::amber}, {defaults, 61, L::red},   {defaults, 100000, L::red},
      {tight, 4, L::green},     {tight, 5, L::amber},     {tight, 9, L::amber},     {tight, 10, L::red},
  };
  for (const Case& c : cases) {
    HealthReadings r = well();
    r.gps_age_s = c.age;
    EXPECT_EQ(gps_level(r, c.s), c.want) << "age " << c.age << " s, amber above " << c.s.gps_age_amber_s;
  }
}

// The size of the difference counts, not its sign: -2.0 is green like 2.0, and -30.1 is red like
// 30.1.
TEST(HealthRules, ClockDifferenceEitherWayAtAndAroundItsThresholds) {
  const Settings s;  // amber above 2 s, red above 30 s
  struct Case {
    double difference;
    L want;
  };
  const Case cases[] = {
      {0.0, L::green},   {1.9, L::green},  {2.0, L::green},  {-2.0, L::green}, {2.1, L::amber},
      {-2.1, L::amber},  {29.9, L::amber}, {30.0, L::amber}, {-30.0, L::amber}, {30.1, L::red},
      {-30.1, L::red},   {-40.0, L::red},  {86399.0, L::red},
  };
  for (const Case& c : cases) {
    HealthReadings r = well();
    r.clock_difference_s = c.difference;
    EXPECT_EQ(clock_level(r, s), c.want) << c.difference << " s";
  }
  HealthReadings none = well();
  // Without a difference there is nothing to judge, and the level must be unknown rather than a
  // green that nobody measured.
  none.clock_difference_s.reset();
  EXPECT_EQ(clock_level(none, s), L::unknown) << "no receiver time yet";
}

// The limit is in minutes and the reading in seconds: 30 minutes are 1800 s, so 1800 is still
// green and 1801 amber. Three days of quiet stay amber, since a quiet device that is still open is
// not counted as lost.
TEST(HealthRules, BearingDeviceQuietIsAmberNeverRed) {
  Settings s;  // amber after 30 minutes
  struct Case {
    long quiet_s;
    L want;
  };
  const Case cases[] = {{0, L::green}, {1799, L::green}, {1800, L::green}, {1801, L::amber}, {86400 * 3, L::amber}};
  for (const Case& c : cases) {
    HealthReadings r = well();
    r.bearing_quiet_s = c.quiet_s;
    EXPECT_EQ(bearing_level(r, s), c.want) << c.quiet_s << " s quiet";
  }
  // Half a minute is 30 s, so 31 s must be amber. A limit rounded to whole minutes would miss
  // this.
  s.bearing_quiet_amber_min = 0.5;
  HealthReadings r = well();
  r.bearing_quiet_s = 31;
  EXPECT_EQ(bearing_level(r, s), L::amber);
}

TEST(HealthRules, ADeviceLostOrNotOpenIsRedAndNothingIsJudgedWithoutADevice) {
  const Settings s;
  // The age and the quiet time stay fresh, so the red comes from the state of the device alone.
  for (SerialDeviceState d : {SerialDeviceState::away, SerialDeviceState::not_open}) {
    HealthReadings r = well();
    r.gps_device = d;
    r.bearing_device = d;
    EXPECT_EQ(gps_level(r, s), L::red);
    EXPECT_EQ(bearing_level(r, s), L::red);
  }
  HealthReadings sim = well();
  // Without a live receiver its device state must not count, or every test or replay run would
  // show red for a port it does not use.
  sim.gps_live = false;  // test mode or replay
  sim.gps_device = SerialDeviceState::not_open;
  EXPECT_EQ(gps_level(sim, s), L::unknown);
  // The device is still marked open here, so the unknown comes from bearing_live alone.
  sim.bearing_live = false;
  EXPECT_EQ(bearing_level(sim, s), L::unknown);
  HealthReadings waiting = well();
  // The device is open but there is no age yet: that is unknown, neither green nor red.
  waiting.gps_age_s.reset();  // start-up waiting for the first fix
  EXPECT_EQ(gps_level(waiting, s), L::unknown);
}

TEST(HealthStrip, Texts) {
  const Settings s;
  HealthReadings r = well();
  r.gps_age_s = 3;
  r.gps_received_per_min = 120;
  r.gps_refused_per_min = 2;
  r.fix_quality = 1;
  r.satellites = 8;
  r.hdop = 0.94;
  // Shown as whole minutes once a minute has passed, so 125 s reads "2 min". The 42 s further down
  // stays in seconds.
  r.bearing_quiet_s = 125;
  auto items = health_items(r, s);
  EXPECT_EQ(items[HEALTH_GPS].text, "GPS 3 s old | 120 received, 2 refused /min | fix 1, 8 sat, HDOP 0.9 | port 2 open");
  EXPECT_EQ(items[HEALTH_BEARING].text, "BEARING quiet 2 min | port 1 open");
  EXPECT_EQ(items[HEALTH_CLOCK].text, "CLOCK +0.4 s");

  r.gps_device = SerialDeviceState::away;
  // Values that are missing take their part of the text with them: without quality, satellites and
  // HDOP the whole fix part goes, its separator included, while the counts stay.
  r.gps_age_s.reset();
  r.fix_quality.reset();
  r.satellites.reset();
  r.hdop.reset();
  r.bearing_device = SerialDeviceState::not_open;
  r.bearing_quiet_s = 42;
  // Rounds to zero at one decimal, and the sign must follow the rounded value, not the reading.
  r.clock_difference_s = -0.04;
  items = health_items(r, s);
  EXPECT_EQ(items[HEALTH_GPS].text, "GPS no position yet | 120 received, 2 refused /min | port 2 lost, reopening");
  EXPECT_EQ(items[HEALTH_BEARING].text, "BEARING quiet 42 s | port 1 not open");
  EXPECT_EQ(items[HEALTH_CLOCK].text, "CLOCK +0.0 s") << "never minus zero";
  // 31.25 is exact in binary, so this is a true tie, and it goes away from zero, to 31.3.
  EXPECT_EQ(signed_tenths(-31.25), "-31.3");
  EXPECT_EQ(signed_tenths(31.2), "+31.2");
}

// Feeds readings one update at a time and collects what is told.
std::vector<std::string> tell(HealthTold& told, const HealthReadings& r) {
  // The memory of the last colours is in told, so a test must pass the same object to each call.
  // The thresholds are the defaults: 15 and 60 s for age, 30 minutes for quiet, 2 and 30 s for the
  // clock.
  return health_changes(told, health_items(r, Settings{}), r);
}

TEST(HealthChanges, EachChangeOfColourIsToldOnceAndBackToGreenToo) {
  HealthTold told;
  HealthReadings r = well();
  // The first update has no earlier colour to differ from, and green is then taken as no news.
  EXPECT_TRUE(tell(told, r).empty()) << "a run that starts well tells nothing";

  using V = std::vector<std::string>;
  r.gps_age_s = 16;
  EXPECT_EQ(tell(told, r), V{" GPS POSITION 16 S OLD"});
  r.gps_age_s = 40;
  EXPECT_TRUE(tell(told, r).empty()) << "still amber";
  // Amber to red has the same wording as green to amber, and only the age in it differs. What
  // triggers the line is the change of colour, not a change of text.
  r.gps_age_s = 63;
  EXPECT_EQ(tell(told, r), V{" GPS POSITION 63 S OLD"});
  r.gps_age_s = 64;
  EXPECT_TRUE(tell(told, r).empty()) << "still red";
  r.gps_age_s = 0;
  EXPECT_EQ(tell(told, r), V{" GPS POSITION BACK"});
  EXPECT_TRUE(tell(told, r).empty());

  // Two items change in one update, and their lines come in the order of the strip: bearing before
  // clock. 1860 s are 31 minutes.
  r.clock_difference_s = 31.2;
  r.bearing_quiet_s = 1860;
  EXPECT_EQ(tell(told, r), (V{" NO BEARING MESSAGE FOR 31 MIN", " COMPUTER CLOCK DIFFERS FROM GPS TIME BY +31.2 S"}));
  r.clock_difference_s = 29.0;
  EXPECT_EQ(tell(told, r), V{" COMPUTER CLOCK DIFFERS FROM GPS TIME BY +29.0 S"}) << "red to amber is a change";
  // Unknown does not replace the remembered colour. If it did, the return to amber at 28.0 would
  // be told a second time.
  r.clock_difference_s.reset();
  EXPECT_TRUE(tell(told, r).empty()) << "no receiver time: nothing to tell, nothing forgotten";
  r.clock_difference_s = 28.0;
  EXPECT_TRUE(tell(told, r).empty()) << "amber as before";
  r.clock_difference_s = -0.3;
  r.bearing_quiet_s = 0;
  EXPECT_EQ(tell(told, r), (V{" BEARING DEVICE BACK", " COMPUTER CLOCK AGREES WITH GPS TIME"}));

  // Both states are red but are worded differently: away is told as lost, not_open as not open.
  r.gps_device = SerialDeviceState::away;
  r.bearing_device = SerialDeviceState::not_open;
  EXPECT_EQ(tell(told, r), (V{" GPS RECEIVER LOST", " BEARING DEVICE NOT OPEN"}));
  // 70 s is red by age too, but the item was already red for the lost device, so its colour does
  // not change.
  r.gps_age_s = 70;  // red for both reasons now: told already
  EXPECT_TRUE(tell(told, r).empty());
}

// A first colour other than green is told at once, though there is no earlier one to compare with.
// The second call with the same readings is silent.
TEST(HealthChanges, ARunThatStartsBadTellsAtOnce) {
  HealthTold told;
  HealthReadings r = well();
  r.clock_difference_s = -40.0;  // the receiver 40 s ahead of the computer
  EXPECT_EQ(tell(told, r), std::vector<std::string>{" COMPUTER CLOCK DIFFERS FROM GPS TIME BY -40.0 S"});
  EXPECT_TRUE(tell(told, r).empty());
}

}  // namespace
