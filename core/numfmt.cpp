/*
 * Writes numbers into fixed-width columns and reads such columns back. The field writers pad on
 * the left through fit and show asterisks when a number is too wide, so a column never shifts its
 * neighbours. Both readers share read_number, which checks the column's shape before converting
 * it, so a damaged column is not taken for a number.
 */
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
  // Below 1e300 there are at most 300 digits before the point, which leaves room for the sign, the
  // point and some 200 decimals.
  char buf[512];
  // Values too large for the buffer could never fit any field we write.
  if (std::fabs(value) >= 1e300) return std::string(width, '*');
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // The point stays even without decimals: 7 in width 4 gives "  7.".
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
  // 7 becomes "07"; a value of three or more characters is already "**".
  if (!s.empty() && s[0] == ' ') s[0] = '0';
  return s;
}

// Degrees take five columns and minutes five: -4.5 gives "    4:30.00" and the negative letter.
// Zero takes the negative letter too.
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

namespace {

NumberField read_number(std::string_view s, int decimals) {
  NumberField f;
  if (s.find_first_not_of(' ') == std::string_view::npos) {
    f.kind = NumberField::BLANK;
    return f;
  }
  std::size_t i = s.find_first_not_of(' ');
  if (s.find_first_not_of('*', i) == std::string_view::npos) {
    f.kind = NumberField::TOO_WIDE;
    return f;
  }
  const std::size_t start = i;
  if (s[i] == '-') ++i;
  const std::size_t digits_from = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  const std::size_t whole_digits = i - digits_from;
  if (decimals >= 0) {
    // The writer drops the zero before the point only when there is no room.
    if (i >= s.size() || s[i] != '.' || (whole_digits == 0 && start > 0)) return f;
    ++i;
    const std::size_t point = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // With decimals 0 the point is still required, as fixed_field writes it: "7." is a value, "7"
    // is not.
    if (i - point != static_cast<std::size_t>(decimals)) return f;
  } else if (whole_digits == 0) {
    return f;
  }
  if (i != s.size()) return f;
  f.kind = NumberField::VALUE;
  f.value = std::strtod(std::string(s.substr(start)).c_str(), nullptr);
  return f;
}

}  // namespace

NumberField read_fixed_field(std::string_view columns, int decimals) {
  // A negative count would select the integer shape in read_number, so it is raised to 0.
  return read_number(columns, decimals < 0 ? 0 : decimals);
}

NumberField read_int_field(std::string_view columns) { return read_number(columns, -1); }

std::string visible_text(std::string_view text) {
  std::string out;
  // Taken as unsigned so that byte 0xE9 prints as \xE9 and is not sign-extended.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string bare_field(double value, int width, int decimals) {
  const std::string field = fixed_field(value, width, decimals);
  // For a width of 0 the field is empty and the search finds nothing; min then keeps substr within
  // range, so the result is empty instead of an exception.
  return field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

std::string labelled_field(const std::string& label, double value, int width, int decimals) {
  return label + " " + bare_field(value, width, decimals);
}
