// What the receiver's lines tell of its health: fix status and time from real
// receivers' sentences, damaged lines, the minute's counts, the clock
// difference with and without the receiver's date.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

#include "serial/gpshealth.h"
#include "serial/gpslayout.h"

namespace {

using namespace std::chrono_literals;

constexpr double DAY = 86400.0;
// 2001-06-06, the day of the Garmin 48 capture, in days since 1970.
constexpr long JUNE_6_2001 = 11479;

TEST(ReceiverLine, FixStatusAndTimeFromRealSentences) {
  const ReceiverLine gga = read_receiver_line("$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53");
  EXPECT_FALSE(gga.damaged);
  EXPECT_TRUE(gga.gga);
  EXPECT_TRUE(gga.marked_valid);
  EXPECT_EQ(gga.fix_quality, 1);
  EXPECT_EQ(gga.satellites, 5);
  EXPECT_DOUBLE_EQ(gga.hdop.value_or(-1), 2.1);
  EXPECT_DOUBLE_EQ(gga.utc_of_day_s.value_or(-1), 22 * 3600 + 53 * 60 + 8);
  EXPECT_FALSE(gga.utc_day) << "GGA has no date";

  const ReceiverLine rmc =
      read_receiver_line("$GPRMC,225308,A,4527.458,S,16709.165,E,000.0,094.5,060601,024.1,E*6D");
  EXPECT_FALSE(rmc.damaged);
  EXPECT_FALSE(rmc.gga);
  EXPECT_EQ(rmc.utc_day, JUNE_6_2001);
  EXPECT_DOUBLE_EQ(rmc.utc_of_day_s.value_or(-1), 22 * 3600 + 53 * 60 + 8);

  const ReceiverLine m8n = read_receiver_line("$GNGGA,171926.00,4404.14063,N,12118.85478,W,1,12,0.91,1147.2,M,-21.3,M,,*44");
  EXPECT_EQ(m8n.satellites, 12);
  EXPECT_DOUBLE_EQ(m8n.hdop.value_or(-1), 0.91);
  EXPECT_DOUBLE_EQ(m8n.utc_of_day_s.value_or(-1), 17 * 3600 + 19 * 60 + 26.0);

  // Without a fix the receiver's time is not trusted; the fix quality still shows.
  const ReceiverLine nofix = read_receiver_line("$GPGGA,,,,,,0,00,,,M,,M,,*66");
  EXPECT_FALSE(nofix.damaged);
  EXPECT_FALSE(nofix.marked_valid);
  EXPECT_EQ(nofix.fix_quality, 0);
  EXPECT_EQ(nofix.satellites, 0);
  EXPECT_FALSE(nofix.hdop);
  EXPECT_FALSE(nofix.utc_of_day_s);
  const ReceiverLine void_rmc = read_receiver_line("$GPRMC,,V,,,,,,,260810,1.0,E,N*34");
  EXPECT_FALSE(void_rmc.damaged);
  EXPECT_FALSE(void_rmc.utc_of_day_s);
  EXPECT_FALSE(void_rmc.utc_day);
}

TEST(ReceiverLine, DamagedLines) {
  struct Case {
    const char* line;
    bool damaged;
  };
  const Case cases[] = {
      {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39", false},
      {"$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,", false},  // no checksum: old receivers
      {"$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*54", true},  // checksum does not match
      {"$GPGGA,225308,4527.45\x7f,S,16709.165,E,1,05", true},
      // Part of a GGA sentence sent at 4800 baud as a UART at 9600 reads it
      // (each bit sent lasts two bits read; no line end survives).
      {"\x98\x06\x98\xe0\x86\x06\x18x\x06x", true},
      {"x\xfe\x80$GPGGA,2253", true},
      {"GPGGA,225308,4527.458,S", true},
      {"$GPG", true},
      {"$gpgga,1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(read_receiver_line(c.line).damaged, c.damaged) << c.line;
}

TEST(MinuteCount, CountsTheLastSixtySeconds) {
  MinuteCount n;
  EXPECT_EQ(n.last_minute(1000), 0u);
  n.add(1000, 3);
  n.add(1001);
  n.add(1030, 2);
  EXPECT_EQ(n.last_minute(1030), 6u);
  EXPECT_EQ(n.last_minute(1059), 6u);
  EXPECT_EQ(n.last_minute(1060), 3u) << "second 1000 is a minute old";
  EXPECT_EQ(n.last_minute(1061), 2u);
  EXPECT_EQ(n.last_minute(1090), 0u);
  n.add(1060);  // the slot of second 1000 is used again
  EXPECT_EQ(n.last_minute(1060), 4u);
  EXPECT_EQ(n.last_minute(999), 0u) << "nothing counts from the future";
}

TEST(ClockDifference, WithAndWithoutTheReceiversDate) {
  const double noon = JUNE_6_2001 * DAY + 12 * 3600.0;
  EXPECT_NEAR(clock_difference_s(noon + 0.4, 12 * 3600.0, JUNE_6_2001), 0.4, 1e-6);
  EXPECT_NEAR(clock_difference_s(noon, 12 * 3600.0 + 40, JUNE_6_2001), -40.0, 1e-6);
  EXPECT_NEAR(clock_difference_s(noon, 12 * 3600.0, JUNE_6_2001 - 1), DAY, 1e-6) << "a computer a day ahead";
  EXPECT_NEAR(clock_difference_s(noon, 12 * 3600.0, std::nullopt), 0.0, 1e-6);
  // Without a date, across midnight either way.
  const double just_after_midnight = (JUNE_6_2001 + 1) * DAY + 1.0;
  EXPECT_NEAR(clock_difference_s(just_after_midnight, DAY - 2.0, std::nullopt), 3.0, 1e-6);
  EXPECT_NEAR(clock_difference_s(just_after_midnight - 3.0, 1.0, std::nullopt), -3.0, 1e-6);
}

SerialArrival at(double utc, int steady_s) {
  return {std::chrono::steady_clock::time_point(std::chrono::seconds(steady_s)), utc};
}

GpsLineResult read_as_gga(std::string_view line) {
  return read_gps_line(line, Text<3>("GGA"), Text<40>("(7X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1)"));
}

TEST(GpsHealthRecord, RefusedCountsDamageAndUnfitSentencesNotALostFix) {
  GpsHealthRecord rec;
  const double t = JUNE_6_2001 * DAY + 22 * 3600 + 53 * 60 + 8;
  const char* lines[] = {
      "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53",  // a position
      "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39",                    // another type
      "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*54",  // garbled
      "\x98\x06\x98\xe0\x86\x06\x18x\x06x",                              // wrong line speed
      "$GPGGA,225308,45x7.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,",     // does not fit the layout
      "$GPGGA,,,,,,0,00,,,M,,M,,*66",                                       // no fix: not refused
  };
  int second = 100;
  for (const char* line : lines) note_gps_line(rec, line, read_as_gga(line), at(t, second++));
  EXPECT_EQ(rec.received.last_minute(second), 6u);
  EXPECT_EQ(rec.refused.last_minute(second), 3u);
  ASSERT_TRUE(rec.last_position);
  EXPECT_EQ(*rec.last_position, std::chrono::steady_clock::time_point(100s));
  ASSERT_TRUE(rec.gga);
  EXPECT_EQ(rec.gga->fix_quality, 0) << "of the newest GGA";
}

TEST(GpsHealthRecord, ClockDifferenceTakesTheRmcDateForLaterGgaSentences) {
  GpsHealthRecord rec;
  const double computer = JUNE_6_2001 * DAY + 22 * 3600 + 53 * 60 + 8.3;  // 0.3 s after the receiver's time
  const char* gga = "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53";
  note_gps_line(rec, gga, read_as_gga(gga), at(computer + DAY, 1));
  ASSERT_TRUE(rec.clock_difference_s);
  EXPECT_NEAR(*rec.clock_difference_s, 0.3, 1e-6) << "without a date a day off cannot be seen";

  const char* rmc = "$GPRMC,225308,A,4527.458,S,16709.165,E,000.0,094.5,060601,024.1,E*6D";
  note_gps_line(rec, rmc, read_as_gga(rmc), at(computer + DAY, 2));
  EXPECT_NEAR(rec.clock_difference_s.value_or(0), DAY + 0.3, 1e-6);
  note_gps_line(rec, gga, read_as_gga(gga), at(computer + DAY, 3));
  EXPECT_NEAR(rec.clock_difference_s.value_or(0), DAY + 0.3, 1e-6) << "the GGA after it has its date";

  // Past midnight the GGA is on the next day.
  const char* after_midnight = "$GPGGA,000002,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,";
  const double then = (JUNE_6_2001 + 1) * DAY + 2.0;
  note_gps_line(rec, after_midnight, read_as_gga(after_midnight), at(then - 1.5, 4));
  EXPECT_NEAR(rec.clock_difference_s.value_or(0), -1.5, 1e-6);
}

}  // namespace
