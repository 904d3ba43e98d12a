// Where is the whale: the position that best explains a set of bearings to
// one calling animal, which of the two lines of each bearing pair is the true
// one, and how sure the fit is. The live plot, the replay and the offline
// tool all call FIX_WHALE with plain values; it knows nothing of the shared
// tracking state or of the window layer.
//
// The model. Each bearing i was taken where the towed hydrophones were (its
// origin) and gives two candidate true bearings, one each side of the array's
// axis. The true one is the great-circle azimuth from the origin to the whale
// plus a Gaussian error of SIGMA degrees. With the line of each bearing
// chosen, the maximum-likelihood position minimises
//     S = sum over i of (r_i / SIGMA)^2,  r_i = azimuth(origin_i -> fix) - bearing_i
// (r_i folded into [-180, 180]). S is the fit's chi-square.
//
// How it is fitted:
// 1. Capture: a bearing takes part when one of its lines passes ahead of its
//    origin within CAPTURE nautical miles of the operator's point; of its two
//    lines it starts on the one nearer the point (or on the side the caller
//    gives, which is then kept). Fewer than 3 bearings: NO_FIX.
// 2. Start: the linear least-squares crossing of the chosen lines (each line
//    a great circle; solved in the gnomonic plane at the operator's point,
//    where great circles are straight lines). Bearings whose two lines are
//    less than 10 SIGMA apart (nearly dead ahead or astern, where the nearer
//    line to the point is as likely the wrong one) are left out of this
//    crossing and of a first fit, when at least 3 others remain, and then
//    take the line nearer that fit. Numerically parallel lines, or a
//    crossing behind the origins of half the lines or more: NO_FIX.
// 3. Levenberg-Marquardt on the angle residuals, directly on the sphere: the
//    fix is a unit vector, each step is taken in the tangent plane at the
//    current fix, and azimuths and their derivatives are exact
//    (azimuth = atan2(fix . east_i, fix . north_i) at the origin). No flat
//    projection, so no error grows with latitude or with the spread of the
//    origins, and nothing breaks at the 180 degree meridian.
// 4. Each free bearing then takes the line nearer the fitted azimuth; the fit
//    is repeated until no line changes. No convergence, or a fix behind any
//    used line's origin at the end: NO_FIX.
// 5. The mirror solution: the same fit on the other line of every used
//    bearing (lines kept as they are).
//
// Covariance: the Cramer-Rao form SIGMA^2 (J^T J)^-1 at the fix, J the
// derivatives of the azimuths (radians) with respect to the fix's east and
// north offsets (nautical miles). It is NOT scaled by the residuals: SIGMA is
// the known accuracy of the bearing device and the operator, and the RMS
// residual is reported beside it so that a SIGMA that is too optimistic shows.
// The 95 % error ellipse has semi-axes sqrt(5.991 * eigenvalue) (5.991 is the
// 95 % point of chi-square with 2 degrees of freedom).
//
// The verdict: a likelihood-ratio test between the two solutions. Both have
// the same number of bearings and of parameters, so twice the log-likelihood
// ratio is D = S_mirror - S_fix:
//   D > 9      RESOLVED    the mirror fits clearly worse (likelihood ratio > e^4.5, about 90);
//   D < -9     OTHER_SIDE  the mirror fits clearly better: the point was on the mirror crossing;
//   otherwise  AMBIGUOUS   both fit: on a straight track they cannot be told apart.
// A mirror whose lines do not cross ahead of their origins, or whose fit does
// not converge, counts as fitting clearly worse (RESOLVED).
// False alarm: for Gaussian errors and a fit linear near its solution, D is
// about normal with mean s^2 and spread 2s, s being the distance between the
// two models in units of SIGMA; the chance that the wrong side passes the
// threshold T is then Phi(-(T + s^2) / 2s), largest at s = sqrt(T), so at most
// Phi(-3) = 0.13 % for T = 9 whatever the geometry.
#pragma once

#include <string>
#include <vector>

// One bearing as the fit needs it.
struct FixBearing {
  double lat = 0, lon = 0;      // origin: where the hydrophones were, degrees, north and east positive
  double axis = 0;              // the array's axis there (the way the ship's end points), degrees true, 0 to 360
  double cone = 0;              // the measured angle between that axis and the whale, degrees, 0 ahead to 180 astern
  double time = 0;              // when it was taken, seconds, on any scale shared by the request's bearings
  bool stale = false;           // taken while the ship's position was stale: left out of the fit and counted
  double bear1 = 0, bear2 = 0;  // axis - cone and axis + cone, degrees true, 0 to 360: the two horizontal lines
                                // of a whale at the array's own depth
  int side = 0;                 // 0: the line nearer the point, re-chosen by the fit; 1 or 2: that line, kept
};

struct FixRequest {
  std::vector<FixBearing> bearings;
  double lat = 0, lon = 0;  // the operator's point (the crossing clicked), degrees
  double capture = 0.5;     // nautical miles: how near the point a line must pass
  double sigma = 2.0;       // bearing error, one standard deviation, degrees
};

enum class FixVerdict { RESOLVED, AMBIGUOUS, OTHER_SIDE, NO_FIX };

struct WhaleFix {
  FixVerdict verdict = FixVerdict::NO_FIX;
  std::string reason;      // why there is no fix; empty otherwise
  double lat = 0, lon = 0;  // the fix, degrees
  int n = 0;               // bearings used
  std::vector<int> line;   // per bearing of the request: 0 not used, 1 or 2 the line used
  double rms = 0;          // RMS angle residual, degrees
  double chisq = 0;        // S of the fix
  double cov_ee = 0, cov_en = 0, cov_nn = 0;  // covariance of east and north, square nautical miles
  double major = 0, minor = 0;  // semi-axes of the 95 % error ellipse, nautical miles
  double orient = 0;            // direction of the major axis, degrees true, 0 to 180
  bool mirror = false;          // the mirror lines meet ahead of their origins and were fitted
  double mirror_lat = 0, mirror_lon = 0;  // the mirror solution, degrees
  double mirror_rms = 0;                  // its RMS angle residual, degrees
  double mirror_chisq = 0;                // its S
};

// The threshold on D and the 95 % point of chi-square with 2 degrees of
// freedom, as described above.
constexpr double FIX_SIDE_THRESHOLD = 9.0;
constexpr double FIX_ELLIPSE_CHISQ = 5.991464547107979;

void FIX_WHALE(const FixRequest& REQUEST, WhaleFix& FIX);

// "RESOLVED", "AMBIGUOUS", "OTHER_SIDE" or "NO_FIX".
const char* FIX_VERDICT_NAME(FixVerdict VERDICT);
