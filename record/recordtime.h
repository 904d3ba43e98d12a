// The date and time stamped on the output files and their records.
#pragma once

#include <cstdint>

// Refreshes IHR, IMIN, ISEC and I100 from the clock and gives the calendar
// date of the same moment in the caller's own values (the shared IYEAR,
// IMONTH and IDAY are left alone). The calendar is read again after the
// clock: should midnight fall between the two reads, the clock is read once
// more, so that a record written at midnight never carries the new day's
// time with the old day's date.
void read_record_moment(int16_t& year, int16_t& month, int16_t& day);
