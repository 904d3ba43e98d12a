#include "core/numfmt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string fit(const std::string& digits, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string int_field(long long value, int width) {
  return fit(std::to_string(value), width);
}

std::string fixed_field(double value, int width, int decimals) {
  if (width <= 0) return {};
  if (!std::isfinite(value)) return std::string(width, '*');
  if (decimals < 0) decimals = 0;
  char buf[512];
  // Values too large for the buffer could never fit any field we write.
  if (std::fabs(value) >= 1e300) return std::string(width, '*');
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (decimals == 0) s += '.';
  if (static_cast<int>(s.size()) > width) {
    // Drop the optional zero before the point: "0.500" -> ".500".
    if (s.rfind("0.", 0) == 0)
      s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
      s.erase(1, 1);
  }
  return fit(s, width);
}

std::string two_digits(int value) {
  std::string s = int_field(value, 2);
  if (!s.empty() && s[0] == ' ') s[0] = '0';
  return s;
}

std::string position_text(double degrees, char positive, char negative) {
  double magnitude = std::fabs(degrees);
  double whole = std::trunc(magnitude);
  std::string text = (std::isfinite(whole) && whole < 1e6)
                         ? int_field(static_cast<long long>(whole), 5)
                         : std::string(5, '*');
  text += ':';
  text += fixed_field((magnitude - whole) * 60.0, 5, 2);
  text += degrees > 0 ? positive : negative;
  return text;
}

std::string labelled_field(const std::string& label, double value, int width, int decimals) {
  const std::string field = fixed_field(value, width, decimals);
  return label + " " + field.substr(std::min(field.find_first_not_of(' '), field.size()));
}
