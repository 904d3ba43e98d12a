// The whale fix file's records composed and read back (pure: the live
// program and the offline tools share it). The column layout is in
// record/fixfile.h; appending a record is in record/fixappend.cpp.
#include "record/fixfile.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/numfmt.h"

namespace {

// A field of the record: its columns (from 1), what they must hold (for the
// messages of the reader), its decimals as the writer puts them (NONE for a
// whole number), and whether the writer may have had to fill it with
// asterisks: a value too wide for its columns, read back as no value.
constexpr int NONE = -1;
struct Field {
  std::size_t first, last;
  const char* what;
  int decimals = NONE;
  bool may_overflow = false;
};
constexpr Field NUMBER{1, 4, "A FIX NUMBER"};
constexpr Field HOUR{8, 9, "AN HOUR (0-23)"}, MINUTE{10, 11, "A MINUTE (0-59)"}, SECOND{12, 13, "A SECOND (0-59)"};
constexpr Field MONTH{15, 16, "A MONTH (1-12)"}, DAY{17, 18, "A DAY (1-31)"}, YEAR{19, 20, "A YEAR (00-99)"};
constexpr Field SHIP_LAT{21, 29, "A LATITUDE", 4}, SHIP_LON{30, 39, "A LONGITUDE", 4};
constexpr Field LAT{40, 48, "A LATITUDE", 4}, LON{49, 58, "A LONGITUDE", 4};
constexpr Field RANGE{59, 65, "A RANGE", 2, true}, BEARING{66, 70, "A BEARING (0-360)", 0};
constexpr Field USED{71, 74, "A NUMBER OF BEARINGS", NONE, true};
constexpr Field RMS{75, 80, "AN RMS RESIDUAL", 2, true}, MAJOR{81, 87, "A SEMI-AXIS", 3, true};
constexpr Field MINOR{88, 94, "A SEMI-AXIS", 3, true};
constexpr Field ORIENT{95, 99, "A DIRECTION (0-180)", 0}, VERDICT{101, 110, "A VERDICT"};
constexpr Field MIRROR_LAT{111, 119, "A LATITUDE OR BLANKS", 4}, MIRROR_LON{120, 129, "A LONGITUDE OR BLANKS", 4};
constexpr Field MIRROR_RMS{130, 135, "AN RMS RESIDUAL OR BLANKS", 2, true};
constexpr std::size_t FIX_RECORD_COLUMNS_BEFORE_DEPTH = 135;
constexpr Field DEPTH{136, 141, "A DEPTH IN METRES", 0, true}, DEPTH_LO{142, 147, "A DEPTH IN METRES", 0, true};
constexpr Field DEPTH_HI{148, 153, "A DEPTH IN METRES", 0, true}, POOR{155, 158, "POOR OR BLANKS"};
constexpr std::size_t FIX_RECORD_COLUMNS = 158;
constexpr Field ZONE_RANGE{59, 65, "A RANGE", 3, true};
constexpr Field ZONE_RADIUS{66, 71, "A RADIUS IN METRES", NONE, true}, ZONE_SIDE{73, 78, "FIX OR MIRROR"};
constexpr std::size_t ALARM_RECORD_COLUMNS = 78;
constexpr Field OTHER{40, 44, "A NUMBER"};  // C: the whale fix; M: the candidate
constexpr std::size_t MEMBERS_FIRST_COLUMN = 160;

const char* const VERDICTS[] = {"RESOLVED", "AMBIGUOUS", "OTHER_SIDE"};

constexpr Field HEALTH_LEVEL{41, 45, "GREEN, AMBER OR RED"}, HEALTH_TEXT{47, 120, "THE LINE TOLD"};
const char* const HEALTH_LEVELS[] = {"GREEN", "AMBER", "RED"};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The line's columns of a field; columns past the end read as blanks.
std::string columns(std::string_view line, const Field& f) {
  std::string c(line.size() < f.first ? std::string_view() : line.substr(f.first - 1, f.last - f.first + 1));
  c.resize(f.last - f.first + 1, ' ');
  return c;
}

bool blank(std::string_view line, const Field& f) { return trimmed(columns(line, f)).empty(); }

// A number field as the writer wrote it, within [low, high]; asterisks give
// NaN where the field may overflow. Nothing otherwise.
std::optional<double> number(std::string_view line, const Field& f, double low, double high) {
  const std::string c = columns(line, f);
  const NumberField n = f.decimals == NONE ? read_int_field(c) : read_fixed_field(c, f.decimals);
  if (n.kind == NumberField::TOO_WIDE && f.may_overflow) return NAN;
  if (n.kind != NumberField::VALUE || n.value < low || n.value > high) return std::nullopt;
  return n.value;
}

// A date or time piece: two digits, zero-padded.
std::optional<double> piece(std::string_view line, const Field& f, int low, int high) {
  const std::string c = columns(line, f);
  if (c.size() != 2 || c[0] < '0' || c[0] > '9' || c[1] < '0' || c[1] > '9') return std::nullopt;
  const int v = (c[0] - '0') * 10 + (c[1] - '0');
  if (v < low || v > high) return std::nullopt;
  return v;
}

std::string complaint(std::string_view line, const Field& f) {
  return "COLUMNS " + std::to_string(f.first) + "-" + std::to_string(f.last) + " ARE NOT " + f.what + ": \"" +
         visible_text(columns(line, f)) + "\"";
}

// Reads a field into `out`, or leaves the complaint in `error` (the first one
// found is kept). A whole number read as asterisks is left as it was.
template <class T, class V>
void take(std::optional<V> value, T& out, std::string_view line, const Field& f, std::string& error) {
  if (value) {
    if constexpr (std::is_integral_v<T>) {
      if (std::isnan(*value)) return;
    }
    out = static_cast<T>(*value);
  } else if (error.empty()) {
    error = complaint(line, f);
  }
}

// A number field after column 20 as the writer puts it: its first column
// always blank, so that no value runs into the one before it even when it is
// as wide as it may be; a value wider than that is asterisks.
std::string separated(double value, const Field& f) {
  const int width = static_cast<int>(f.last - f.first + 1);
  return ' ' + fixed_field(value, width - 1, f.decimals);
}
std::string separated(long long value, const Field& f) {
  return ' ' + int_field(value, static_cast<int>(f.last - f.first));
}

// The bearing times of a P record: after column 158 a blank, then times
// hhmmss one blank apart from column 160 on. Blanks there: none recorded.
void read_members(std::string_view line, std::vector<int32_t>& members, std::string& error) {
  if (line.size() <= FIX_RECORD_COLUMNS || trimmed(line.substr(FIX_RECORD_COLUMNS)).empty()) return;
  for (std::size_t first = MEMBERS_FIRST_COLUMN;; first += 7) {
    const Field time{first, first + 5, "A TIME HHMMSS"};
    const std::string c = columns(line, time);
    const auto digit = [](char d) { return d >= '0' && d <= '9'; };
    const int32_t hhmmss = std::all_of(c.begin(), c.end(), digit) ? std::stoi(c) : -1;
    if (line[first - 2] != ' ' || hhmmss < 0 || hhmmss / 10000 > 23 || hhmmss / 100 % 100 > 59 || hhmmss % 100 > 59) {
      if (error.empty()) error = complaint(line, time);
      return;
    }
    members.push_back(hhmmss);
    if (line.size() <= time.last) return;
  }
}

// An alarm's record: raised by a fix (A) or by a candidate (Z), one layout.
bool is_alarm(char code) { return code == ALARM_CODE || code == CANDIDATE_ALARM_CODE; }

}  // namespace

