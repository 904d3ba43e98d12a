// The column layout of the GPS sentence's fields, the NMEA checksum, and the
// reading of one sentence into a position. Nothing from the receiver is
// trusted: every field is checked against its item, and a column is read only
// inside the 40 characters kept (past them it reads blank).
#include "serial/gpslayout.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "nmea/checksum.h"

namespace {

constexpr int MAX_WIDTH = 40;  // no item can usefully reach past the 40 columns
constexpr int MAX_ITEMS = 40;  // a 40-character layout holds fewer

struct Item {
  char kind;  // 'I', 'F', 'A' or 'X'
  int width;  // columns (for X: columns skipped)
  int decimals;
};

// Reads an unsigned count of 1 or 2 digits at s[i]; -1 when none is there.
int read_count(std::string_view s, std::size_t& i) {
  int v = -1;
  int digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    if (++digits > 2) return 100;  // out of range whatever follows
    v = (v < 0 ? 0 : v * 10) + (s[i] - '0');
    ++i;
  }
  return v;
}

// Parses LAYOUT into items; false when it is not a valid layout.
bool parse_layout(std::string_view layout, Item* items, int& count) {
  std::string s;  // upper case, blanks and NULs (a short text) dropped
  for (char c : layout)
    if (c != ' ' && c != '\0') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
  const std::string_view body(s.data() + 1, s.size() - 2);
  count = 0;
  std::size_t i = 0;
  for (;;) {
    if (count == MAX_ITEMS) return false;
    Item item{' ', 0, 0};
    const int n = read_count(body, i);  // the count in front of X
    if (i >= body.size()) return false;
    item.kind = body[i++];
    switch (item.kind) {
      case 'X':
        item.width = n < 0 ? 1 : n;
        break;
      case 'A':
        if (n >= 0) return false;
        item.width = read_count(body, i);
        if (item.width < 0) item.width = 1;
        break;
      case 'I':
        if (n >= 0) return false;
        item.width = read_count(body, i);
        break;
      case 'F':
        if (n >= 0) return false;
        item.width = read_count(body, i);
        if (i >= body.size() || body[i] != '.') return false;
        ++i;
        item.decimals = read_count(body, i);
        if (item.decimals < 0 || item.decimals > item.width) return false;
        break;
      default:
        return false;
    }
    if (item.width < 1 || item.width > MAX_WIDTH) return false;
    items[count++] = item;
    if (i == body.size()) return true;
    if (body[i] != ',') return false;
    ++i;
  }
}

// Column c (0-based) of the fields; past their end a blank.
char column(std::string_view fields, long c) {
  return (c >= 0 && c < static_cast<long>(fields.size()) && c < MAX_WIDTH) ? fields[c] : ' ';
}

// The number in a field as plain text: sign, digits, at most one point
// (none for an integer), blanks dropped. False when the field does not fit.
bool clean_number(std::string_view field, bool integer, std::string& out, bool& has_point) {
  out.clear();
  has_point = false;
  bool digits = false;
  for (char c : field) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && out.empty()) {
      out += c;
    } else if (c >= '0' && c <= '9') {
      out += c;
      digits = true;
    } else if (c == '.' && !integer && !has_point) {
      out += c;
      has_point = true;
    } else {
      return false;
    }
  }
  if (out.empty()) out = "0";  // an all-blank field reads 0
  return digits || out == "0";
}

bool has_sign(const std::string& number) { return number[0] == '+' || number[0] == '-'; }

bool read_integer(std::string_view field, int32_t& v, bool& sign) {
  std::string s;
  bool point;
  if (!clean_number(field, true, s, point)) return false;
  sign = sign || has_sign(s);
  errno = 0;
  const long long x = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || x < INT32_MIN || x > INT32_MAX) return false;
  v = static_cast<int32_t>(x);
  return true;
}

