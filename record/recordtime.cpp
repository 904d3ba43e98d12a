/*
 * Reads the clock between two calendar reads and, when the dates differ, keeps the later date with
 * a fresh time.
 */
#include "record/recordtime.h"

#include "core/state.h"
#include "platform/clock.h"

void read_record_moment(int16_t& year, int16_t& month, int16_t& day) {
  READ_DATE(year, month, day);
  READ_CLOCK(IHR, IMIN, ISEC, I100);
  int16_t y = 0, m = 0, d = 0;
  READ_DATE(y, m, d);
  if (y != year || m != month || d != day) {
    year = y;
    month = m;
    day = d;
    READ_CLOCK(IHR, IMIN, ISEC, I100);
  }
}
