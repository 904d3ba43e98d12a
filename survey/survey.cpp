/*
 * Builds a Survey from one recorded track file and the files that go with it. A file that exists
 * but cannot be read stops the work with an error, while a bad line only adds a warning naming the
 * file and line, and reading goes on. The records come first, then the tow distance and the ship's
 * track. The bearings are worked out last, because each needs the tow distance and the finished
 * track to get its position and axis. Times are whole seconds counted from civil dates, so
 * records, fixes and track points compare directly.
 */
#include "survey/survey.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/civildate.h"
#include "core/config.h"
#include "core/numfmt.h"
#include "core/textfile.h"
#include "geo/greatcircle.h"
#include "geo/units.h"
#include "record/recordline.h"

namespace {

// fmod keeps the sign of its input, so a negative angle needs one more turn: -20 stays -20 and
// becomes 340, while 380 becomes 20.
double to_0_360(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

std::string at_line(const std::string& path, long line) { return path + ", line " + std::to_string(line); }

// Reads the readable records of a file, with a warning for each line that is not one.
bool read_records(const std::string& path, std::vector<SurveyRecord>& records, std::vector<std::string>& warnings,
                  std::string& error) {
  std::string why;
  auto each = [&](long number, const std::string& line, bool cut) {
    if (cut) {
      warnings.push_back(at_line(path, number) + ": skipped: longer than any record");
      return;
    }
    // Blank lines are passed over without a warning.
    if (record_line_trimmed(line).empty()) return;
    std::string not_a_record;
    auto record = read_survey_record(line, not_a_record);
    if (!record) {
      warnings.push_back(at_line(path, number) + ": skipped: " + not_a_record);
      return;
    }
    // The parser sees only the text, so the line number is added here; later warnings about a
    // bearing use it.
    record->line = number;
    records.push_back(std::move(*record));
  };
  switch (read_text_lines(path, each, why)) {
    case FileRead::DONE: return true;
    case FileRead::CANNOT_OPEN: error = "cannot open " + path + ": " + why; return false;
    case FileRead::CANNOT_READ: error = "cannot read " + path + ": " + why; return false;
  }
  return false;
}

// The records of a FIX_ file: the whale fixes (code F), and the records of
// other codes (a letter in column 6: alarms and their acknowledgements) that
// share the file. A line that is not a readable record is skipped with a
// warning.
bool read_fixes(const std::string& path, Survey& survey, std::string& error) {
  std::vector<std::string>& warnings = survey.warnings;
  auto each = [&](long number, const std::string& text, bool cut) {
    const std::string_view line = record_line_trimmed(text);
    if (line.empty()) return;
    if (cut) {
      warnings.push_back(at_line(path, number) + ": skipped: longer than any record");
      return;
    }
    // Another code counts only with a blank in column 5 and a letter in column 6. The cast matters
    // because isalpha is undefined for negative char values.
    const bool other_code = line.size() >= 6 && line[4] == ' ' && line[5] != FIX_CODE &&
                            std::isalpha(static_cast<unsigned char>(line[5]));
    FixRecordReading reading = read_fix_record(line);
    std::string why = reading.error;
    // The record parsed, but column 6 holds neither the fix code nor another letter after a blank,
    // for example a digit.
    if (reading.record && reading.record->code != FIX_CODE && !other_code) {
      why = "column 6 holds no record code";
    } else if (reading.record) {
      const FixRecord& f = *reading.record;
      const int year = record_year(f.year);
      // year_month_day can hold 30 February without complaint, so ok() has to refuse it before the
      // date is turned into seconds.
      if (std::chrono::year_month_day{std::chrono::year{year} / f.month / f.day}.ok()) {
        const long long time =
            days_from_civil(year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
        if (other_code)
          survey.fix_events.push_back(
              SurveyFixEvent{number, time, f, line.size() > 40 ? std::string(line.substr(40)) : std::string()});
        else
          survey.fixes.push_back(SurveyFix{number, time, f});
        return;
      }
      why = "columns 15-20 are not a date (mmddyy)";
    }
    warnings.push_back(at_line(path, number) + ": skipped: " + why);
  };
  std::string why;
  if (read_text_lines(path, each, why) != FileRead::DONE) {
    error = "cannot read " + path + ": " + why;
    return false;
  }
  // No whale where the operator withdrew the fix, nor where an older fix file
  // kept a position its own fit put on the wrong side (OTHER_SIDE).
  std::set<int> withdrawn;
  // The filtering waits until the whole file is read, since a withdrawal is a separate record from
  // the fix it names. The two are matched by number, so every fix with a withdrawn number goes,
  // wherever it stands in the file.
  for (const SurveyFixEvent& e : survey.fix_events)
    if (e.record.code == WITHDRAWN_CODE) withdrawn.insert(e.record.number);
  std::erase_if(survey.fixes, [&withdrawn](const SurveyFix& f) {
    return withdrawn.count(f.record.number) > 0 || f.record.verdict == "OTHER_SIDE";
  });
  return true;
}

// The tow distance of the survey's BRONVELT2.INP, read by the live
// program's own reader: the lines up to and including the tow distance must
// be in their ranges, as the program would have started only then.
bool tow_from_config(const std::string& path, double& metres, std::string& error) {
  std::string text, why;
  switch (read_text_file(path, text, why)) {
    case FileRead::DONE: break;
    case FileRead::CANNOT_OPEN: error = "cannot open " + path + ": " + why; return false;
    case FileRead::CANNOT_READ: error = "cannot read " + path + ": " + why; return false;
  }
  const ConfigReading reading = read_configuration_text(text);
  // An error in a setting after the tow distance is let through, as it does not touch the value
  // wanted here.
  if (reading.error && reading.error->setting <= TOW_DISTANCE_SETTING) {
    error = "cannot read the tow distance (line 7) of " + path + ": at line " + std::to_string(reading.error->line) +
            ", " + reading.error->text;
    return false;
  }
  metres = reading.values.TOWDIST;
  return true;
}

// Keeps the trailing slash, so a file name can be appended directly: "a/b" gives "a/". A path
// without a slash gives an empty string, which leaves the name relative to the current directory.
std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Checks the columns from left to right and reports the first that fails in why. The values are
// parsed before the length check but used only after it.
std::optional<SurveyRecord> read_survey_record(std::string_view line, std::string& why) {
  line = record_line_trimmed(line);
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
  const std::optional<RecordDate> date = record_date(line);
  if (!date) {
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
  // Only kind D must carry a bearing. read_survey relies on this when it dereferences the bearing
  // of D records without testing it.
  if (v.kind == 'D' && !v.bearing) {
    why = v.bearing_too_wide ? "the bearing was recorded as asterisks" : "columns 40-44 are not a bearing";
    return std::nullopt;
  }
  // Picks the digits out of the first three columns and ignores anything else, so " 12" and "12 "
  // both give 12. Without a digit the number is -1, which keeps it apart from a real 0.
  int n = 0;
  bool digits = false;
  for (char c : line.substr(0, 3)) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0'), digits = true;
  }
  r.number = digits ? n : -1;
  r.effort = line[4] == '.';
  r.year = date->year;
  r.month = date->month;
  r.day = date->day;
  r.time = days_from_civil(date->year, date->month, date->day) * 86400 + *v.hour * 3600 + *v.minute * 60 + *v.second;
  r.text = std::string(record_text(line));
  return r;
}

std::string survey_companion(const std::string& track_path, std::string_view prefix) {
  return record_companion(track_path, prefix);
}

// Fills in only the time and position; course and speed stay as TrackPoint starts them.
TrackPoint survey_ship_at(const SurveyTrack& track, long long time) {
  TrackPoint p;
  p.time = time;
  TOWED_SHIP_AT(track.path, static_cast<double>(time), p.lat, p.lon);
  return p;
}

FixBearing survey_fix_bearing(const SurveyBearing& bearing) {
  FixBearing b;
  b.lat = bearing.lat;
  b.lon = bearing.lon;
  b.axis = bearing.axis;
  b.axis_sd = bearing.axis_sd;
  b.cone = bearing.relative;
  b.time = static_cast<double>(bearing.time);
  b.bear1 = bearing.bear1;
  b.bear2 = bearing.bear2;
  return b;
}

std::string survey_iso_time(long long time, long long shift_seconds) {
  using namespace std::chrono;
  long long t = time + shift_seconds;
  // Rounds the day down, also before 1970, so that the rest is never negative. For t = -1 plain
  // division would give day 0; this gives day -1 and rest 86399, printed as 1969-12-31T23:59:59.
  long long days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  long long rest = t - days * 86400;
  year_month_day date{sys_days{std::chrono::days{days}}};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), rest / 3600, rest / 60 % 60,
                rest % 60);
  return text;
}

// Starts from an empty Survey, so nothing of an earlier one remains. When it returns false, survey
// may be partly filled.
bool read_survey(const std::string& path, const SurveyOptions& options, Survey& survey, std::string& error) {
  survey = Survey{};
  survey.track_path = path;
  if (!read_records(path, survey.records, survey.warnings, error)) return false;

  // The tow distance.
  if (options.tow_metres) {
    // A tow distance given in the options wins, and the configuration file is then not opened.
    survey.tow_nm = *options.tow_metres / METRES_PER_NM;
    survey.tow_from = "--tow";
  } else {
    std::string config = folder_of(path) + CONFIG_FILE;
    double metres = SURVEY_DEFAULT_TOW_METRES;
    std::error_code exists_error;
    // With no configuration file the default distance stands, but one that is there and cannot be
    // read is an error, not a reason to use the default.
    if (std::filesystem::exists(config, exists_error)) {
      if (!tow_from_config(config, metres, error)) return false;
      survey.tow_from = config;
    } else {
      survey.tow_from = "default";
    }
    survey.tow_nm = metres / METRES_PER_NM;
  }

  // The track: the log file's fixes when it is there, else the records'.
  RecordedTrack recorded;
  if (!READ_RECORDED_TRACK(path, recorded, error)) return false;
  survey.log_path = recorded.log_path;
  survey.track_from_log = !recorded.log_path.empty();
  survey.warnings.insert(survey.warnings.end(), recorded.warnings.begin(), recorded.warnings.end());
  for (const RecordedPosition& p : recorded.points) {
    // Each position is kept twice: in points with its course and speed, and in path, which the
    // TOWED_ functions work from.
    survey.track.points.push_back(TrackPoint{p.time, p.lat, p.lon, p.course, p.speed});
    TOWED_ADD(survey.track.path, static_cast<double>(p.time), p.lat, p.lon);
  }

  if (options.read_fixes) {
    std::string fixes = fix_file_for(path);
    std::error_code ec;
    // A missing fix file is no error; fix_path just stays empty.
    if (!fixes.empty() && std::filesystem::exists(fixes, ec)) {
      if (!read_fixes(fixes, survey, error)) return false;
      survey.fix_path = fixes;
    }
  }

  for (std::size_t i = 0; i < survey.records.size(); ++i) {
    const SurveyRecord& r = survey.records[i];
    if (r.values.kind != 'D') continue;
    SurveyBearing b;
    b.record = i;
    b.time = r.time;
    b.relative = *r.values.bearing;
    // Gives the position and axis at the record's time for this tow distance. Without them the
    // bearing is dropped with a warning, while its record stays in the list.
    if (!TOWED_AT(survey.track.path, static_cast<double>(r.time), survey.tow_nm, b.lat, b.lon, b.axis)) {
      survey.warnings.push_back(at_line(path, r.line) + ": bearing left out: the ship has no track to give it an axis");
      continue;
    }
    b.axis_sd = TOWED_AXIS_SD(survey.track.path, static_cast<double>(r.time), survey.tow_nm, b.axis);
    TrackPoint ship = survey_ship_at(survey.track, r.time);
    b.ship_lat = ship.lat;
    b.ship_lon = ship.lon;
    // The angle is measured from the axis without telling the side, so both candidates are kept.
    // With axis 350 and relative 30 they are 320 and, from 380, 20.
    b.bear1 = to_0_360(b.axis - b.relative);
    b.bear2 = to_0_360(b.axis + b.relative);
    survey.bearings.push_back(b);
  }
  return true;
}
