// A recorded survey read back for the offline tools: the records of a track
// file, the ship's track (from the fixes of the matching LOG_ file when it is
// beside the track file, else from the records' own positions) and every
// bearing with the place the hydrophones had when it was taken.
//
// Unlike the replay's drawn lines, which show the plot as the operator saw
// it, this places each bearing where the towed array was (TOWED_AT: the
// hydrophones along the wake, the array's axis there), as the fix at the
// cursor does live and in a replay. The record layout is read by the
// replay's own reader; only the fields replay has no use for (sequence
// number, effort mark, date, text) are taken here.
//
// Plain values in and out: no shared tracking state, no window layer.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locate/towed.h"
#include "locate/whalefix.h"
#include "record/fixfile.h"
#include "record/recordedtrack.h"
#include "record/replay.h"

// Tow distance when neither the command line nor BRONVELT2.INP gives one.
constexpr double SURVEY_DEFAULT_TOW_METRES = 300.0;

// One readable record of a track or log file.
struct SurveyRecord {
  long line = 0;           // line number in its file, from 1
  ReplayRecord values;     // kind, time, position, bearing as replay reads them
  int number = 0;          // sequence number, columns 1-3
  bool effort = false;     // "." in column 5: survey effort was on
  int year = 0, month = 0, day = 0;  // the computer's local date (four-digit year)
  long long time = 0;      // seconds since 1970-01-01 00:00 of that local date and time
  std::string text;        // column 40 on, trailing blanks removed
};

// A position of the ship at a time.
struct TrackPoint {
  long long time = 0;    // as SurveyRecord::time
  double lat = 0, lon = 0;  // degrees, north and east positive
  double course = NAN, speed = NAN;  // of a course record ("*"): degrees true, knots; NaN otherwise
};

// A "D" record with the place and axis of the array when it was taken.
struct SurveyBearing {
  std::size_t record = 0;   // index into Survey::records
  long long time = 0;
  double relative = 0;      // the bearing as recorded: the cone angle from the array's axis, degrees
  double ship_lat = 0, ship_lon = 0;  // the ship at the bearing's time
  double lat = 0, lon = 0;  // origin: the hydrophones, the tow distance back along the wake
  double axis = 0;          // the array's axis there, degrees true
  double axis_sd = 0;       // how far that axis may be off, degrees (see TOWED_AXIS_SD)
  double bear1 = 0, bear2 = 0;  // axis - relative and axis + relative, 0 to 360
};

// The ship's track: its recorded positions, and the towed array's path
// built from them.
struct SurveyTrack {
  std::vector<TrackPoint> points;  // in time order, times strictly increasing
  TowedTrack path;                 // the same positions, times as SurveyRecord::time
};

// The bearing as the whale fit takes it.
FixBearing survey_fix_bearing(const SurveyBearing& bearing);

// A whale fix of the FIX_ file beside the track file.
struct SurveyFix {
  long line = 0;        // line number in the fix file, from 1
  long long time = 0;   // when the fix was made, as SurveyRecord::time
  FixRecord record;
};

// A record of the FIX_ file that is not a fix: an alarm (A), its
// acknowledgement (K), and the codes to come. Columns 1-39 are read for
// every code (number, time, the ship's position), the rest as its code has it.
struct SurveyFixEvent {
  long line = 0;        // line number in the fix file, from 1
  long long time = 0;   // as SurveyRecord::time
  FixRecord record;
  std::string text;     // columns 41 on (after the blank of column 40), trailing blanks removed
};

struct SurveyOptions {
  std::optional<double> tow_metres;  // overrides BRONVELT2.INP beside the file
  bool read_fixes = false;           // also read the FIX_ file beside the track file
};

struct Survey {
  std::string track_path;
  std::string log_path;            // the LOG_ file read, empty when there was none
  std::vector<SurveyRecord> records;  // the readable records of the track file, in file order
  SurveyTrack track;               // the ship's positions in time order
  bool track_from_log = false;     // the positions are the LOG_ file's fixes
  std::vector<SurveyBearing> bearings;  // bearing records that could be placed, in file order
  std::string fix_path;            // the FIX_ file read, empty when none was there (or none was asked for)
  std::vector<SurveyFix> fixes;    // its readable whale fixes (code F), in file order, less those the
                                   // operator withdrew (W) and wrong-side ones of older files (OTHER_SIDE)
  std::vector<SurveyFixEvent> fix_events;  // its other readable records, in file order
  double tow_nm = 0;               // tow distance used, nautical miles
  std::string tow_from;            // where it came from: "--tow", the INP's path, or "default"
  std::vector<std::string> warnings;  // each names its file and line
};

// Reads the track file at `path` and what lies beside it. False with `error`
// set when the track file (or a BRONVELT2.INP that must be used) cannot be
// read; records that cannot be read are skipped with a warning. With
// `read_fixes`, a FIX_ file beside the track file that cannot be opened is an
// error too; of its lines, fixes go to `fixes`, records of other codes
// (alarms) to `fix_events`, and lines that cannot be read are skipped with a
// warning.
bool read_survey(const std::string& path, const SurveyOptions& options, Survey& survey, std::string& error);

// The name of a companion file beside `track_path`: the same hhmm.Mdd with
// another four-letter prefix ("LOG_", "FIX_"). Empty when the file name is
// not of the form PPPPhhmm.Mdd.
std::string survey_companion(const std::string& track_path, std::string_view prefix);

// Reads one line of a track or log file. Empty with `why` set when the line
// holds no usable record.
std::optional<SurveyRecord> read_survey_record(std::string_view line, std::string& why);

// The ship's position at `time`, between the track points around it (the
// first or last point outside the track). The track must not be empty.
TrackPoint survey_ship_at(const SurveyTrack& track, long long time);

// "2026-03-15T09:04:50" for a time as SurveyRecord::time, shifted by
// `shift_seconds` (to give UTC from the computer's local time).
std::string survey_iso_time(long long time, long long shift_seconds = 0);
