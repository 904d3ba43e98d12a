// The ship's positions as a recorded survey gives them: the fixes of the LOG_
// file beside the track file (one every stored fix) when it holds two or
// more, else the positions of the track file's own records. The fix at the
// cursor in a replay and the offline tools build their towed track from
// these, so both see the same track. Pure: files in, plain values out.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A recorded position of the ship.
struct RecordedPosition {
  long long time = 0;                // seconds since 1970-01-01 00:00 of the record's local date and time
  double lat = 0, lon = 0;           // degrees, north and east positive
  double course = NAN, speed = NAN;  // of a course record ("*"): degrees true, knots; NaN otherwise
};

struct RecordedTrack {
  std::string log_path;                 // the LOG_ file the positions came from; empty: the track file's records
  std::vector<RecordedPosition> points;  // in time order, times strictly increasing
  std::vector<std::string> warnings;     // each names its file and line
};

// Reads the positions for the track file at `track_path`. Records with no
// position yet (0, 0) are passed over; one earlier than the record before it
// (the computer's clock set back) is left out with a warning; of records in
// one second the last counts. Lines that are not records are passed over
// here (the readers of the records name them). False with `error` set when
// the track file cannot be read.
bool READ_RECORDED_TRACK(const std::string& track_path, RecordedTrack& track, std::string& error);

// The full year of a record's two-digit year: the records were written from
// 1970 on.
int record_year(int yy);

// A record line's local date, columns 13-18 (mmddyy); empty when they do not
// hold a date of the calendar.
struct RecordDate {
  int year = 0, month = 0, day = 0;
};
std::optional<RecordDate> record_date(std::string_view line);

// The seconds (as RecordedPosition::time) of a record line's local date and
// time, columns 6-11 and 13-18; empty when they are not a time and a date.
// Two-digit years are from 1970 on.
std::optional<long long> record_seconds(std::string_view line);

// The name of a companion file beside `track_path`: the same hhmm.Mdd with
// another four-letter prefix ("LOG_", "FIX_"). Empty when the file name is
// not of the form PPPPhhmm.Mdd.
std::string record_companion(const std::string& track_path, std::string_view prefix);
