// Replay: a track file of an earlier run is read back onto the plot in one
// load. The "*" and "T" records give the track, the "D" records the bearing
// lines; every record can give the first position and end the replay by its
// time. A line of numbers goes to the main window for every replayed leg and
// every dead-reckoned bearing, as a progress log. The whale fixes of the run,
// in the fix file beside the track file (FIX_ for VELT), are drawn too, and
// its candidate whales as they stood at the replay's time.
//
// The fields read, by column (a ruler, then a course record and a bearing):
//   ....:....1....:....2....:....3....:....4....:
//     3* 090537 031505   32.7003 -117.2514                 263.  9.5
//    14D.091203 031505   32.6968 -117.2791  45.0
//      4: kind   6-9: hhmm   6-7, 8-9, 10-11: hour, minute, second
//      21-28: latitude   29-38: longitude   40-44: bearing of a "D" record
// Only the first 80 columns of a line count; a blank field reads as 0, except
// the bearing of a "D" record, which is always there. A number is taken only
// in the form the recorder writes it (right-justified, its decimals after the
// point): a line damaged by a lost or added character is never read as other
// numbers. Such a field, or a value no record can hold (a latitude of 1000, an
// hour of 99), stops the replay: it names the file, the line and the columns,
// so the operator can mend the file.
#include "record/replay.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/candidatetable.h"
#include "core/numfmt.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/text.h"
#include "core/textfile.h"
#include "record/fixfile.h"
#include "record/recordedtrack.h"
#include "geo/greatcircle.h"
#include "platform/stop.h"
#include "platform/textio.h"

