/*
 * Turns free-form text into typed variables by moving one position through lines pulled on demand.
 * Both read_free forms end in a Reader, whose loop finds where each value starts; read_value then
 * cuts the token and picks a parser by the target's type. Targets are written as they are met, so
 * those before a bad value keep what was read. The position lives in the Reader for one call, so
 * the unread rest of a line is lost to the next call.
 */
#include "core/freeform.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

// The whole token must be digits after an optional sign: "-12" is read, "12.5" and a lone "-" are
// refused, and out is then left alone.
bool parse_integer(std::string_view s, long long lo, long long hi, long long& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // The bound is hi + 1 because the sign is applied later: for int16_t, 32768 must pass here so
    // that -32768 can be read, while +32768 fails the range check below.
    if (v > hi + 1) return false;  // stops the growth long before overflow
  }
  v = negative ? -v : v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// sign? digits [. digits] [(E|D) sign? digits], at least one mantissa digit.
bool parse_real(std::string_view s, double& out) {
  // A copy is built because strtod needs a terminated string and does not take D as an exponent
  // letter: "1.5D2" becomes "1.5E2", which is 150.
  std::string norm;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
  int mantissa_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') norm += s[i++], ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    norm += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') norm += s[i++], ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    norm += 'E';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    int exponent_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') norm += s[i++], ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (i != s.size()) return false;
  errno = 0;
  double v = std::strtod(norm.c_str(), nullptr);
  // ERANGE can also report underflow; that tiny or zero result is accepted, and only a huge one is
  // refused.
  if (errno == ERANGE && (v > 1.0 || v < -1.0)) return false;  // overflow
  out = v;
  return true;
}

// Just the first letter after the optional point decides, so "T", ".TRUE." and "test" are all
// true.
bool parse_truth(std::string_view s, bool& out) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '.') ++i;
  if (i == s.size()) return false;
  char c = s[i];
  if (c == 'T' || c == 't') out = true;
  else if (c == 'F' || c == 'f') out = false;
  else return false;
  return true;
}

void store_text(std::string_view s, FreeText t) {
  for (std::size_t i = 0; i < t.length; ++i) t.data[i] = i < s.size() ? s[i] : ' ';
}

class Reader {
 public:
  explicit Reader(const LineSource& next) : next_(next) {}

  FreeResult read(std::initializer_list<FreeTarget> targets) {
    for (const FreeTarget& target : targets) {
      // Find the start of the next value, or an empty value, or the end.
      for (;;) {
        while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
        if (pos_ >= line_.size()) {
          if (!next_(line_)) return FreeResult::end_of_input;
          pos_ = 0;
          separator_pending_ = false;  // the end of a line separates values
          continue;
        }
        char c = line_[pos_];
        if (c == '/') return FreeResult::ok;
        if (c == ',') {
          ++pos_;
          // In "5,,7" the first comma only closes the 5; the second finds no separator pending and
          // leaves the second target unchanged, and 7 goes to the third.
          if (separator_pending_) {  // the comma after the previous value
            separator_pending_ = false;
            continue;
          }
          goto next_target;  // an empty value: the variable stays as it was
        }
        break;
      }
      if (!read_value(target)) return FreeResult::bad_value;
      separator_pending_ = true;
    next_target:;
    }
    return FreeResult::ok;
  }

 private:
  bool read_value(const FreeTarget& target) {
    char c = line_[pos_];
    // Inside quotes, blanks, commas and slashes belong to the text. Without a closing quote the
    // text runs to the end of the line, never into the next one.
    if (std::holds_alternative<FreeText>(target) && (c == '\'' || c == '"')) {
      std::string value;
      ++pos_;
      while (pos_ < line_.size()) {
        if (line_[pos_] == c) {
          if (pos_ + 1 < line_.size() && line_[pos_ + 1] == c) {  // doubled quote
            value += c;
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        value += line_[pos_++];
      }
      store_text(value, std::get<FreeText>(target));
      return true;
    }
    // The token has at least one character, since the caller stops only on one that is not a
    // blank, comma or slash.
    std::size_t start = pos_;
    while (pos_ < line_.size() && !ends_value(line_[pos_])) ++pos_;
    std::string_view token(line_.data() + start, pos_ - start);
    long long integer = 0;
    if (auto p = std::get_if<int32_t*>(&target)) {
      if (!parse_integer(token, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), integer))
        return false;
      **p = static_cast<int32_t>(integer);
    } else if (auto p = std::get_if<int16_t*>(&target)) {
      if (!parse_integer(token, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), integer))
        return false;
      **p = static_cast<int16_t>(integer);
    } else if (auto p = std::get_if<double*>(&target)) {
      double v = 0;
      if (!parse_real(token, v)) return false;
      **p = v;
    } else if (auto p = std::get_if<bool*>(&target)) {
      bool v = false;
      if (!parse_truth(token, v)) return false;
      **p = v;
    } else {
      store_text(token, std::get<FreeText>(target));
    }
    return true;
  }

  // Held by reference, so the source must outlive the Reader, as it does within read_free.
  const LineSource& next_;
  std::string line_;
  std::size_t pos_ = 0;
  bool separator_pending_ = false;
};

}  // namespace

FreeResult read_free(const LineSource& next_line, std::initializer_list<FreeTarget> targets) {
  Reader reader(next_line);
  return reader.read(targets);
}

FreeResult read_free(std::string_view line, std::initializer_list<FreeTarget> targets) {
  bool given = false;
  // Hands the line out once and then reports the end, so a line with too few values and no slash
  // gives end_of_input.
  LineSource once = [&](std::string& out) {
    if (given) return false;
    given = true;
    out.assign(line);
    return true;
  };
  return read_free(once, targets);
}

void read_whole_line(std::string_view line, FreeText target) { store_text(line, target); }
