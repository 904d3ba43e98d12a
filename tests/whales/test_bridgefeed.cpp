// The bridge feed: which whale fixes go out again at a minute, and what the
// plotter receives (the same sentence as when the fix was made; nothing from
// a replay).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "bridge/tll.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/udp.h"
#include "tests/support/udp_receiver.h"
#include "whales/bridgefeed.h"

namespace {

int32_t at(int day, int hour, int minute, int second) { return PACK_TIME(2026, 3, day, hour, minute, second); }

TEST(BridgeFeedResend, FixesYoungerThanDeadtimeGoAgain) {
  struct Case {
    const char* what;
    int32_t made, now;
    double deadtime;
    bool sent_when_made;  // made in this run, so sent (and timed) at once
    bool resent;
  };
  const Case cases[] = {
      {"the minute after it was made", at(15, 9, 0, 30), at(15, 9, 1, 0), 30, true, true},
      {"29 minutes old", at(15, 9, 0, 0), at(15, 9, 29, 0), 30, true, true},
      {"exactly DEADTIME old, as the plot still draws it", at(15, 9, 0, 0), at(15, 9, 30, 0), 30, true, true},
      {"one minute past DEADTIME", at(15, 9, 0, 0), at(15, 9, 31, 0), 30, true, false},
      {"made at :59, by whole clock minutes", at(15, 9, 0, 59), at(15, 9, 31, 0), 30, true, false},
      {"across midnight, 20 minutes old", at(15, 23, 50, 0), at(16, 0, 10, 0), 30, true, true},
      {"yesterday at this hour", at(14, 9, 0, 0), at(15, 9, 0, 0), 30, true, false},
      {"clock set back an hour: as new", at(15, 10, 0, 0), at(15, 9, 5, 0), 30, true, true},
      {"DEADTIME 0: gone at the next minute", at(15, 9, 0, 10), at(15, 9, 1, 0), 0, true, false},
      {"read back from a fix file (no time of its own)", 0, at(15, 9, 1, 0), 30, false, false},
  };
  for (const Case& c : cases) {
    RESET_STATE();
    DEADTIME = c.deadtime;
    WhaleMark mark;
    mark.number = 4;
    mark.pack = c.made;
    if (c.sent_when_made) FEED_WHALE_FIX(mark);  // the feed is off: only its time is kept
    EXPECT_EQ(FEED_RESENDS(mark, c.now), c.resent) << c.what;
  }
}

class BridgeFeedSending : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_tz = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    RESET_STATE();
    SETTINGS = Settings{};
    SETTINGS.bridge_udp = plotter.address();
    SETTINGS.bridge_talker = "SD";
    DEADTIME = 30;
    set_test_clock(LocalTime{2026, 3, 15, 9, 0, 20, 50});
  }
  void TearDown() override {
    udp_feed_stop();
    set_test_clock(std::nullopt);
    SETTINGS = Settings{};
    RESET_STATE();
    if (saved_tz) setenv("TZ", saved_tz->c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  // A fix as the whale fix at the cursor keeps it: number, place, packed time.
  WhaleMark& add_fix(int32_t number, double lat, double lon, int32_t pack) {
    NWHALE += 1;
    WhaleMark& mark = WHALEXX[NWHALE];
    mark = WhaleMark{};
    mark.number = number;
    mark.lat = lat;
    mark.lon = lon;
    mark.pack = pack;
    return mark;
  }
  UdpReceiver plotter;
  std::optional<std::string> saved_tz;
};

TEST_F(BridgeFeedSending, AFixGoesOutWhenMadeAndTheSameSentenceAgainAtEachMinute) {
  START_BRIDGE_FEED();
  WhaleMark& old_fix = add_fix(1, 57.4, -6.9, at(15, 8, 20, 0));
  FEED_WHALE_FIX(old_fix);
  const std::string old_sentence = plotter.next();
  WhaleMark& fix = add_fix(2, 57.5123, -6.95, at(15, 9, 0, 20));
  FEED_WHALE_FIX(fix);
  const std::string made = plotter.next();
  // The clock's UTC time at the fix (the computer keeps UTC here).
  EXPECT_EQ(made, TLL_SENTENCE("SD", 2, 57.5123, -6.95, 9 * 3600 + 20.5));
  EXPECT_EQ(old_sentence, TLL_SENTENCE("SD", 1, 57.4, -6.9, 9 * 3600 + 20.5));

  // A minute later, and an hour later.
  set_test_clock(LocalTime{2026, 3, 15, 9, 1, 0, 0});
  FEED_RESEND_FIXES(at(15, 9, 1, 0));
  EXPECT_EQ(plotter.next(), made) << "the 09:00 fix again, unchanged (the 08:20 fix is too old)";
  EXPECT_EQ(plotter.next(300), "") << "only the young fix is sent again";
  FEED_RESEND_FIXES(at(15, 10, 1, 0));
  EXPECT_EQ(plotter.next(300), "") << "no fix is young at 10:01";
}

TEST_F(BridgeFeedSending, AReplaySendsNothing) {
  REPLAY = true;
  START_BRIDGE_FEED();
  // A feed running all the same (nothing would arrive without one).
  udp_feed_start(plotter.address());
  WhaleMark& fix = add_fix(1, 57.5, -6.9, at(15, 9, 0, 20));
  FEED_WHALE_FIX(fix);
  FEED_RESEND_FIXES(at(15, 9, 1, 0));
  EXPECT_EQ(plotter.next(300), "");
}

}  // namespace
