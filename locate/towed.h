// The towed array: where the hydrophones were and which way the array
// pointed when a bearing was taken. The ship's track is a path built from its
// positions as they arrive (live, every GPS position; from the records, every
// recorded one); the cable follows the ship's own wake, so the hydrophones
// are at the point the ship passed the tow distance earlier along that path,
// and the array lies along the wake there. Every fit (live, in a replay, in
// the offline tools) asks this one model; the plot's drawn lines keep their
// own rule and are not made here.
//
// Units and conventions: times in seconds on any one continuous scale per
// track (packed local time live, the records' date and time offline);
// latitudes and longitudes in degrees, north and east positive; distances in
// nautical miles (one minute of arc); directions in degrees true, 0 to 360.
//
// The path. Between two positions the ship sails the great circle at a steady
// speed; distance run is summed along those legs. Positions are held as unit
// vectors, so the 180 degree meridian and the poles' neighbourhood need no
// special case.
//
// The axis, and how it is smoothed. Recorded positions keep 4 decimals
// (about 11 m), so the direction between neighbouring positions a few tens
// of metres apart is off by degrees. The axis is instead the direction, at
// the hydrophones, of a line or curve fitted by least squares to a window of
// track about them (x along the window's chord, y across it), integrated
// along the path's legs rather than over the positions alone, so that a
// window weighs the same whatever the spacing of the positions. The window is
// the longest that the track fills as closely as rounding to 4 decimals
// would leave it (see TOWED_AXIS_NOISE_FACTOR), tried in this order:
// - straight lines y = a + b x over windows from TOWED_AXIS_LONGEST_NM either
//   side down to TOWED_AXIS_SHORTEST_NM: on a straight leg the rounding
//   errors average out over up to 1.6 nm of track (the axis keeps within
//   0.1 degree of the course on rounded tracks at 5 and 10 knots), and a
//   line's slope is as steady at the hydrophones wherever they lie in it;
// - then, in a turn, curves y = a + b x + c x^2 over windows centred on the
//   hydrophones as far as the tow allows, halving to the shortest: on a
//   steady turn the window is symmetric about the hydrophones and the
//   fitted direction is the tangent there, so the smoothing does not make
//   the axis lag the turn. Where a window straddles the start or end of a
//   turn the axis is a few degrees off (up to 4 on the ship's own positions
//   every second, up to 9 on records every 10 s at 5 knots through a 90
//   degree turn at a degree a second): the records cannot place the bend
//   more closely.
// Ahead of the hydrophones a window reaches at most to where the ship was at
// the bearing's time (only the past track is used, so a fix made live,
// later in a replay or offline sees the same axis); with a tow shorter than
// the half-window it reaches that much further astern instead. Windows stop
// at the track's first position.
//
// Awkward cases, each tested: a track shorter than the tow (the hydrophones
// stream straight astern of the first position, on the line of the track
// sailed so far), a ship stopped (no distance run: the hydrophones stay),
// positions in one second (the later counts), a position earlier than the
// last (left out), the 180 degree meridian.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "geo/units.h"

// A track of 12 hours at one position a second is reserved at the first
// position, so that appending never copies the track during a survey.
constexpr long TOWED_RESERVE = 12L * 3600L;

// Distance run is measured in steps of at least this many nautical miles
// (37 m): summed over every second's rounded or jittering position it would
// count the zigzag of the errors as way made and put the hydrophones too near
// the ship. A step's error across the track lengthens it by a fraction of
// about (error / step)^2 / 2, under 1 % here.
constexpr double TOWED_STEP_NM = 0.02;

// Half the length of track over which the axis is fitted, nautical miles:
// the longest window, and the shortest it is narrowed to in a turn.
constexpr double TOWED_AXIS_LONGEST_NM = 0.8;
constexpr double TOWED_AXIS_SHORTEST_NM = 0.025;
// A window is narrowed while the fitted curve misses the track (RMS across
// it) by more than TOWED_AXIS_NOISE_FACTOR times the spread that rounding to
// 4 decimals gives across the track there, plus TOWED_AXIS_MISFIT_NM
// (nautical miles; half a metre). The rule is the same whatever the
// positions' precision, so the live track (full precision) and the recorded
// one choose the same windows.
constexpr double TOWED_AXIS_NOISE_FACTOR = 1.0;
constexpr double TOWED_AXIS_MISFIT_NM = 0.5 / METRES_PER_NM;

struct TowedTrack {
  std::vector<double> time;                 // seconds, strictly increasing
  std::vector<std::array<double, 3>> at;    // position as a unit vector (x to 0N 0E, z to the north pole)
  std::vector<double> along;                // nautical miles run from the first position, never decreasing
  std::size_t anchor = 0;                   // the position distance run is measured from (see TOWED_STEP_NM)
  std::size_t anchor_before = 0;            // the anchor before the last position was added
};

// Appends the ship's position at TIME. A position in the same second as the
// last replaces it; one earlier than the last is left out (false). Constant
// time.
bool TOWED_ADD(TowedTrack& TRACK, double TIME, double LAT, double LON);

// The ship at TIME, between the positions around it (the first or last
// position outside the track). False on an empty track.
bool TOWED_SHIP_AT(const TowedTrack& TRACK, double TIME, double& LAT, double& LON);

// Where the hydrophones were at TIME, TOW nautical miles astern along the
// wake, and the array's AXIS there (the way the ship's end points, degrees
// true). False when the ship has not yet moved along the track (no axis).
bool TOWED_AT(const TowedTrack& TRACK, double TIME, double TOW, double& LAT, double& LON, double& AXIS);

// How far AXIS, the axis TOWED_AT gave at TIME, may be off the array's
// own, degrees (one standard deviation). On a straight leg the cable lies along the
// wake; in a turn it is pulled across the bend by a share no track tells,
// so the axis is taken as uncertain by as much as it turned over the last
// TOWED_SWING_S, up to TOWED_SWING_SD_MAX. On the simulator's cable (which
// models the cable on its own) the axes of bearings in turns are off by
// 2.2 degrees RMS, and by about as much as the axis turned in the minute
// before: 0.5 after half a degree, 1.0 after one to two, 1.6 to 2.4 after
// more. 0 when TOWED_AT has no axis a minute before.
constexpr double TOWED_SWING_S = 60;
constexpr double TOWED_SWING_SD_MAX = 2.5;
double TOWED_AXIS_SD(const TowedTrack& TRACK, double TIME, double TOW, double AXIS);
