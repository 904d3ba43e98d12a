// The ship's recorded positions for the towed track: see recordedtrack.h.
#include "record/recordedtrack.h"

#include <chrono>
#include <cmath>

#include <unistd.h>

#include "core/civildate.h"
#include "core/numfmt.h"
#include "core/textfile.h"
#include "record/recordline.h"
#include "record/recordtexts.h"
#include "record/replay.h"

namespace {

// Two-digit years: the records were written from 1970 on.
constexpr int CENTURY_PIVOT = 70;

// Two digits of the line at column `first` (from 1); -1 when they are not.
int two_digits(std::string_view line, std::size_t first) {
  // Columns count from 1, so the pair at column 17 needs a line of at least 18 characters.
  if (line.size() < first + 1) return -1;
  char a = line[first - 1], b = line[first];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// The slash stays on, so folder plus name gives the path again; a bare file name gives an empty
// folder.
std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The positions of one file's records, in time order.
bool positions_of(const std::string& path, std::vector<RecordedPosition>& points, std::vector<std::string>& warnings,
                  std::string& error) {
  auto each = [&](long number, const std::string& text, bool cut) {
    if (cut) return;  // longer than any record: the record reader names it
    const std::string_view line = record_line_trimmed(text);
    // Column 38 is the last of the longitude: a shorter line has no whole position.
    if (line.size() < 38) return;
    const ReplayRecord r = read_replay_record(line);
    const std::optional<long long> time = record_seconds(line);
    if (r.kind == ' ' || !time || !r.latitude || !r.longitude) return;
    if (*r.latitude == 0 && *r.longitude == 0) return;  // no position yet
    RecordedPosition p{*time, *r.latitude, *r.longitude};
    if (r.kind == '*') {
      const CourseText course = read_course_text(record_text(line));
      p.course = course.course;
      p.speed = course.speed;
    }
    // The comparison is with the last point kept, not the line before. After 12:00:00, records of
    // 11:58:00 and 11:59:00 are both left out, each with its warning, until the times reach
    // 12:00:00 again.
    if (!points.empty() && p.time < points.back().time) {
      warnings.push_back(path + ", line " + std::to_string(number) +
                         ": earlier than the record before it: left out of the track");
      return;
    }
    // The later record replaces the point whole, course and speed included, which keeps the times
    // strictly increasing.
    if (!points.empty() && p.time == points.back().time)
      points.back() = p;
    else
      points.push_back(p);
  };
  std::string why;
  switch (read_text_lines(path, each, why)) {
    case FileRead::DONE: return true;
    case FileRead::CANNOT_OPEN: error = "cannot open " + path + ": " + why; return false;
    case FileRead::CANNOT_READ: error = "cannot read " + path; return false;
  }
  return false;
}

}  // namespace

// 69 gives 2069, 70 gives 1970 and 5 gives 2005.
int record_year(int yy) { return yy < CENTURY_PIVOT ? 2000 + yy : 1900 + yy; }

std::optional<RecordDate> record_date(std::string_view line) {
  const int month = two_digits(line, 13), day = two_digits(line, 15), yy = two_digits(line, 17);
  if (month < 0 || day < 0 || yy < 0) return std::nullopt;
  const RecordDate date{record_year(yy), month, day};
  using namespace std::chrono;
  // Digits alone are not enough: 022905 is refused because 2005 has no February 29, while 022904
  // passes.
  if (!year_month_day{std::chrono::year{date.year} / date.month / date.day}.ok()) return std::nullopt;
  return date;
}

std::optional<long long> record_seconds(std::string_view line) {
  const int hour = two_digits(line, 6), minute = two_digits(line, 8), second = two_digits(line, 10);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  const std::optional<RecordDate> date = record_date(line);
  if (!date) return std::nullopt;
  // No time zone is applied. 09:12:03 on 031505 is day 12857, so 12857 * 86400 + 33123 =
  // 1110877923.
  return days_from_civil(date->year, date->month, date->day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string record_companion(const std::string& track_path, std::string_view prefix) {
  std::string folder = folder_of(track_path);
  std::string name = track_path.substr(folder.size());
  if (name.size() != 12 || name[8] != '.' || prefix.size() != 4) return {};
  return folder + std::string(prefix) + name.substr(4);
}

bool READ_RECORDED_TRACK(const std::string& track_path, RecordedTrack& track, std::string& error) {
  track = RecordedTrack{};
  const std::string log = record_companion(track_path, "LOG_");
  // A log file given as the track file is its own companion; it is read below as the track file,
  // with log_path left empty. A missing log is passed over without a warning.
  if (!log.empty() && log != track_path && access(log.c_str(), F_OK) == 0) {
    std::vector<RecordedPosition> points;
    std::vector<std::string> warnings;
    // A log that exists but cannot be read ends the call with its error; the track file is not
    // tried instead.
    if (!positions_of(log, points, warnings, error)) return false;
    // The log's points and warnings stay in local lists until here, so a log with too few fixes
    // leaves none of them in the track.
    if (points.size() >= 2) {
      track.log_path = log;
      track.points = std::move(points);
      track.warnings = std::move(warnings);
      return true;
    }
    track.warnings.push_back(log + ": fewer than two fixes: the track is taken from the records");
  }
  // True means only that the file was read: the track may still hold one point or none.
  return positions_of(track_path, track.points, track.warnings, error);
}
