// The whale fix file: composing, reading back and appending its records. The
// column layout is in record/fixfile.h.
#include "record/fixfile.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include "core/numfmt.h"
#include "core/state.h"
#include "platform/stop.h"
#include "record/appendline.h"
#include "record/dataout.h"
#include "record/recordtime.h"

namespace {

// A field of the record: its columns (from 1) and what they must hold, for
// the messages of the reader.
struct Field {
  std::size_t first, last;
  const char* what;
};
constexpr Field NUMBER{1, 4, "A FIX NUMBER"};
constexpr Field HOUR{8, 9, "AN HOUR (0-23)"}, MINUTE{10, 11, "A MINUTE (0-59)"}, SECOND{12, 13, "A SECOND (0-59)"};
constexpr Field MONTH{15, 16, "A MONTH (1-12)"}, DAY{17, 18, "A DAY (1-31)"}, YEAR{19, 20, "A YEAR (00-99)"};
constexpr Field SHIP_LAT{21, 29, "A LATITUDE"}, SHIP_LON{30, 39, "A LONGITUDE"};
constexpr Field LAT{40, 48, "A LATITUDE"}, LON{49, 58, "A LONGITUDE"};
constexpr Field RANGE{59, 65, "A RANGE"}, BEARING{66, 70, "A BEARING (0-360)"}, USED{71, 74, "A NUMBER OF BEARINGS"};
constexpr Field RMS{75, 80, "AN RMS RESIDUAL"}, MAJOR{81, 87, "A SEMI-AXIS"}, MINOR{88, 94, "A SEMI-AXIS"};
constexpr Field ORIENT{95, 99, "A DIRECTION (0-180)"}, VERDICT{101, 110, "A VERDICT"};
constexpr Field MIRROR_LAT{111, 119, "A LATITUDE OR BLANKS"}, MIRROR_LON{120, 129, "A LONGITUDE OR BLANKS"};
constexpr Field MIRROR_RMS{130, 135, "AN RMS RESIDUAL OR BLANKS"};
constexpr std::size_t FIX_RECORD_COLUMNS_BEFORE_DEPTH = 135;
constexpr Field DEPTH{137, 141, "A DEPTH IN METRES"}, DEPTH_LO{143, 147, "A DEPTH IN METRES"};
constexpr Field DEPTH_HI{149, 153, "A DEPTH IN METRES"}, POOR{155, 158, "POOR OR BLANKS"};
constexpr std::size_t FIX_RECORD_COLUMNS = 158;
constexpr Field ZONE_RADIUS{66, 71, "A RADIUS IN METRES"}, ZONE_SIDE{73, 78, "FIX OR MIRROR"};
constexpr std::size_t ALARM_RECORD_COLUMNS = 78;

const char* const VERDICTS[] = {"RESOLVED", "AMBIGUOUS", "OTHER_SIDE"};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The line's columns of a field; columns past the end read as blanks.
std::string_view columns(std::string_view line, const Field& f) {
  if (line.size() < f.first) return {};
  return line.substr(f.first - 1, f.last - f.first + 1);
}

bool blank(std::string_view line, const Field& f) { return trimmed(columns(line, f)).empty(); }

// A finite decimal number within [low, high] filling the field (blanks
// around it), or nothing.
std::optional<double> decimal(std::string_view line, const Field& f, double low, double high) {
  std::string_view s = trimmed(columns(line, f));
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < low || v > high) return std::nullopt;
  return v;
}

std::optional<long> whole(std::string_view line, const Field& f, long low, long high) {
  std::string_view s = trimmed(columns(line, f));
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return std::nullopt;
  return v;
}

std::string complaint(std::string_view line, const Field& f) {
  return "COLUMNS " + std::to_string(f.first) + "-" + std::to_string(f.last) + " ARE NOT " + f.what + ": \"" +
         std::string(columns(line, f)) + "\"";
}

