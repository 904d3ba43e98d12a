// Clock and calendar: packed times are elapsed seconds across day and month ends.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/clock_test.h"

namespace {

TEST(Clock, PackedTimesDifferByElapsedSeconds) {
  // Noon on 28 February to noon on 1 March is two days in 2024, through the 29th, but one day in
  // 2026.
  const struct {
    const char* name;
    int y1, mo1, d1, h1, mi1, s1;
    int y2, mo2, d2, h2, mi2, s2;
    int elapsed;
  } cases[] = {
      {"across midnight", 2026, 3, 15, 23, 59, 50, 2026, 3, 16, 0, 0, 10, 20},
      {"across a month end", 2026, 1, 31, 23, 0, 0, 2026, 2, 1, 1, 0, 0, 7200},
      {"across February in a leap year", 2024, 2, 28, 12, 0, 0, 2024, 3, 1, 12, 0, 0, 2 * 86400},
      {"across February otherwise", 2026, 2, 28, 12, 0, 0, 2026, 3, 1, 12, 0, 0, 86400},
      {"across the year end", 2026, 12, 31, 23, 59, 59, 2027, 1, 1, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    // Only the difference of the two is checked, so the test holds whatever instant the packed
    // count starts from.
    int32_t a = PACK_TIME(c.y1, c.mo1, c.d1, c.h1, c.mi1, c.s1);
    int32_t b = PACK_TIME(c.y2, c.mo2, c.d2, c.h2, c.mi2, c.s2);
    EXPECT_EQ(b - a, c.elapsed) << c.name;
  }
}

TEST(Clock, TestHookSetsWhatTheClockReads) {
  // The seven values all differ, so a reader that swapped two fields would fail below.
  set_test_clock(LocalTime{2005, 3, 15, 9, 5, 7, 42});
  int16_t h, m, s, c, y, mo, d;
  READ_CLOCK(h, m, s, c);
  READ_DATE(y, mo, d);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(c, 42);
  EXPECT_EQ(y, 2005);
  EXPECT_EQ(mo, 3);
  EXPECT_EQ(d, 15);
  // Without this the set time would outlast the test. As 2005 is below the bound of 2024, a
  // setting still in force would show.
  set_test_clock(std::nullopt);
  READ_DATE(y, mo, d);
  EXPECT_GE(y, 2024);  // the machine's own clock again
}

}  // namespace
