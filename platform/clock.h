// Clock and calendar: the machine's local time. Packed times count seconds
// on one continuous scale (calendar arithmetic on the local fields), so the
// difference of two packed times is the elapsed seconds, across midnight and
// month ends alike.
#pragma once

#include <cstdint>
#include <optional>

void READ_CLOCK(int16_t& hour, int16_t& minute, int16_t& second, int16_t& hundredths);
void READ_DATE(int16_t& year, int16_t& month, int16_t& day);
int32_t PACK_TIME(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second);

// The computer's clock as seconds since 1970-01-01 00:00 UTC, with fractions
// (while another time source is set, its time taken as local time).
double computer_utc_seconds();

// A moment of local time, as the clock reads it.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Where the clock reads the time: the machine's clock, unless another source
// is set (nullptr sets the machine's back). Tests set a fixed time through
// clock_test.h.
using TimeSource = LocalTime (*)();
void set_time_source(TimeSource source);