// Reads a field into `out`, or leaves the complaint in `error` (the first one
// found is kept).
template <class T, class V>
void take(std::optional<V> value, T& out, std::string_view line, const Field& f, std::string& error) {
  if (value) {
    out = static_cast<T>(*value);
  } else if (error.empty()) {
    error = complaint(line, f);
  }
}

}  // namespace

std::string fix_record_line(const FixRecord& r) {
  std::string line = int_field(r.number, 4);
  line += ' ';
  line += r.code;
  line += ' ';
  line += two_digits(r.hour) + two_digits(r.minute) + two_digits(r.second);
  line += ' ';
  line += two_digits(r.month) + two_digits(r.day) + two_digits(r.year);
  line += fixed_field(r.ship_lat, 9, 4) + fixed_field(r.ship_lon, 10, 4);
  if (r.code == ALARM_CODE) {
    line += fixed_field(r.lat, 9, 4) + fixed_field(r.lon, 10, 4) + fixed_field(r.range, 7, 3);
    line += int_field(r.zone_m, 6) + (r.by_mirror ? " MIRROR" : " FIX");
    return line;
  }
  if (r.code != FIX_CODE) return line;
  line += fixed_field(r.lat, 9, 4) + fixed_field(r.lon, 10, 4);
  line += fixed_field(r.range, 7, 2) + fixed_field(r.bearing, 5, 0) + int_field(r.n, 4);
  line += fixed_field(r.rms, 6, 2) + fixed_field(r.major, 7, 3) + fixed_field(r.minor, 7, 3);
  line += fixed_field(r.orient, 5, 0);
  std::string verdict = r.verdict.substr(0, 10);
  verdict.resize(10, ' ');
  line += ' ' + verdict;
  if (r.mirror) {
    line += fixed_field(r.mirror_lat, 9, 4) + fixed_field(r.mirror_lon, 10, 4) + fixed_field(r.mirror_rms, 6, 2);
  }
  if (r.has_depth) {
    line.resize(FIX_RECORD_COLUMNS_BEFORE_DEPTH, ' ');
    line += ' ' + fixed_field(r.depth, 5, 0) + ' ' + fixed_field(r.depth_lo, 5, 0) + ' ' + fixed_field(r.depth_hi, 5, 0);
    line += r.poor ? " POOR" : "";
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

FixRecordReading read_fix_record(std::string_view line) {
  FixRecordReading out;
  std::string& error = out.error;
  FixRecord r;
  if (line.size() < 6 || line[4] != ' ') {
    error = "NOT A FIX FILE RECORD (TOO SHORT, OR NO CODE IN COLUMN 6)";
    return out;
  }
  r.code = line[5];
  take(whole(line, NUMBER, 0, 9999), r.number, line, NUMBER, error);
  take(whole(line, HOUR, 0, 23), r.hour, line, HOUR, error);
  take(whole(line, MINUTE, 0, 59), r.minute, line, MINUTE, error);
  take(whole(line, SECOND, 0, 59), r.second, line, SECOND, error);
  take(whole(line, MONTH, 1, 12), r.month, line, MONTH, error);
  take(whole(line, DAY, 1, 31), r.day, line, DAY, error);
  take(whole(line, YEAR, 0, 99), r.year, line, YEAR, error);
  take(decimal(line, SHIP_LAT, -90, 90), r.ship_lat, line, SHIP_LAT, error);
  take(decimal(line, SHIP_LON, -180, 180), r.ship_lon, line, SHIP_LON, error);
  // A fix and an alarm both hold a position and its range after column 39.
  if (r.code == ALARM_CODE || r.code == FIX_CODE) {
    take(decimal(line, LAT, -90, 90), r.lat, line, LAT, error);
    take(decimal(line, LON, -180, 180), r.lon, line, LON, error);
    take(decimal(line, RANGE, 0, 1e7), r.range, line, RANGE, error);
  }
  if (r.code == ALARM_CODE) {
    take(whole(line, ZONE_RADIUS, 0, 999999), r.zone_m, line, ZONE_RADIUS, error);
    const std::string_view side = trimmed(columns(line, ZONE_SIDE));
    if (side == "MIRROR" || side == "FIX") {
      r.by_mirror = side == "MIRROR";
    } else if (error.empty()) {
      error = complaint(line, ZONE_SIDE);
    }
    if (error.empty() && !trimmed(line.substr(std::min(line.size(), ALARM_RECORD_COLUMNS))).empty())
      error = "TEXT AFTER COLUMN 78";
  }
  if (r.code == FIX_CODE) {
    take(decimal(line, BEARING, 0, 360), r.bearing, line, BEARING, error);
    take(whole(line, USED, 0, 9999), r.n, line, USED, error);
    take(decimal(line, RMS, 0, 1e6), r.rms, line, RMS, error);
    take(decimal(line, MAJOR, 0, 1e7), r.major, line, MAJOR, error);
    take(decimal(line, MINOR, 0, 1e7), r.minor, line, MINOR, error);
    take(decimal(line, ORIENT, 0, 180), r.orient, line, ORIENT, error);
    std::string_view verdict = trimmed(columns(line, VERDICT));
    for (const char* v : VERDICTS)
      if (verdict == v) r.verdict = v;
    if (r.verdict.empty() && error.empty()) error = complaint(line, VERDICT);
    r.mirror = !(blank(line, MIRROR_LAT) && blank(line, MIRROR_LON) && blank(line, MIRROR_RMS));
    if (r.mirror) {
      take(decimal(line, MIRROR_LAT, -90, 90), r.mirror_lat, line, MIRROR_LAT, error);
      take(decimal(line, MIRROR_LON, -180, 180), r.mirror_lon, line, MIRROR_LON, error);
      take(decimal(line, MIRROR_RMS, 0, 1e6), r.mirror_rms, line, MIRROR_RMS, error);
    }
    r.has_depth = !trimmed(line.substr(std::min(line.size(), FIX_RECORD_COLUMNS_BEFORE_DEPTH))).empty();
    if (r.has_depth) {
      take(decimal(line, DEPTH, 0, 99999), r.depth, line, DEPTH, error);
      take(decimal(line, DEPTH_LO, 0, 99999), r.depth_lo, line, DEPTH_LO, error);
      take(decimal(line, DEPTH_HI, 0, 99999), r.depth_hi, line, DEPTH_HI, error);
      const std::string_view poor = trimmed(columns(line, POOR));
      r.poor = poor == "POOR";
      if (!r.poor && !poor.empty() && error.empty()) error = complaint(line, POOR);
    }
    if (error.empty() && trimmed(line.substr(std::min(line.size(), FIX_RECORD_COLUMNS))).size() > 0)
      error = "TEXT AFTER COLUMN 158";
  }
  if (error.empty()) out.record = r;
  return out;
}

std::string fix_file_for(std::string_view track_file) {
  const std::size_t slash = track_file.rfind('/');
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  if (track_file.substr(base, 4) != "VELT") return {};
  return std::string(track_file.substr(0, base)) + "FIX_" + std::string(track_file.substr(base + 4));
}

void RECORD_WHALE_FIX(FixRecord& record) {
  if (!RECORDS_KEPT()) return;
  int16_t year = 0, month = 0, day = 0;
  read_record_moment(year, month, day);
  record.hour = IHR;
  record.minute = IMIN;
  record.second = ISEC;
  record.month = month;
  record.day = day;
  record.year = (year - 1900) % 100;
  record.ship_lat = CURLAT;
  record.ship_lon = CURLONG;

  const std::string name(FIXFILE.trimmed());
  const std::string why = [&] {
    // The window layer takes this lock before it ends the program, so a fix
    // is never left half written.
    std::lock_guard<std::mutex> lock(record_write_mutex());
    return append_line_durably(name, fix_record_line(record) + '\n');
  }();
  if (!why.empty()) stop_program("  ERROR:  UNABLE TO WRITE RECORD TO OUTPUT FILE " + name + " (" + why + ")");
}