namespace {

constexpr std::size_t LINE_COLUMNS = REPLAY_LINE_COLUMNS;

// A track leg is replayed only when it is more than three minutes after the
// last replayed one. The limit is the single-precision 0.05 hours the files
// have always been replayed with, so 180 seconds fail and 181 pass.
const double MIN_GAP_HOURS = static_cast<double>(0.05f);

const char* const OUT_OF_ORDER = " WARNING:  TIME IS OUT OF CHRONOLOGICAL ORDER";

// The replayed file: lines of 80 columns, read once from the top, with a step
// back over the lines a bearing record read ahead.
struct ReplayFile {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle{nullptr, &std::fclose};
  std::string name;
  long line_number = 0;  // of the line read last
};

struct Mark {
  long offset;
  long line_number;
};

[[noreturn]] void reading_failed(const ReplayFile& file) {
  stop_program(" ERROR READING REPLAY FILE " + file.name + ": " + std::strerror(errno));
}

// A line of the file, cut or blank-filled to 80 columns, and its values.
struct Line {
  std::string text;
  ReplayRecord values;
};

// Reads the next line. Files written on this system end their lines with LF;
// a CR before the LF is dropped too.
bool read_replay_line(ReplayFile& file, Line& next) {
  std::FILE* f = file.handle.get();
  std::string& line = next.text;
  line.clear();
  std::size_t length = 0;
  int c = getc_unlocked(f);
  if (c == EOF) {
    if (std::ferror(f)) reading_failed(file);
    return false;
  }
  while (c != EOF && c != '\n') {
    // One column more than needed, so that a CR just after column 80 is seen.
    if (length <= LINE_COLUMNS) line.push_back(static_cast<char>(c));
    ++length;
    c = getc_unlocked(f);
  }
  if (c == EOF && std::ferror(f)) reading_failed(file);
  if (length == line.size() && !line.empty() && line.back() == '\r') line.pop_back();
  line.resize(LINE_COLUMNS, ' ');
  ++file.line_number;
  next.values = read_replay_record(line);
  return true;
}

Mark mark_of(ReplayFile& file) {
  long offset = std::ftell(file.handle.get());
  if (offset < 0) reading_failed(file);
  return {offset, file.line_number};
}

void step_back_to(ReplayFile& file, const Mark& mark) {
  if (std::fseek(file.handle.get(), mark.offset, SEEK_SET) != 0) reading_failed(file);
  file.line_number = mark.line_number;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A blank field reads as 0; otherwise an optional sign and digits.
std::optional<long> parse_whole(std::string_view field) {
  std::string_view s = trim_blanks(field);
  if (s.empty()) return 0;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!all_digits(s) || s.size() > 9) return std::nullopt;
  long value = std::strtol(std::string(s).c_str(), nullptr, 10);
  return negative ? -value : value;
}

[[noreturn]] void bad_field(const ReplayFile& file, const Line& line, const ReplayColumns& c) {
  stop_program(" REPLAY FILE " + file.name + ", LINE " + std::to_string(file.line_number) + ": COLUMNS " +
               std::to_string(c.first) + "-" + std::to_string(c.last) + " ARE NOT " + c.what + ": \"" +
               visible_text(replay_columns(line.text, c)) + "\"");
}

// A value of the line, or a stop naming its columns when they hold none.
template <class T>
T need(const ReplayFile& file, const Line& line, const std::optional<T>& value, const ReplayColumns& c) {
  if (!value) bad_field(file, line, c);
  return *value;
}

double latitude_of(const ReplayFile& file, const Line& line) {
  return need(file, line, line.values.latitude, REPLAY_LATITUDE);
}
double longitude_of(const ReplayFile& file, const Line& line) {
  return need(file, line, line.values.longitude, REPLAY_LONGITUDE);
}

struct RecordTime {
  long hour = 0, minute = 0, second = 0;
};

RecordTime time_of(const ReplayFile& file, const Line& line) {
  return {need(file, line, line.values.hour, REPLAY_HOUR), need(file, line, line.values.minute, REPLAY_MINUTE),
          need(file, line, line.values.second, REPLAY_SECOND)};
}

// Hours from the last replayed leg to a record. A record less than an hour
// after midnight following one late in the day gets the day added; a longer
// gap across midnight stays negative.
double hours_since(const RecordTime& t, const RecordTime& last) {
  double tdiff = static_cast<double>(t.hour - last.hour) + static_cast<double>(t.minute - last.minute) / 60.0 +
                 static_cast<double>(t.second - last.second) / 3600.0;
  if (tdiff < -23.0) tdiff += 24.0;
  return tdiff;
}

void set_clock_fields(const RecordTime& t) {
  IHR = static_cast<int16_t>(t.hour);
  IMIN = static_cast<int16_t>(t.minute);
  ISEC = static_cast<int16_t>(t.second);
}

// Progress line: from, to, course and distance, six fields of 10 columns.
void write_progress(double from_lat, double from_long, double to_lat, double to_long, double course, double dist) {
  std::string line;
  line.reserve(60);
  for (double v : {from_lat, from_long, to_lat, to_long, course, dist}) line += fixed_field(v, 10, 3);
  write_line(MAIN_WINDOW, line);
}

// The position a look-ahead found for bearings without a position of their
// own. Every line between the bearing and that position lies at 0, 0 or at the
// ship's position, so replaying them moves nothing: the bearings among them
// that need the course again take it from here instead of reading on. A file
// of N such bearings in a row is read ahead once, not N times.
struct LookAhead {
  long found_at = 0;          // line number of the position found; 0 for none
  double from_lat = 0, from_long = 0;  // the ship's position it was found from
  double lat = 0, lon = 0;
};

struct Replay {
  ReplayFile file;
  RecordTime last;        // time of the last replayed leg (of the first record until then)
  bool have_leg = false;  // a track record has been replayed
  LookAhead ahead;
};

// The next position after the current line that differs from the ship's
// (CURLAT, CURLONG) and from 0, 0, into GPSLAT, GPSLONG. The lines read ahead
// are echoed and stepped back over, to be replayed in their turn; each line is
// read ahead at most once. False when the file ends first.
bool look_ahead_for_course(Replay& r) {
  LookAhead& a = r.ahead;
  if (r.file.line_number < a.found_at && a.from_lat == CURLAT && a.from_long == CURLONG) {
    GPSLAT = a.lat;
    GPSLONG = a.lon;
    return true;
  }
  Mark mark = mark_of(r.file);
  Line BLINE;
  GPSLAT = 0.0;
  GPSLONG = 0.0;
  while (GPSLAT == 0.0 && GPSLONG == 0.0) {
    if (!read_replay_line(r.file, BLINE)) return false;
    write_line(MAIN_WINDOW, BLINE.text);
    GPSLAT = latitude_of(r.file, BLINE);
    GPSLONG = longitude_of(r.file, BLINE);
    if (GPSLAT == CURLAT && GPSLONG == CURLONG) {
      GPSLAT = 0.0;
      GPSLONG = 0.0;
    }
  }
  a = {r.file.line_number, CURLAT, CURLONG, GPSLAT, GPSLONG};
  step_back_to(r.file, mark);
  return true;
}

// A course ("*") or turn ("T") record: a new fix when it is more than three
// minutes after the last one and somewhere new.
void replay_track_record(Replay& r, const Line& ALINE) {
  RecordTime t = time_of(r.file, ALINE);
  set_clock_fields(t);
  double TDIFF = hours_since(t, r.last);
  // The first leg is taken whatever its gap: there is nothing before it.
  if (r.have_leg && !(TDIFF >= MIN_GAP_HOURS)) return;

  GPSLAT = latitude_of(r.file, ALINE);
  GPSLONG = longitude_of(r.file, ALINE);
  if (GPSLAT == CURLAT && GPSLONG == CURLONG) return;
  if (GPSLAT == 0.0 || GPSLONG == 0.0) return;

  MAKE_ROOM_FOR_FIX();
  LATXX[NFIX] = GPSLAT;
  LONGXX[NFIX] = GPSLONG;
  HEADING = -1.0;
  GREATCIRCLE(CURLAT, CURLONG, GPSLAT, GPSLONG, HEADING, DIST);
  write_progress(CURLAT, CURLONG, GPSLAT, GPSLONG, HEADING, DIST);

  if (r.have_leg || TDIFF > 0.0) SPEED = DIST / TDIFF;
  r.have_leg = true;
  r.last = t;
  CURLAT = GPSLAT;
  CURLONG = GPSLONG;
}

// A bearing ("D") record. One without a position of its own is placed by dead
// reckoning from the last fix along the course to the next recorded position,
// found by reading ahead. Returns false when the file ends during that
// look-ahead: the bearing has no origin and is not stored.
bool replay_bearing_record(Replay& r, const Line& ALINE) {
  if (ALINE.values.bearing_too_wide) {
    // The recorder writes a bearing too wide for its five columns as
    // asterisks; it was never drawn, and is not drawn now.
    write_line(MAIN_WINDOW, " WARNING:  REPLAY FILE " + r.file.name + ", LINE " + std::to_string(r.file.line_number) +
                                ": BEARING \"*****\" (TOO LARGE TO RECORD) IS NOT DRAWN");
    return true;
  }
  double lat = latitude_of(r.file, ALINE);
  double lon = longitude_of(r.file, ALINE);

  if (lat == 0.0 && lon == 0.0) {
    RecordTime t = time_of(r.file, ALINE);
    set_clock_fields(t);
    double TDIFF = hours_since(t, r.last);
    if (TDIFF < 0.0) {
      write_line(MAIN_WINDOW, OUT_OF_ORDER);
      PAUSE(" PRESS ENTER TO GO ON WITH THE REPLAY");
    }

    if (!look_ahead_for_course(r)) return false;
    HEADING = -1.0;
    GREATCIRCLE(CURLAT, CURLONG, GPSLAT, GPSLONG, HEADING, DIST);

    // A bearing before the last fix lies behind the ship: the negative
    // distance is travelled along the reversed course, which stays in HEADING.
    DIST = SPEED * TDIFF;
    GREATCIRCLE(CURLAT, CURLONG, lat, lon, HEADING, DIST);
    write_progress(CURLAT, CURLONG, lat, lon, HEADING, DIST);
  }

  // The bearing is relative to the ship's heading: a whale on either side.
  double bearing = need(r.file, ALINE, ALINE.values.bearing, REPLAY_BEARING);
  double bear1 = HEADING + bearing;
  if (bear1 > 360.0) bear1 -= 360.0;
  double bear2 = HEADING - bearing;
  if (bear2 < 0.0) bear2 += 360.0;

  MAKE_ROOM_FOR_BEARING();
  XLATXX[NBEAR] = lat;
  XLONGXX[NBEAR] = lon;
  XBEAR1[NBEAR] = bear1;
  XBEAR2[NBEAR] = bear2;
  // The fit at the cursor places the bearing on the towed track rebuilt from
  // the recorded positions, at the record's own date and time.
  XCONE[NBEAR] = bearing;
  const std::optional<long long> when = record_seconds(ALINE.text);
  XSECXX[NBEAR] = when ? static_cast<double>(*when) : NAN;
  return true;
}

// Year, month, day, hour and minute of a record as one number that grows
// with time (within a century), to compare a fix with the replay's limit.
long long minute_key(long year, long month, long day, long hour, long minute) {
  return (((year * 100 + month) * 100 + day) * 100 + hour) * 100 + minute;
}

// The minute of the track record that ended the replay at its time limit,
// from its date (columns 13-18, mmddyy) and time (columns 6-9).
std::optional<long long> limit_key(const Line& line) {
  const std::string_view t = line.text;
  long month = 0, day = 0, year = 0;
  for (auto [first, out] : {std::pair<std::size_t, long*>{12, &month}, {14, &day}, {16, &year}}) {
    std::optional<long> v = parse_whole(t.substr(first, 2));
    if (!v) return std::nullopt;
    *out = *v;
  }
  if (!line.values.hour || !line.values.minute) return std::nullopt;
  return minute_key(year, month, day, *line.values.hour, *line.values.minute);
}

// A fix or candidate of the fix file as the plot draws it.
WhaleMark whale_mark_of(const FixRecord& f) {
  WhaleMark mark;
  mark.number = f.number;
  mark.lat = f.lat;
  mark.lon = f.lon;
  // An ellipse too wide to record (asterisks) is not drawn: the fix is.
  const bool sized = std::isfinite(f.major) && std::isfinite(f.minor);
  mark.major = sized ? f.major : 0.0;
  mark.minor = sized ? f.minor : 0.0;
  mark.orient = f.orient;
  mark.ambiguous = f.verdict == "AMBIGUOUS" && f.mirror;
  mark.mirror_lat = f.mirror_lat;
  mark.mirror_lon = f.mirror_lon;
  return mark;
}

// Takes whale fix NUMBER off the plot, when it is there.
void drop_whale(int32_t number) {
  long k = 1;
  while (k <= NWHALE && WHALEXX[k].number != number) ++k;
  if (k > NWHALE) return;
  for (; k < NWHALE; ++k) WHALEXX[k] = WHALEXX[k + 1];
  NWHALE -= 1;
}

// Draws the fixes and candidates of the fix file that goes with the replayed
// track file, when there is one, from its records up to the minute of the
// record that ended the replay (all of them when the whole file was replayed). A line that is
// not a fix record is named on the main window and skipped: the fixes are an
// addition to the replay, not a reason to stop it.
void replay_fixes(const std::string& track_name, std::optional<long long> limit) {
  const std::string name = fix_file_for(track_name);
  if (name.empty()) return;
  std::error_code missing;
  if (!std::filesystem::exists(name, missing)) return;
  std::string why;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{open_regular_file(name, why), &std::fclose};
  if (!file) {
    write_line(MAIN_WINDOW, " WARNING:  FIX FILE " + name + ": " + why + ": NO FIXES DRAWN");
    return;
  }
  std::string line;
  long number = 0;
  bool cut = false;
  while (read_text_line(file.get(), line, cut) == LineRead::LINE) {
    ++number;
    std::string_view text(line);
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) continue;
    if (cut) {
      write_line(MAIN_WINDOW, " WARNING:  FIX FILE " + name + ", LINE " + std::to_string(number) +
                                  ": LONGER THAN ANY RECORD: NOT DRAWN");
      continue;
    }
    const FixRecordReading reading = read_fix_record(text);
    if (!reading.record) {
      write_line(MAIN_WINDOW, " WARNING:  FIX FILE " + name + ", LINE " + std::to_string(number) + ": " +
                                  reading.error + ": NOT DRAWN");
      continue;
    }
    const FixRecord& f = *reading.record;
    if (limit && minute_key(f.year, f.month, f.day, f.hour, f.minute) > *limit) break;
    if (f.code == WITHDRAWN_CODE) {  // the operator took that fix back: drawn no more
      drop_whale(f.number);
      continue;
    }
    // The candidates as they stood: each as it last grew, gone once
    // confirmed, rejected, absorbed or forgotten.
    if (f.code == PROPOSED_CODE) {
      CandidateMark candidate;
      candidate.fit = whale_mark_of(f);
      candidate.members = f.n;
      KEEP_CANDIDATE(candidate);
      continue;
    }
    if (ENDS_CANDIDATE(f.code)) {
      DROP_CANDIDATE(f.number);
      continue;
    }
    // A fix on the side its own fit called wrong (written by older versions)
    // is not a whale.
    if (f.code != FIX_CODE || f.verdict == "OTHER_SIDE") continue;
    drop_whale(f.number);  // a whale fixed again keeps its number: the newer record takes its place
    MAKE_ROOM_FOR_WHALE();
    WHALEXX[NWHALE] = whale_mark_of(f);
    if (f.number > LASTWHALE) LASTWHALE = f.number;
  }
}