std::string fix_record_line(const FixRecord& r) {
  std::string line = int_field(r.number, 4);
  line += ' ';
  line += r.code;
  line += ' ';
  line += two_digits(r.hour) + two_digits(r.minute) + two_digits(r.second);
  line += ' ';
  line += two_digits(r.month) + two_digits(r.day) + two_digits(r.year);
  line += separated(r.ship_lat, SHIP_LAT) + separated(r.ship_lon, SHIP_LON);
  if (is_alarm(r.code)) {
    line += separated(r.lat, LAT) + separated(r.lon, LON) + separated(r.range, ZONE_RANGE);
    line += separated(static_cast<long long>(r.zone_m), ZONE_RADIUS) + (r.by_mirror ? " MIRROR" : " FIX");
    return line;
  }
  if (r.code == CONFIRMED_CODE || r.code == ABSORBED_CODE) return line + separated(static_cast<long long>(r.other), OTHER);
  if (r.code != FIX_CODE && r.code != PROPOSED_CODE) return line;
  line += separated(r.lat, LAT) + separated(r.lon, LON);
  line += separated(r.range, RANGE) + separated(r.bearing, BEARING) + separated(static_cast<long long>(r.n), USED);
  line += separated(r.rms, RMS) + separated(r.major, MAJOR) + separated(r.minor, MINOR);
  line += separated(r.orient, ORIENT);
  std::string verdict = r.verdict.substr(0, 10);
  verdict.resize(10, ' ');
  line += ' ' + verdict;
  if (r.mirror) {
    line += separated(r.mirror_lat, MIRROR_LAT) + separated(r.mirror_lon, MIRROR_LON) +
            separated(r.mirror_rms, MIRROR_RMS);
  }
  if (r.has_depth) {
    line.resize(FIX_RECORD_COLUMNS_BEFORE_DEPTH, ' ');
    line += separated(r.depth, DEPTH) + separated(r.depth_lo, DEPTH_LO) + separated(r.depth_hi, DEPTH_HI);
    line += r.poor ? " POOR" : "";
  }
  if (r.code == PROPOSED_CODE && !r.members.empty()) {
    line.resize(MEMBERS_FIRST_COLUMN - 1, ' ');
    const std::size_t first = r.members.size() > CANDIDATE_MEMBERS_KEPT ? r.members.size() - CANDIDATE_MEMBERS_KEPT : 0;
    for (std::size_t i = first; i < r.members.size(); ++i) {
      const int32_t t = r.members[i];
      line += (i > first ? " " : "") + two_digits(t / 10000) + two_digits(t / 100 % 100) + two_digits(t % 100);
    }
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

bool ENDS_CANDIDATE(char CODE) {
  return CODE == CONFIRMED_CODE || CODE == ABSORBED_CODE || CODE == REJECTED_CODE || CODE == FORGOTTEN_CODE;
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
  take(number(line, NUMBER, 0, 9999), r.number, line, NUMBER, error);
  take(piece(line, HOUR, 0, 23), r.hour, line, HOUR, error);
  take(piece(line, MINUTE, 0, 59), r.minute, line, MINUTE, error);
  take(piece(line, SECOND, 0, 59), r.second, line, SECOND, error);
  take(piece(line, MONTH, 1, 12), r.month, line, MONTH, error);
  take(piece(line, DAY, 1, 31), r.day, line, DAY, error);
  take(piece(line, YEAR, 0, 99), r.year, line, YEAR, error);
  take(number(line, SHIP_LAT, -90, 90), r.ship_lat, line, SHIP_LAT, error);
  take(number(line, SHIP_LON, -180, 180), r.ship_lon, line, SHIP_LON, error);
  // A fix, a candidate and an alarm all hold a position and its range after
  // column 39.
  const bool fix_layout = r.code == FIX_CODE || r.code == PROPOSED_CODE;
  if (is_alarm(r.code) || fix_layout) {
    take(number(line, LAT, -90, 90), r.lat, line, LAT, error);
    take(number(line, LON, -180, 180), r.lon, line, LON, error);
    const Field& range = is_alarm(r.code) ? ZONE_RANGE : RANGE;
    take(number(line, range, 0, 1e7), r.range, line, range, error);
  }
  if (is_alarm(r.code)) {
    r.zone_m = -1;  // asterisks: a radius too wide to record
    take(number(line, ZONE_RADIUS, 0, 999999), r.zone_m, line, ZONE_RADIUS, error);
    const std::string side_columns = columns(line, ZONE_SIDE);
    const std::string_view side = trimmed(side_columns);
    if (side == "MIRROR" || side == "FIX") {
      r.by_mirror = side == "MIRROR";
    } else if (error.empty()) {
      error = complaint(line, ZONE_SIDE);
    }
    if (error.empty() && !trimmed(line.substr(std::min(line.size(), ALARM_RECORD_COLUMNS))).empty())
      error = "TEXT AFTER COLUMN 78";
  }
  if (r.code == CONFIRMED_CODE || r.code == ABSORBED_CODE) {
    take(number(line, OTHER, 0, 9999), r.other, line, OTHER, error);
    if (error.empty() && line.size() > OTHER.last) error = "TEXT AFTER COLUMN 44";
  }
  if (fix_layout) {
    take(number(line, BEARING, 0, 360), r.bearing, line, BEARING, error);
    r.n = -1;  // asterisks: too many to record
    take(number(line, USED, 0, 9999), r.n, line, USED, error);
    take(number(line, RMS, 0, 1e6), r.rms, line, RMS, error);
    take(number(line, MAJOR, 0, 1e7), r.major, line, MAJOR, error);
    take(number(line, MINOR, 0, 1e7), r.minor, line, MINOR, error);
    take(number(line, ORIENT, 0, 180), r.orient, line, ORIENT, error);
    const std::string verdict_columns = columns(line, VERDICT);
    const std::string_view verdict = trimmed(verdict_columns);
    for (const char* v : VERDICTS)
      if (verdict == v) r.verdict = v;
    if (r.verdict.empty() && error.empty()) error = complaint(line, VERDICT);
    r.mirror = !(blank(line, MIRROR_LAT) && blank(line, MIRROR_LON) && blank(line, MIRROR_RMS));
    if (r.mirror) {
      take(number(line, MIRROR_LAT, -90, 90), r.mirror_lat, line, MIRROR_LAT, error);
      take(number(line, MIRROR_LON, -180, 180), r.mirror_lon, line, MIRROR_LON, error);
      take(number(line, MIRROR_RMS, 0, 1e6), r.mirror_rms, line, MIRROR_RMS, error);
    }
    const std::string_view after_mirror = line.substr(std::min(line.size(), FIX_RECORD_COLUMNS_BEFORE_DEPTH));
    r.has_depth = !trimmed(after_mirror.substr(0, FIX_RECORD_COLUMNS - FIX_RECORD_COLUMNS_BEFORE_DEPTH)).empty();
    if (r.has_depth) {
      take(number(line, DEPTH, 0, 99999), r.depth, line, DEPTH, error);
      take(number(line, DEPTH_LO, 0, 99999), r.depth_lo, line, DEPTH_LO, error);
      take(number(line, DEPTH_HI, 0, 99999), r.depth_hi, line, DEPTH_HI, error);
      const std::string poor_columns = columns(line, POOR);
      const std::string_view poor = trimmed(poor_columns);
      r.poor = poor == "POOR";
      if (!r.poor && !poor.empty() && error.empty()) error = complaint(line, POOR);
    }
    if (r.code == PROPOSED_CODE)
      read_members(line, r.members, error);
    else if (error.empty() && !trimmed(line.substr(std::min(line.size(), FIX_RECORD_COLUMNS))).empty())
      error = "TEXT AFTER COLUMN 158";
  }
  if (error.empty()) out.record = r;
  return out;
}

std::string health_record_line(const HealthChange& change) {
  FixRecord stamp = change.stamp;
  stamp.code = HEALTH_CODE;
  std::string line = fix_record_line(stamp);  // columns 1-39
  std::string level = change.level.substr(0, 5);
  level.resize(5, ' ');
  std::string text = change.text;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';  // one line, whatever it says
  line += ' ' + level + ' ' + text.substr(0, HEALTH_TEXT.last - HEALTH_TEXT.first + 1);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

HealthChangeReading read_health_record(std::string_view line) {
  HealthChangeReading out;
  const FixRecordReading stamp = read_fix_record(line);
  if (!stamp.record) {
    out.error = stamp.error;
    return out;
  }
  if (stamp.record->code != HEALTH_CODE) {
    out.error = "NOT A HEALTH RECORD (CODE " + std::string(1, stamp.record->code) + ")";
    return out;
  }
  HealthChange change;
  change.stamp = *stamp.record;
  const std::string level_columns = columns(line, HEALTH_LEVEL);
  const std::string_view level = trimmed(level_columns);
  for (const char* l : HEALTH_LEVELS)
    if (level == l) change.level = l;
  if (change.level.empty() || (line.size() >= 40 && line[39] != ' ') || (line.size() >= 46 && line[45] != ' ')) {
    out.error = complaint(line, HEALTH_LEVEL);
    return out;
  }
  change.text = std::string(trimmed(columns(line, HEALTH_TEXT)));
  if (change.text.empty()) {
    out.error = complaint(line, HEALTH_TEXT);
    return out;
  }
  if (line.size() > HEALTH_TEXT.last) {
    out.error = "TEXT AFTER COLUMN 120";
    return out;
  }
  out.change = change;
  return out;
}

std::string fix_file_for(std::string_view track_file) {
  const std::size_t slash = track_file.rfind('/');
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  if (track_file.substr(base, 4) != "VELT") return {};
  return std::string(track_file.substr(0, base)) + "FIX_" + std::string(track_file.substr(base + 4));
}