bool read_real(std::string_view field, int decimals, double& v, bool& sign) {
  std::string s;
  bool point;
  if (!clean_number(field, false, s, point)) return false;
  sign = sign || has_sign(s);
  if (!point && decimals > 0) {
    // Implied decimals: the last d digits. Put the point in as text, so the
    // value is rounded once, exactly as a written point would be.
    const std::size_t sign = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t d = static_cast<std::size_t>(decimals);
    std::string digits(s, sign);
    while (digits.size() <= d) digits = "0" + digits;
    s = std::string(s, 0, sign) + std::string(digits, 0, digits.size() - d) + "." +
        std::string(digits, digits.size() - d);
  }
  v = std::strtod(s.c_str(), nullptr);
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool read_gps_fields(std::string_view LAYOUT, std::string_view FIELDS, GpsFields& out) {
  Item items[MAX_ITEMS];
  int count = 0;
  if (!parse_layout(LAYOUT, items, count)) return false;

  static constexpr char WANTED[6] = {'I', 'F', 'A', 'I', 'F', 'A'};
  GpsFields v;
  int next = 0;  // the value the next data item reads
  long col = 0;
  for (int k = 0; k < count; ++k) {
    const Item& item = items[k];
    if (item.kind == 'X') {
      col += item.width;
      continue;
    }
    if (next == 6) continue;  // the six values are in; further items are not applied
    if (item.kind != WANTED[next]) return false;
    std::string field;
    for (int j = 0; j < item.width; ++j) field += column(FIELDS, col + j);
    col += item.width;
    bool ok = true;
    switch (next) {
      case 0: ok = read_integer(field, v.lat_degrees, v.signed_number); break;
      case 1: ok = read_real(field, item.decimals, v.lat_minutes, v.signed_number); break;
      case 2: v.ns = field.back(); break;
      case 3: ok = read_integer(field, v.long_degrees, v.signed_number); break;
      case 4: ok = read_real(field, item.decimals, v.long_minutes, v.signed_number); break;
      case 5: v.ew = field.back(); break;
    }
    if (!ok) return false;
    ++next;
  }
  if (next < 6) return false;  // a layout of fewer than six values gives no position
  out = v;
  return true;
}

bool gps_layout_valid(std::string_view LAYOUT) {
  GpsFields unused;
  return read_gps_fields(LAYOUT, "", unused);  // blank fields fit every valid layout
}

bool nmea_checksum_ok(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::size_t n = line.size();
  if (n < 4 || line[n - 3] != '*') return true;
  const int hi = hex_value(line[n - 2]), lo = hex_value(line[n - 1]);
  if (hi < 0 || lo < 0) return true;  // not a checksum
  return (line[0] == '$' || line[0] == '!') && nmea_xor(line.substr(1, n - 4)) == static_cast<unsigned>(hi * 16 + lo);
}

namespace {

// One coordinate from its degrees and minutes, or false when they cannot be
// one: minutes of 60 or more, or more degrees than the coordinate has.
bool coordinate(int32_t degrees, double minutes, int32_t max_degrees, double& out) {
  if (degrees < 0 || degrees > max_degrees || !(minutes >= 0.0 && minutes < 60.0)) return false;
  out = degrees + minutes / 60.0;
  return out <= max_degrees;
}

}  // namespace

bool receiver_marks_invalid(std::string_view line) {
  if (line.size() < 7) return false;
  const std::string_view type = line.substr(3, 3);
  std::size_t index;  // of the validity field, counting the fields after the header from 1
  if (type == "GGA") {
    index = 6;
  } else if (type == "RMC") {
    index = 2;
  } else if (type == "GLL") {
    index = 6;
  } else {
    return false;
  }
  const std::size_t star = line.find('*');
  if (star != std::string_view::npos) line = line.substr(0, star);
  std::size_t start = 7;  // just after the header's comma
  for (std::size_t k = 1; k < index; ++k) {
    start = line.find(',', start);
    if (start == std::string_view::npos) return false;
    ++start;
  }
  std::string_view field = line.substr(std::min(start, line.size()));
  field = field.substr(0, field.find(','));
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  if (field.empty()) return false;
  if (type == "GGA") return field.find_first_not_of('0') == std::string_view::npos;
  return field == "V";
}

GpsLineResult read_gps_line(std::string_view line, const Text<3>& SENTID, const Text<40>& LAYOUT) {
  GpsLineResult r;
  // Characters 4 to 6 are the sentence type ($GPGGA -> GGA), blank past the line's end.
  for (std::size_t i = 3; i < 6; ++i)
    if ((i < line.size() ? line[i] : ' ') != SENTID.raw()[i - 3]) return r;
  r.accepted_type = true;
  // The fields: characters 8 to 47, blank-padded.
  r.fields.set(line.size() > 7 ? line.substr(7, 40) : std::string_view());
  r.checksum_ok = nmea_checksum_ok(line);
  if (!r.checksum_ok) {  // a garbled sentence must not move the ship
    r.refusal = GpsRefusal::checksum;
    return r;
  }
  // Read before the layout is applied: a receiver without a fix sends empty
  // fields that often do not fit it.
  r.marked_invalid = receiver_marks_invalid(line);
  GpsFields f;
  if (!read_gps_fields(LAYOUT.raw(), r.fields.raw(), f)) {
    r.read_failed = true;
    r.refusal = GpsRefusal::layout;
    return r;
  }
  if (r.marked_invalid) {
    r.refusal = GpsRefusal::receiver;
    return r;
  }
  if ((f.ns != 'N' && f.ns != 'S') || (f.ew != 'E' && f.ew != 'W')) {
    r.refusal = GpsRefusal::hemisphere;
    return r;
  }
  double lat = 0, lon = 0;
  if (f.signed_number || !coordinate(f.lat_degrees, f.lat_minutes, 90, lat) ||
      !coordinate(f.long_degrees, f.long_minutes, 180, lon)) {
    r.refusal = GpsRefusal::out_of_range;
    return r;
  }
  r.lat = f.ns == 'S' ? -lat : lat;
  r.lon = f.ew == 'W' ? -lon : lon;
  r.has_position = true;
  return r;
}
