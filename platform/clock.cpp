#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

std::atomic<TimeSource> time_source{nullptr};

LocalTime now() {
  if (TimeSource source = time_source.load()) return source();
  auto t = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  auto centis = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000 / 10;
  std::tm local{};
  localtime_r(&secs, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(centis)};
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar
// (the standard library's calendar: the clock sits below the system's own
// date arithmetic in core/).
long long days_from_civil(int y, int m, int d) {
  using namespace std::chrono;
  return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
      .time_since_epoch()
      .count();
}

}  // namespace

void set_time_source(TimeSource source) { time_source = source; }

double computer_utc_seconds() {
  if (TimeSource source = time_source.load()) {
    const LocalTime t = source();
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local)) + t.hundredths / 100.0;
  }
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void READ_CLOCK(int16_t& hour, int16_t& minute, int16_t& second, int16_t& hundredths) {
  LocalTime t = now();
  hour = static_cast<int16_t>(t.hour);
  minute = static_cast<int16_t>(t.minute);
  second = static_cast<int16_t>(t.second > 59 ? 59 : t.second);  // a leap second reads as :59
  hundredths = static_cast<int16_t>(t.hundredths);
}

void READ_DATE(int16_t& year, int16_t& month, int16_t& day) {
  LocalTime t = now();
  year = static_cast<int16_t>(t.year);
  month = static_cast<int16_t>(t.month);
  day = static_cast<int16_t>(t.day);
}

int32_t PACK_TIME(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second) {
  // Seconds since 2000-01-01 00:00 of the local calendar: 32 bits last from
  // 1932 to 2068, and the scale stays continuous (no daylight-saving jumps)
  // because it counts calendar fields, not zone offsets.
  long long days = days_from_civil(year, month, day) - days_from_civil(2000, 1, 1);
  long long s = days * 86400LL + hour * 3600LL + minute * 60LL + second;
  return static_cast<int32_t>(s);
}
