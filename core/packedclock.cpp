/*
 * Packs the local date and time into seconds, and counts minute boundaries between two such
 * values.
 */
#include "core/packedclock.h"

#include <cmath>

#include "platform/clock.h"

int32_t packed_clock_now() {
  int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
  int16_t y = 0, m = 0, d = 0;
  READ_DATE(year, month, day);
  READ_CLOCK(hour, minute, second, hundredths);
  READ_DATE(y, m, d);
  if (y != year || m != month || d != day) {
    // The first clock reading may predate midnight, so it goes too.
    year = y, month = m, day = d;
    READ_CLOCK(hour, minute, second, hundredths);
  }
  return PACK_TIME(year, month, day, hour, minute, second);
}

double minutes_elapsed(int32_t THEN, int32_t NOW) {
  // Floored separately: 119 to 120 gives 1, 60 to 119 gives 0.
  const double minutes = std::floor(NOW / 60.0) - std::floor(THEN / 60.0);
  return minutes < 0.0 ? 0.0 : minutes;
}
