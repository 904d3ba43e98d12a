// A record's local date and time read back from columns 6-11 and 13-18, as
// the replay, the recorded track and the offline tools all read them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "record/recordedtrack.h"

namespace {

// A track record with the given hhmmss and mmddyy.
std::string record_at(const std::string& hhmmss, const std::string& mmddyy) {
  return "  3* " + hhmmss + " " + mmddyy + "   57.4980   -6.9100";
}

TEST(RecordTimeRead, SecondsSince1970FromTheRecordsLocalDateAndTime) {
  struct Case {
    const char* hhmmss;
    const char* mmddyy;
    std::optional<long long> seconds;
  } cases[] = {
      {"090537", "031505", 1110877537LL},  // 2005-03-15 09:05:37
      {"000000", "010170", 0LL},           // the first day of the records' century
      {"235959", "123169", 3155759999LL},  // 69 is 2069, not 1969
      {"120000", "022924", 1709208000LL},  // a leap day
      {"120000", "022923", std::nullopt},  // no 29 February in 2023
      {"120000", "022900", 951825600LL},   // 2000 is a leap year
      {"120000", "133105", std::nullopt},  // month 13
      {"120000", "003105", std::nullopt},  // month 0
      {"120000", "04 105", std::nullopt},  // a digit lost
      {"240000", "031505", std::nullopt},  // hour 24
      {"125960", "031505", std::nullopt},  // second 60
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hhmmss) + " " + c.mmddyy);
    EXPECT_EQ(record_seconds(record_at(c.hhmmss, c.mmddyy)), c.seconds);
    const std::optional<RecordDate> date = record_date(record_at(c.hhmmss, c.mmddyy));
    if (c.seconds) {
      ASSERT_TRUE(date);
      EXPECT_EQ(date->month * 10000 + date->day * 100 + date->year % 100, std::stoi(c.mmddyy));
    }
  }
}

}  // namespace
