// The texts (column 40 on) of the track records whose text has a layout of
// its own: the bearing ("D"), the course record ("*") and the position mark
// ("S"). The bearing's is read back with the record's other columns
// (record/replayrecord). The live
// program writes them, the simulator's batch mode writes the course record,
// and the replay, the recorded-track reader and the offline tools read them
// back: each layout is written here once, both ways. Pure: no shared state.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// A bearing record's text: the bearing as received or entered (5 columns, 1
// decimal, degrees, 0 ahead to 180 astern). 42.5 degrees: " 42.5".
std::string BEARING_TEXT(double bearing);

// A course record's text: 15 blanks, the ship's course (5 columns, 0
// decimals, degrees true) and speed (5 columns, 1 decimal, knots).
// 45 degrees at 10 knots: "               " then "  45. 10.0".
std::string COURSE_TEXT(double course, double speed);

// A course record's values read back from its text; a field of asterisks,
// blanks or anything not in the layout reads NaN.
struct CourseText {
  double course = NAN;  // degrees true
  double speed = NAN;   // knots
};
CourseText read_course_text(std::string_view text);

// A mark's text: the marked point's latitude and longitude as whole degrees
// (5 columns) and minutes (5 columns, 1 decimal) of the magnitude, without
// sign or hemisphere, then its bearing (5 columns, 0 decimals, degrees true)
// and distance (5 columns, 1 decimal, nautical miles) from the ship.
// 57.5467 N 6.9383 W, 337 degrees, 2.3 miles: "   57 32.8    6 56.3 337.  2.3".
std::string MARK_TEXT(double lat, double lon, double bearing, double distance);

// A mark read back: the magnitudes of the latitude and longitude (degrees),
// bearing and distance as written. Empty when a field is not in the layout
// or the position is beyond 90 or 180 degrees.
struct MarkText {
  double lat = 0, lon = 0;     // degrees, magnitude only
  double bearing = 0;          // degrees true
  double distance = 0;         // nautical miles
};
std::optional<MarkText> read_mark_text(std::string_view text);
