/*
 * Builds one NMEA 0183 TLL sentence from a whale fix. The fields are joined into a body that
 * leaves out the leading "$", because the checksum covers exactly that body; "$", checksum and CR
 * LF go on last. Angles and time are first rounded to whole counts of their smallest unit and then
 * split by integer division, so minutes and seconds never print as 60.
 */
#include "bridge/tll.h"

#include <cmath>
#include <cstdio>

#include "nmea/checksum.h"

namespace {

// Degrees and minutes as NMEA writes them: "ddmm.mmmm" (latitude, 2 degree
// digits) or "dddmm.mmmm", and the hemisphere letter.
std::string degrees_minutes(double value, int degree_digits, char positive, char negative, char& hemisphere) {
  // Zero takes the positive letter; the sign lives only in this letter, as the digits come from
  // the absolute value.
  hemisphere = value < 0 ? negative : positive;
  // Whole ten-thousandths of a minute, so a minute of 59.99996 carries into
  // the degrees instead of reading 60.0000.
  long long units = std::llround(std::fabs(value) * 60.0 * 10000.0);
  long long degrees = units / (60 * 10000);
  // For 57.5020567 degrees, units is 34501234: 57 degrees and 301234 left over, which prints as
  // 5730.1234.
  long long minute_units = units % (60 * 10000);
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%04lld", degree_digits, degrees, minute_units / 10000,
                minute_units % 10000);
  return text;
}

}  // namespace

int tll_target_number(int fix_number) { return (fix_number - 1) % 49 + 1; }

int tll_mirror_target_number(int fix_number) { return tll_target_number(fix_number) + 50; }

std::string nmea_checksum(std::string_view body) {
  // Room for the star, two hex digits and the terminating null.
  char text[4];
  std::snprintf(text, sizeof text, "*%02X", nmea_xor(body));
  return text;
}

std::string TLL_SENTENCE(std::string_view talker, int fix_number, double latitude, double longitude,
                         double utc_seconds_of_day, char status, bool mirror) {
  char ns = 'N', ew = 'E';
  std::string lat = degrees_minutes(latitude, 2, 'N', 'S', ns);
  std::string lon = degrees_minutes(longitude, 3, 'E', 'W', ew);
  // The modulo comes after the rounding, so 86399.996 seconds becomes 000000.00 rather than
  // 240000.00.
  long long hundredths = std::llround(utc_seconds_of_day * 100.0) % (24LL * 3600 * 100);
  char time[16];
  std::snprintf(time, sizeof time, "%02lld%02lld%02lld.%02lld", hundredths / 360000, hundredths / 6000 % 60,
                hundredths / 100 % 60, hundredths % 100);
  char number[4];
  std::snprintf(number, sizeof number, "%02d",
                mirror ? tll_mirror_target_number(fix_number) : tll_target_number(fix_number));
  const std::string name = "WHALE " + std::to_string(fix_number) + (mirror ? " MIRROR" : "");
  std::string body = std::string(talker) + "TLL," + number + "," + lat + "," + ns + "," + lon + "," + ew + "," +
                     name + "," + time + "," + status + ",";
  return "$" + body + nmea_checksum(body) + "\r\n";
}
