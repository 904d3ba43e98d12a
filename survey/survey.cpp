#include "survey/survey.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <string>

#include "core/freeform.h"
#include "core/numfmt.h"
#include "core/textfile.h"
#include "geo/greatcircle.h"

namespace {

// The array lies along the ship's track, so its axis at the hydrophones is
// the track's direction there. Positions in the files keep 4 decimals (some
// 11 m), so the direction between neighbouring fixes a few tens of metres
// apart would be off by degrees; the chord of the track from this far before
// the hydrophones to this far after them is not, and on a steady turn a chord
// centred on a point runs parallel to the track at that point.
constexpr double HEADING_HALF_CHORD_NM = 0.1;

// Two-digit years: the records were written from 1970 on.
constexpr int CENTURY_PIVOT = 70;

std::string_view trim_end(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Two digits of the line at column `first` (from 1); -1 when they are not.
int two_digits(std::string_view line, std::size_t first) {
  if (line.size() < first + 1) return -1;
  char a = line[first - 1], b = line[first];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

long long days_from_civil(int year, int month, int day) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

// Course and distance of a leg, the shorter way across the 180 degree
// meridian (GREATCIRCLE compares longitudes as plain numbers).
void leg_of(const TrackPoint& a, const TrackPoint& b, double& course, double& nm) {
  if (a.lat == b.lat && a.lon == b.lon) {
    course = 0;
    nm = 0;  // GREATCIRCLE gives identical points a small distance of its own
    return;
  }
  double lat1 = a.lat, lon1 = a.lon, lat2 = b.lat, lon2 = b.lon;
  if (lon2 - lon1 > 180) lon2 -= 360;
  if (lon2 - lon1 < -180) lon2 += 360;
  course = -1.0;
  GREATCIRCLE(lat1, lon1, lat2, lon2, course, nm);
}

TrackPoint travel(const TrackPoint& from, double course, double nm) {
  TrackPoint to = from;
  if (nm == 0) return to;
  double lat1 = from.lat, lon1 = from.lon;
  GREATCIRCLE(lat1, lon1, to.lat, to.lon, course, nm);
  if (to.lon < -180) to.lon += 360;
  return to;
}

// The first leg along which the ship moved: its index, or points.size().
std::size_t first_moving_leg(const TrackPath& path) {
  for (std::size_t i = 0; i + 1 < path.points.size(); ++i)
    if (path.along[i + 1] > path.along[i]) return i;
  return path.points.size();
}

// The point `s` nautical miles along the track from its first point; before
// it (s < 0), astern of the first point along the first leg's course.
TrackPoint point_along(const TrackPath& path, double s) {
  const auto& p = path.points;
  if (s <= 0) {
    std::size_t i = first_moving_leg(path);
    if (i == p.size() || s == 0) return p.front();
    double course, nm;
    leg_of(p[i], p[i + 1], course, nm);
    return travel(p.front(), course, s);  // a negative distance runs the reversed course
  }
  if (s >= path.along.back()) return p.back();
  std::size_t j = std::upper_bound(path.along.begin(), path.along.end(), s) - path.along.begin();
  std::size_t i = j - 1;  // along[i] <= s < along[j]: a leg the ship moved on
  double course, nm;
  leg_of(p[i], p[j], course, nm);
  return travel(p[i], course, s - path.along[i]);
}

// Distance run along the track at `time`, between the points around it.
double along_at(const TrackPath& path, long long time) {
  const auto& p = path.points;
  if (time <= p.front().time) return 0;
  if (time >= p.back().time) return path.along.back();
  auto after = std::upper_bound(p.begin(), p.end(), time,
                                [](long long t, const TrackPoint& q) { return t < q.time; });
  std::size_t j = after - p.begin(), i = j - 1;
  double f = static_cast<double>(time - p[i].time) / static_cast<double>(p[j].time - p[i].time);
  return path.along[i] + f * (path.along[j] - path.along[i]);
}

// The track's direction at `s` nautical miles along it (see HEADING_HALF_CHORD_NM).
double heading_along(const TrackPath& path, double s) {
  const double end = path.along.back();
  if (s <= 0) {
    std::size_t i = first_moving_leg(path);
    double course = 0, nm;
    if (i < path.points.size()) leg_of(path.points[i], path.points[i + 1], course, nm);
    if (end <= 2 * HEADING_HALF_CHORD_NM) return course;
    s = 0;
  }
  double lo = std::clamp(s - HEADING_HALF_CHORD_NM, 0.0, end);
  double hi = std::clamp(s + HEADING_HALF_CHORD_NM, 0.0, end);
  if (lo == 0) hi = std::min(end, 2 * HEADING_HALF_CHORD_NM);
  if (hi == end) lo = std::max(0.0, end - 2 * HEADING_HALF_CHORD_NM);
  double course, nm;
  leg_of(point_along(path, lo), point_along(path, hi), course, nm);
  return course;
}

double to_0_360(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// The text of a course record: 15 blanks, the course (5 columns, 0
// decimals), the speed (5 columns, 1 decimal); asterisks or blanks read NaN.
void course_and_speed(const std::string& text, double& course, double& speed) {
  auto field = [&text](std::size_t first, int decimals) -> double {
    std::string f = text.size() > first ? text.substr(first, 5) : std::string();
    f.resize(5, ' ');
    const NumberField n = read_fixed_field(f, decimals);
    return n.kind == NumberField::VALUE ? n.value : NAN;
  };
  course = field(15, 0);
  speed = field(20, 1);
}

std::string at_line(const std::string& path, long line) { return path + ", line " + std::to_string(line); }

// Reads the readable records of a file, with a warning for each line that is not one.
bool read_records(const std::string& path, std::vector<SurveyRecord>& records, std::vector<std::string>& warnings,
                  std::string& error) {
  std::string why;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in{open_regular_file(path, why), &std::fclose};
  if (!in) {
    error = "cannot open " + path + ": " + why;
    return false;
  }
  std::string line;
  long number = 0;
  bool cut = false;
  LineRead read;
  while ((read = read_text_line(in.get(), line, cut)) == LineRead::LINE) {
    ++number;
    if (cut) {
      warnings.push_back(at_line(path, number) + ": skipped: longer than any record");
      continue;
    }
    if (trim_end(line).empty()) continue;
    auto record = read_survey_record(line, why);
    if (!record) {
      warnings.push_back(at_line(path, number) + ": skipped: " + why);
      continue;
    }
    record->line = number;
    records.push_back(std::move(*record));
  }
  if (read == LineRead::FAILED) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The records of a FIX_ file: the whale fixes (code F), and the records of
// other codes (a letter in column 6: alarms and their acknowledgements) that
// share the file. A line that is not a readable record is skipped with a
// warning.
bool read_fixes(const std::string& path, Survey& survey, std::string& error) {
  std::vector<std::string>& warnings = survey.warnings;
  std::string why;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in{open_regular_file(path, why), &std::fclose};
  if (!in) {
    error = "cannot read " + path + ": " + why;
    return false;
  }
  std::string text;
  long number = 0;
  bool cut = false;
  LineRead read;
  while ((read = read_text_line(in.get(), text, cut)) == LineRead::LINE) {
    ++number;
    const std::string_view line = trim_end(text);
    if (line.empty()) continue;
    if (cut) {
      warnings.push_back(at_line(path, number) + ": skipped: longer than any record");
      continue;
    }
    const bool other_code = line.size() >= 6 && line[4] == ' ' && line[5] != 'F' &&
                            std::isalpha(static_cast<unsigned char>(line[5]));
    FixRecordReading reading = read_fix_record(line);
    why = reading.error;
    if (reading.record && reading.record->code != 'F' && !other_code) {
      why = "column 6 holds no record code";
    } else if (reading.record) {
      const FixRecord& f = *reading.record;
      const int year = f.year < CENTURY_PIVOT ? 2000 + f.year : 1900 + f.year;
      if (std::chrono::year_month_day{std::chrono::year{year} / f.month / f.day}.ok()) {
        const long long time =
            days_from_civil(year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
        if (other_code)
          survey.fix_events.push_back(
              SurveyFixEvent{number, time, f, line.size() > 39 ? std::string(line.substr(39)) : std::string()});
        else
          survey.fixes.push_back(SurveyFix{number, time, f});
        continue;
      }
      why = "columns 15-20 are not a date (mmddyy)";
    }
    warnings.push_back(at_line(path, number) + ": skipped: " + why);
  }
  if (read == LineRead::FAILED) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The track points of records with a position, in time order. A record
// earlier than the one before it (the computer's clock set back) is left out
// with a warning; of records in one second the last counts.
std::vector<TrackPoint> positions_of(const std::vector<SurveyRecord>& records, const std::string& path,
                                     std::vector<std::string>& warnings) {
  std::vector<TrackPoint> points;
  for (const auto& r : records) {
    double lat = *r.values.latitude, lon = *r.values.longitude;
    if (lat == 0 && lon == 0) continue;  // no position yet
    TrackPoint p{r.time, lat, lon};
    if (r.values.kind == '*') course_and_speed(r.text, p.course, p.speed);
    if (!points.empty() && p.time < points.back().time) {
      warnings.push_back(at_line(path, r.line) + ": earlier than the record before it: left out of the track");
      continue;
    }
    if (!points.empty() && p.time == points.back().time)
      points.back() = p;
    else
      points.push_back(p);
  }
  return points;
}

// Line 7 of BRONVELT2.INP, read as the live program reads it (free form, one
// read per value, a read going on to the next line while it needs more).
bool tow_from_config(const std::string& path, double& metres, std::string& error) {
  std::string why;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in{open_regular_file(path, why), &std::fclose};
  if (!in) {
    error = "cannot open " + path + ": " + why;
    return false;
  }
  LineSource next = [&in](std::string& line) {
    bool cut = false;
    return read_text_line(in.get(), line, cut) == LineRead::LINE;
  };
  int32_t whole = 0;
  double real = 0;
  for (FreeTarget target : {FreeTarget{&whole}, FreeTarget{&whole}, FreeTarget{&whole}, FreeTarget{&whole},
                            FreeTarget{&real}, FreeTarget{&real}, FreeTarget{&metres}}) {
    if (read_free(next, {target}) != FreeResult::ok) {
      error = "cannot read the tow distance (line 7) of " + path;
      return false;
    }
  }
  if (!(metres >= 0) || !std::isfinite(metres)) {
    error = "the tow distance (line 7) of " + path + " is not a distance in metres";
    return false;
  }
  return true;
}

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<SurveyRecord> read_survey_record(std::string_view line, std::string& why) {
  line = trim_end(line);
  SurveyRecord r;
  r.values = read_replay_record(line);
  const ReplayRecord& v = r.values;
  if (line.size() < 38) {
    why = "shorter than a record (38 columns)";
    return std::nullopt;
  }
  if (v.kind == ' ') {
    why = "no record kind in column 4";
    return std::nullopt;
  }
  if (!v.hour || !v.minute || !v.second) {
    why = "columns 6-11 are not a time (hhmmss)";
    return std::nullopt;
  }
  int month = two_digits(line, 13), day = two_digits(line, 15), yy = two_digits(line, 17);
  int year = yy < 0 ? 0 : (yy < CENTURY_PIVOT ? 2000 + yy : 1900 + yy);
  if (month < 0 || day < 0 || yy < 0 ||
      !std::chrono::year_month_day{std::chrono::year{year} / month / day}.ok()) {
    why = "columns 13-18 are not a date (mmddyy)";
    return std::nullopt;
  }
  if (!v.latitude) {
    why = "columns 21-28 are not a latitude";
    return std::nullopt;
  }
  if (!v.longitude) {
    why = "columns 29-38 are not a longitude";
    return std::nullopt;
  }
  if (v.kind == 'D' && !v.bearing) {
    why = v.bearing_too_wide ? "the bearing was recorded as asterisks" : "columns 40-44 are not a bearing";
    return std::nullopt;
  }
  int n = 0;
  bool digits = false;
  for (char c : line.substr(0, 3)) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0'), digits = true;
  }
  r.number = digits ? n : -1;
  r.effort = line[4] == '.';
  r.year = year;
  r.month = month;
  r.day = day;
  r.time = days_from_civil(year, month, day) * 86400 + *v.hour * 3600 + *v.minute * 60 + *v.second;
  if (line.size() > 39) r.text = std::string(line.substr(39));
  return r;
}

std::string survey_companion(const std::string& track_path, std::string_view prefix) {
  std::string folder = folder_of(track_path);
  std::string name = track_path.substr(folder.size());
  if (name.size() != 12 || name[8] != '.' || prefix.size() != 4) return {};
  return folder + std::string(prefix) + name.substr(4);
}

TrackPath make_track_path(std::vector<TrackPoint> points) {
  TrackPath path;
  path.points = std::move(points);
  path.along.resize(path.points.size(), 0.0);
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    double course, nm;
    leg_of(path.points[i - 1], path.points[i], course, nm);
    path.along[i] = path.along[i - 1] + nm;
  }
  return path;
}

TrackPoint survey_ship_at(const TrackPath& track, long long time) {
  TrackPoint p = point_along(track, along_at(track, time));
  p.time = time;
  return p;
}

void survey_hydrophones_at(const TrackPath& track, long long time, double tow_nm, double& lat, double& lon,
                           double& heading) {
  double s = along_at(track, time) - tow_nm;
  TrackPoint p = point_along(track, s);
  lat = p.lat;
  lon = p.lon;
  heading = heading_along(track, s);
}

std::string survey_iso_time(long long time, long long shift_seconds) {
  using namespace std::chrono;
  long long t = time + shift_seconds;
  long long days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  long long rest = t - days * 86400;
  year_month_day date{sys_days{std::chrono::days{days}}};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), rest / 3600, rest / 60 % 60,
                rest % 60);
  return text;
}

bool read_survey(const std::string& path, const SurveyOptions& options, Survey& survey, std::string& error) {
  survey = Survey{};
  survey.track_path = path;
  if (!read_records(path, survey.records, survey.warnings, error)) return false;

  // The tow distance.
  if (options.tow_metres) {
    survey.tow_nm = *options.tow_metres / SURVEY_METRES_PER_NM;
    survey.tow_from = "--tow";
  } else {
    std::string config = folder_of(path) + "BRONVELT2.INP";
    double metres = SURVEY_DEFAULT_TOW_METRES;
    std::error_code exists_error;
    if (std::filesystem::exists(config, exists_error)) {
      if (!tow_from_config(config, metres, error)) return false;
      survey.tow_from = config;
    } else {
      survey.tow_from = "default";
    }
    survey.tow_nm = metres / SURVEY_METRES_PER_NM;
  }

  // The track: the log file's fixes when it is there, else the records'.
  std::vector<TrackPoint> points;
  std::string log = survey_companion(path, "LOG_");
  std::error_code log_error;
  if (!log.empty() && log != path && std::filesystem::exists(log, log_error)) {
    std::vector<SurveyRecord> fixes;
    if (!read_records(log, fixes, survey.warnings, error)) return false;
    points = positions_of(fixes, log, survey.warnings);
    if (points.size() >= 2) {
      survey.log_path = log;
      survey.track_from_log = true;
    } else {
      survey.warnings.push_back(log + ": fewer than two fixes: the track is taken from the records");
    }
  }
  if (!survey.track_from_log) points = positions_of(survey.records, path, survey.warnings);
  survey.track = make_track_path(std::move(points));

  if (options.read_fixes) {
    std::string fixes = fix_file_for(path);
    std::error_code ec;
    if (!fixes.empty() && std::filesystem::exists(fixes, ec)) {
      if (!read_fixes(fixes, survey, error)) return false;
      survey.fix_path = fixes;
    }
  }

  const bool moved = !survey.track.points.empty() && survey.track.along.back() > 0;
  for (std::size_t i = 0; i < survey.records.size(); ++i) {
    const SurveyRecord& r = survey.records[i];
    if (r.values.kind != 'D') continue;
    if (!moved) {
      survey.warnings.push_back(at_line(path, r.line) + ": bearing left out: the ship has no track to give it an axis");
      continue;
    }
    SurveyBearing b;
    b.record = i;
    b.time = r.time;
    b.relative = *r.values.bearing;
    TrackPoint ship = survey_ship_at(survey.track, r.time);
    b.ship_lat = ship.lat;
    b.ship_lon = ship.lon;
    survey_hydrophones_at(survey.track, r.time, survey.tow_nm, b.lat, b.lon, b.heading);
    b.bear1 = to_0_360(b.heading - b.relative);
    b.bear2 = to_0_360(b.heading + b.relative);
    survey.bearings.push_back(b);
  }
  return true;
}