std::string typed_answer() {
  std::string answer;
  if (!read_line(REPLAY_WINDOW, answer)) answer.clear();
  return answer;
}

}  // namespace

void GETREPLAY() {
  Replay r;

  open_window(REPLAY_WINDOW, "USER", REPLAY_TITLE);
  write_line(REPLAY_WINDOW, " INPUT NAME OF VELT FILE TO BE PLAYED BACK: ");
  Text<40> REPNAME(typed_answer());
  r.file.name = std::string(REPNAME.trimmed());
  REPFILE = REPNAME;
  std::string reason;
  r.file.handle.reset(open_regular_file(r.file.name, reason));
  if (!r.file.handle) {
    close_window(REPLAY_WINDOW);
    stop_program(" UNABLE TO OPEN REPLAY FILE " + r.file.name + ": " + reason);
  }

  write_line(REPLAY_WINDOW, " INPUT TIME OF LAST RECORD TO BE DISPLAYED (hhmm):");
  std::string answer = typed_answer();
  std::string_view first4 = std::string_view(answer).substr(0, 4);
  std::optional<long> hhmm = parse_whole(first4);
  close_window(REPLAY_WINDOW);
  if (!hhmm)
    stop_program(" REPLAY FILE " + r.file.name + ": TIME OF LAST RECORD IS NOT A NUMBER: \"" + std::string(first4) +
                 "\"");
  // An empty answer reads as 0: no limit (so 0000 cannot be a limit).
  long LASTHHMM = *hhmm == 0 ? -1 : *hhmm;

  NFIX = 0;
  bool stop = false;
  std::optional<long long> fix_limit;
  Line ALINE;
  while (!stop && read_replay_line(r.file, ALINE)) {
    if (r.file.line_number == 1) r.last = time_of(r.file, ALINE);
    // The record of the time limit is still replayed in full.
    if (need(r.file, ALINE, ALINE.values.hhmm, REPLAY_HHMM) == LASTHHMM) {
      stop = true;
      fix_limit = limit_key(ALINE);
    }

    if (CURLAT == 0.0 && CURLONG == 0.0) {
      CURLAT = latitude_of(r.file, ALINE);
      CURLONG = longitude_of(r.file, ALINE);
    }

    char kind = ALINE.values.kind;
    if (kind == '*' || kind == 'T') {
      replay_track_record(r, ALINE);
    } else if (kind == 'D') {
      if (!replay_bearing_record(r, ALINE)) break;
    }
  }

  // With no replayed leg the plot shows the first position.
  if (NFIX == 0) {
    NFIX = 1;
    LATXX[1] = CURLAT;
    LONGXX[1] = CURLONG;
  }
  GPSLAT = LATXX[NFIX];
  GPSLONG = LONGXX[NFIX];

  replay_fixes(r.file.name, fix_limit);
}

void REPLAY_START() {
  GETREPLAY();
  CURLAT = LATXX[NFIX];
  CURLONG = LONGXX[NFIX];
}
