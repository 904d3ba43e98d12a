// The clock as one packed local time, for ageing what the operator sees by
// the time elapsed since it happened.
#pragma once

#include <cstdint>

// The packed local time (seconds, as ITNOW) of this moment. The shared clock
// fields are left alone. Should midnight fall between reading the calendar
// and the clock, both are read again, so the time never carries the wrong day.
int32_t packed_clock_now();
