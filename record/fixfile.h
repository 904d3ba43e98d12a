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
//            K the alarm acknowledged by the operator, W a fix withdrawn by
//            the operator, H a change of the devices' health; P, C, M, R, O
//            and Z of the candidate whales, below (other codes share columns
//            1-39; readers of fixes skip every code but F)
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
//   136-141  the whale's depth, metres, 0 decimals (the fit's posterior mean)
//   142-147  least and 148-153 greatest depth of its 95 % range, metres, 0 decimals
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
// The alarm raised by a candidate whale (see below) is a Z record, in the
// columns of an A record, its number the candidate's.
//
// An acknowledgement (K) holds columns 1-39 only: the number of the latest
// fix that raised the alarm (of a candidate, when the latest alarm record
// before it is a Z), the time the operator acknowledged it and the
// ship's position then.
//
// A withdrawal (W) holds columns 1-39 only: the number of the fix withdrawn,
// the time the operator withdrew it and the ship's position then. The fix's
// F record stays above it; a reader of the fixes that stand drops every fix
// a later W record names.
//
// A health change (H) is one line of the health history: a device or the
// clock changed colour in the strip, as told in the message area and in
// GPS.ERR (which is rewritten at each start; the fix file of a run never is).
// While the GPS item is amber or red the ship's position in columns 21-39 and
// in the track file is the last one received, frozen:
//
//   ....:....1....:....2....:....3....:....4....:....5....:....6....:....7
//      1 H 091410 031526  57.4980   -6.9100 AMBER GPS POSITION 16 S OLD
//
//   1-4      the item: 1 the GPS receiver, 2 the bearing device, 3 the
//            computer's clock against the receiver's
//   41-45    its colour now, left-justified: GREEN (back to good), AMBER or RED
//   47-120   the line as told, without its time (" GPS POSITION BACK", ...),
//            cut at column 120
//
// Candidate whales: the program groups the bearings as they arrive into
// candidates (numbered 1 up in a run, apart from the fixes' numbers) and the
// operator confirms or rejects them.
//
// A candidate proposed or grown (P) holds, in columns 1-158, the candidate's
// number and its fit as it stands now, in the layout of an F record (the
// range and bearing from the ship when it was written); from column 160 the
// times hhmmss of its bearings, oldest first, one blank between them (at
// most the newest CANDIDATE_MEMBERS_KEPT, so that the line stays readable):
//
//   ....:....1....:....2....:....3....:....4....:....5....:....6....:....7
//      4 P 091410 031526  57.4980   -6.9100  57.5241   -6.8437   2.52  52.
//   ....:....8....:....9....:....0....:....1....:....2....:....3....:....4
//      6  1.84  0.292  0.071  48. AMBIGUOUS   57.4722   -6.8580  1.93   12
//   ....:....5....:....6....:....7....:....8....:....9....:....0
//   .    0.   40.      085702 085818 085931 090112 090240 091410
//
// A confirmation (C) holds columns 1-39 (the candidate's number, when the
// operator confirmed it, the ship then) and in 40-44 the number of the whale
// fix it became; that fix's F record is written just before it.
// An absorption (M) holds columns 1-39 and in 40-44 the number of the
// candidate that took its bearings: the candidate is gone, that one grew.
// A rejection (R) and a candidate forgotten (O: all its bearings older than
// the grouping's window) hold columns 1-39 only. After any of C, M, R and O
// the candidate is no longer shown.
//
// Number fields follow the track file's rules (right-justified, asterisks
// when too wide), with one more: the first column of each field from column
// 21 on is always blank, so that no value runs into the one before it (an RMS
// of 6.83 beside a semi-axis of 830.868 nm would read "6.83830.868"). A value
// too wide for the rest of its columns is written as asterisks and read back
// as no value (NaN; -1 for a count or a radius). The reader takes a number
// only in the writer's layout: a field shifted or cut by damage to the line
// is refused, never read as another number. Records are appended as the track file's are: opened,
// written in one piece, flushed to disk and closed, under the record lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FixRecord {
  int32_t number = 0;
  char code = 'F';
  int hour = 0, minute = 0, second = 0;  // when the fix was made
  int month = 0, day = 0, year = 0;      // year within the century
  double ship_lat = 0, ship_lon = 0;     // the ship then, degrees
  double lat = 0, lon = 0;               // the fix, degrees
  // Values too wide for their columns are NaN (the doubles) or -1 (n, zone_m)
  // when read back.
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
  int32_t other = 0;                     // C: the whale fix it became; M: the candidate that absorbed it
  std::vector<int32_t> members;          // P: times hhmmss of its bearings, oldest first
};

// Codes of column 6.
constexpr char FIX_CODE = 'F', ALARM_CODE = 'A', ACKNOWLEDGED_CODE = 'K', WITHDRAWN_CODE = 'W';
constexpr char CANDIDATE_ALARM_CODE = 'Z';
constexpr char PROPOSED_CODE = 'P', CONFIRMED_CODE = 'C', ABSORBED_CODE = 'M', REJECTED_CODE = 'R',
               FORGOTTEN_CODE = 'O';

// Whether a record of this code ends the candidate it names (C, M, R, O).
bool ENDS_CANDIDATE(char CODE);

// The most bearing times a P record holds: the newest, so that the line stays
// within what every reader of the file takes (4096 characters).
constexpr std::size_t CANDIDATE_MEMBERS_KEPT = 500;

// The record line of a fix, without the line end.
std::string fix_record_line(const FixRecord& record);

// One line of a fix file (without its line end) read back. Pure: no file, no
// state. For an A or Z record columns 1-78 are read, for a P record all of it, for
// C and M columns 1-44, for any other code but F columns 1-39. `error` names
// the columns that do not hold what they should; `record` is empty then.
struct FixRecordReading {
  std::optional<FixRecord> record;
  std::string error;
};
FixRecordReading read_fix_record(std::string_view line);

// One health change: the stamp (item number, code H, time, date, the ship's
// position) and what changed.
struct HealthChange {
  FixRecord stamp;    // number: HEALTH_GPS_ITEM, ... ; code: HEALTH_CODE
  std::string level;  // GREEN, AMBER or RED
  std::string text;   // the line as told, without its leading blank and its time
};
constexpr char HEALTH_CODE = 'H';
constexpr int HEALTH_GPS_ITEM = 1, HEALTH_BEARING_ITEM = 2, HEALTH_CLOCK_ITEM = 3;

std::string health_record_line(const HealthChange& change);

// An H line read back (pure). `error` names the columns that do not hold
// what they should; `change` is empty then, and for a line of another code.
struct HealthChangeReading {
  std::optional<HealthChange> change;
  std::string error;
};
HealthChangeReading read_health_record(std::string_view line);

// The fix file that goes with a track file: VELT0905.315 gives FIX_0905.315
// (in the same directory). Empty when the name is not a track file's.
std::string fix_file_for(std::string_view track_file);

// Stamps the record with the clock, the date and the ship's position
// (CURLAT, CURLONG) and appends it to FIXFILE, unless records are not kept
// (replay). A file that cannot be appended to stops the program, as the
// track file does.
void RECORD_WHALE_FIX(FixRecord& record);

// Stamps and appends a health change as RECORD_WHALE_FIX does a fix. ITEM:
// HEALTH_GPS_ITEM, ...; LEVEL: GREEN, AMBER or RED; TEXT: the line as told.
// Nothing while no fix file is named (a replay, a test of the step alone).
void RECORD_HEALTH_CHANGE(int ITEM, const std::string& LEVEL, const std::string& TEXT);
