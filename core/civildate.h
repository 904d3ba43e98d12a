// Civil-date arithmetic: the days of the proleptic Gregorian calendar counted
// from 1970-01-01, as the record files, the GPS reader and the offline tools
// reckon time. Pure and header-only, so every floor that may include core/
// uses it without linking anything.
#pragma once

// Days from 1970-01-01 to year y, month m (1-12), day d. A day past the end of
// its month counts on into the next month; callers check dates they read.
inline constexpr long long days_from_civil(long long y, long m, long d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

static_assert(days_from_civil(1970, 1, 1) == 0);
static_assert(days_from_civil(2000, 3, 1) == 11017);
