// The clock as one packed local time, for ageing what the operator sees by
// the time elapsed since it happened.
#pragma once

#include <cstdint>

// The packed local time (seconds, as ITNOW) of this moment. The shared clock
// fields are left alone. Should midnight fall between reading the calendar
// and the clock, both are read again, so the time never carries the wrong day.
int32_t packed_clock_now();

// Age in minutes at the packed time NOW of something that happened at THEN:
// the whole minutes the clock has turned since, so a bearing taken at
// 10:00:59 is a minute old at 10:01:00, as the operator reads the clock.
// Packed times run on across midnight and over days, so a line from
// yesterday stays gone. A clock set back (an hour at the end of summer time)
// can put THEN after NOW: it then counts as just happened (0), never younger
// than new and never gone, and ages again once the clock passes its time.
double minutes_elapsed(int32_t THEN, int32_t NOW);
