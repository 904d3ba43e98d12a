// The whale fix file FIX_hhmm.Mdd: one record per whale fix the operator made
// at the cursor, beside the track file of the same run (same hhmm.Mdd). The
// track, backup and log files are not touched by it.
//
//   ....:....1....:....2....:....3....:....4....:....5....:....6....:....7
//      3 F 091410 031526  57.4980   -6.9100  57.5241   -6.8437   2.52  52.
//   ....:....8....:....9....:....0....:....1....:....2....:....3....:
//     14  1.84  0.292  0.071  48. RESOLVED    57.4722   -6.8580  9.41
//
//   columns  content
//   1-4      fix number (integer)
//   6        code: F a whale fix, A the exclusion-zone alarm raised by a fix,
//            K the alarm acknowledged by the operator (other codes share
//            columns 1-39; readers of fixes skip every code but F)
//   8-13     time hhmmss, 15-20 date mmddyy, when the fix was made (the
//            computer's clock, as in the track file)
//   21-29    ship's latitude, 30-39 ship's longitude, degrees, 4 decimals
//   40-48    fix latitude, 49-58 fix longitude, degrees, 4 decimals
//   59-65    range from the ship, nautical miles, 2 decimals
//   66-70    bearing from the ship, degrees true, 0 decimals
//   71-74    bearings used (integer)
//   75-80    RMS angle residual, degrees, 2 decimals
//   81-87    semi-major axis of the 95 % error ellipse, nautical miles, 3 decimals
//   88-94    semi-minor axis, nautical miles, 3 decimals
//   95-99    direction of the major axis, degrees true 0 to 180, 0 decimals
//   101-110  verdict, left-justified: RESOLVED, AMBIGUOUS or OTHER_SIDE
//   111-119  mirror latitude, 120-129 mirror longitude, degrees, 4 decimals,
//   130-135  mirror RMS residual, degrees, 2 decimals; all three blank when the
//            other side of the array has no solution
//   137-141  the whale's depth, metres, 0 decimals (the fit's posterior mean)
//   143-147  least and 149-153 greatest depth of its 95 % range, metres, 0 decimals
//   155-158  POOR when the bearings fit worse than their spread explains (POOR
//            FIT: the ellipse is widened by it), else blank
//   Columns 136-158 came later: a record that ends at column 135 is a fix of
//   a still whale at the surface, and reads with no depth.
//
// An alarm record (A) holds, after column 39, the position that lies inside
// the zone (the fix, or its mirror solution while the side is not known):
//
//   ....:....1....:....2....:....3....:....4....:....5....:....6....:....7....:...
//      3 A 091412 031526  57.4980   -6.9100  57.5011   -6.9130  0.227   500 FIX
//
//   40-48    latitude, 49-58 longitude of that position, degrees, 4 decimals
//   59-65    its range from the zone's centre, nautical miles, 3 decimals
//   66-71    the zone's radius, metres (integer)
//   73-78    FIX, or MIRROR when only the mirror solution lies inside
//
// An acknowledgement (K) holds columns 1-39 only: the number of the latest
// fix that raised the alarm, the time the operator acknowledged it and the
// ship's position then.
//
// Number fields follow the track file's rules (right-justified, asterisks
// when too wide). Records are appended as the track file's are: opened,
// written in one piece, flushed to disk and closed, under the record lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FixRecord {
  int32_t number = 0;
  char code = 'F';
  int hour = 0, minute = 0, second = 0;  // when the fix was made
  int month = 0, day = 0, year = 0;      // year within the century
  double ship_lat = 0, ship_lon = 0;     // the ship then, degrees
  double lat = 0, lon = 0;               // the fix, degrees
  double range = 0;                      // from the ship, nautical miles
  double bearing = 0;                    // from the ship, degrees true
  int32_t n = 0;                         // bearings used
  double rms = 0;                        // RMS cone residual, degrees
  double major = 0, minor = 0;           // 95 % ellipse semi-axes, nautical miles
  double orient = 0;                     // major axis, degrees true, 0 to 180
  std::string verdict;                   // RESOLVED, AMBIGUOUS or OTHER_SIDE
  bool mirror = false;                   // the mirror solution below was fitted
  double mirror_lat = 0, mirror_lon = 0, mirror_rms = 0;
  bool has_depth = false;                // columns 137-158 were written
  double depth = 0, depth_lo = 0, depth_hi = 0;  // the whale's depth and its 95 % range, metres
  bool poor = false;                     // POOR FIT
  int32_t zone_m = 0;                    // A: the zone's radius, metres
  bool by_mirror = false;                // A: the mirror solution is the one inside
};

// Codes of column 6.
constexpr char FIX_CODE = 'F', ALARM_CODE = 'A', ACKNOWLEDGED_CODE = 'K';

// The record line of a fix, without the line end.
std::string fix_record_line(const FixRecord& record);

// One line of a fix file (without its line end) read back. Pure: no file, no
// state. For an A record columns 1-78 are read, for any other code but F
// columns 1-39. `error` names
// the columns that do not hold what they should; `record` is empty then.
struct FixRecordReading {
  std::optional<FixRecord> record;
  std::string error;
};
FixRecordReading read_fix_record(std::string_view line);

// The fix file that goes with a track file: VELT0905.315 gives FIX_0905.315
// (in the same directory). Empty when the name is not a track file's.
std::string fix_file_for(std::string_view track_file);

// Stamps the record with the clock, the date and the ship's position
// (CURLAT, CURLONG) and appends it to FIXFILE, unless records are not kept
// (replay). A file that cannot be appended to stops the program, as the
// track file does.
void RECORD_WHALE_FIX(FixRecord& record);
