// Where is the whale: the position that best explains a set of bearings to
// one calling animal, how sure that is, and which side of the array it is
// on. The live plot, the replay and the offline tool all call FIX_WHALE with
// plain values; it knows nothing of the shared tracking state or of the
// window layer.
//
// What the bearings are. A towed pair of hydrophones measures the cone angle
// between the array's axis and the straight line to the whale, 0 ahead to
// 180 astern, not a horizontal bearing, and not the side. For a whale a
// horizontal distance r off and dz below the array,
//     cos(cone) = (u . w) / sqrt(|w|^2 + dz^2)
// with w the horizontal vector from the hydrophones to the whale and u the
// axis's unit direction. A deep whale close by gives the cones of a shallow
// whale farther off; a whale swimming along the track gives the cones of a
// still whale at another range. The fit carries both doubts into its region
// instead of hiding them.
//
// The model. Each bearing i (origin o_i, axis u_i, cone c_i, time t_i) is
//     c_i = cone(p + v (t_i - t0) - o_i, dz) + e_i,   e_i ~ N(0, SIGMA^2)
// with the unknowns p, the whale's horizontal position at t0 (the newest
// bearing used), v its horizontal velocity and d its depth (dz = d - the
// array's depth). Priors: each component of v normal with spread `swim_mps`
// (0: a still whale); d uniform over [`depth_min_m`, `depth_max_m`]; p flat.
// Cones of exactly 0 or 180 are the device's limits: the true cone lies
// somewhere beyond the last step it can tell, so such a bearing only says the
// cone is within SIGMA of its limit (no penalty there, the usual square
// beyond: a one-sided stand-in for the censored likelihood).
//
// The method: maximum a posteriori with a Laplace approximation, on a grid of
// depths, mixed by evidence.
// 1. Capture and start, on the horizontal lines axis -/+ cone (the lines of a
//    whale at the array's depth, as drawn): a bearing takes part when one of
//    its lines passes ahead of its origin within CAPTURE nautical miles of
//    the operator's point. Stale bearings (`stale`: the ship's position was
//    stale when it was taken) are left out and counted. The least-squares
//    crossing of the lines nearer the point, refined on the sphere
//    (Levenberg-Marquardt on the angle residuals, lines re-chosen until none
//    changes), starts the clicked side; the same on the other line of every
//    bearing starts the mirror side. Fewer than 3 bearings or parallel lines:
//    NO_FIX. The lines are the cones only of a still whale at the array's
//    depth: for that model alone, lines that never cross ahead (or whose
//    crossing does not settle) are NO_FIX too; under depth or swimming (a
//    deep whale close to the track gives such cones) the cone fit starts at
//    the operator's point instead.
// 2. The depth range is cut into equal slices of at most 50 m (one slice
//    when it is a single depth). At the middle depth of each slice and for
//    each side, Levenberg-Marquardt finds the MAP of (p, v) on a plane
//    tangent to the sphere at the operator's point (origins and axes are
//    projected there; within the few miles a fix spans the plane departs
//    from the sphere by far less than a metre). The Gauss-Newton Hessian H
//    (the priors' precision added) gives the node's covariance H^-1 and its
//    evidence Z = exp(-S / 2) / sqrt(det H), S the penalised chi-square.
//    The Gaussian is then checked along its long axis: S is evaluated at the
//    edge of the node's 95 % region on either side (the velocity following
//    the Gaussian's regression on the position), where it should have risen
//    by 5.99; the node is widened along the axis by the mean of the two
//    sides' shortfalls (up to 16 times in variance) and its evidence by the
//    volume gained. A few bearings on a short stretch of one leg tell the
//    range by a slope whose inverse it is, and S rises far more slowly on the
//    far side than the curvature at the best fit says: on the simulator's
//    sea the region of a whale's first 5 bearings held it in 75 % of whales
//    without this check, 91 % with it.
//    A node belongs to the side of the most nearly abeam bearing its whale
//    lies on, whichever side it was started from: close to the ship a deep
//    whale's nodes cross that bearing's axis line as the depth grows. Each
//    depth starts from both sides' nodes of the depth before (the first
//    depth also from the crossings and the point); a depth a side lacks, or
//    holds clearly less than its mirror image, is tried again from the
//    other side's node mirrored, unless that image fits worse by more than
//    the bearings' count in S (through a turn, where the fit from it only
//    slides back). A node ends when its step would lower S by less than
//    1e-4; a node beyond LINE_REACH_NM of an origin is dropped.
// 3. Each side's posterior of p is the mixture of its nodes' Gaussians
//    weighted by Z (times the slice's width, all equal): the fix is the
//    mixture's mean, its covariance the mixture's (the nodes' covariances
//    plus the spread of their means). The 95 % region is the ellipse of that
//    covariance round the mean scaled to hold 95 % of the mixture (each
//    node's Gaussian stood in for by 64 fixed points): 5.991 (chi-square
//    with 2 degrees of freedom) for one node, more for a mixture spread
//    along a curve. The depth is the mixture's mean depth, its range the
//    2.5 % and 97.5 % points of the nodes' weights spread evenly over their
//    slices.
// Approximated: each node's posterior is Gaussian (Laplace; the Gauss-Newton
// Hessian drops the residuals' own curvature), the mixture is summed up by
// an ellipse, not its own shape, the depth prior by slices, the limits by
// the one-sided penalty, and the plane. Where the whale's depth nearly
// equals its distance from the array's line, a node's position precision is
// held to what its slice allows (see fit_node). Measured on the simulator's
// sea (400 encounters) the region holds the whale in 94 % of encounters, a
// little short of its 95 %. On straight legs the misses
// are mostly whales swimming fast along the track (the range such a speed
// implies, r u / (u - v), is skewed, and one Gaussian per depth has too thin
// a tail on its far side); in turns they lie just outside the ellipse
// (within about 1.6 times its semi-axes).
// On a straight leg the cones tell only the whale's distance from the
// array's line (in three dimensions) and its motion along the line, so depth
// and range trade freely and the mixture spreads over them: the region says
// by its size that the range is unknown.
//
// The side: the posterior mass of each side, Z summed over its nodes. With
// D = 2 ln(Z_clicked / Z_mirror):
//   D > 9      RESOLVED    the clicked side holds more than 90 times the mirror's mass;
//   D < -9     OTHER_SIDE  the mirror side holds more than 90 times the clicked's:
//                          the fix is made there and the click was on the mirror crossing;
//   otherwise  AMBIGUOUS   both sides fit (on a straight leg they cannot be told apart).
// No mirror side (its lines do not cross ahead, or every node slid back to
// the clicked side) counts as clearly worse.
//
// Misfit: the chi-square test of the data alone, S_data of the fix's best
// node against the 99 % point of chi-square with n - 2 degrees of freedom
// (n the bearings used; the velocity and the depth are held by their priors,
// so counting only the position as fitted makes the test slow to cry wolf).
// The 99 % point comes from the Wilson-Hilferty cube-root approximation,
// within 1 % of the exact point from 3 degrees of freedom on. Failing it is a
// POOR FIT. Every region, POOR FIT or not, is widened by f = S_data / (n - 2)
// of its own side where that exceeds 1 (the spread the residuals show
// instead of SIGMA); D is divided by the f of the side that fits better
// before the side is chosen. With the fix's f above 9 (an RMS residual three
// times SIGMA) the bearings are not one whale of the model: NO_FIX.
//
// Far off: a fix of the clicked side farther from the point than the capture
// distance, plus the most a whale's depth below the array moves the drawn
// lines' crossing (its slant distance exceeds its horizontal one by at most
// that depth), plus its own 95 % semi-major axis, was not made by the lines
// the operator clicked; a fix farther than LINE_REACH_NM from any origin
// used is beyond the lines drawn. Both are NO_FIX.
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
  int side = 0;                 // 0: the line nearer the point; 1 or 2: that line, for the capture and the start
  double axis_sd = 0;           // the axis's own error, degrees, one standard deviation (0 on a straight leg;
                                // more while the array swings through a turn): added to the cone's
};

struct FixRequest {
  std::vector<FixBearing> bearings;
  double lat = 0, lon = 0;  // the operator's point (the crossing clicked), degrees
  double capture = 0.5;     // nautical miles: how near the point a line must pass
  double sigma = 2.0;       // bearing error, one standard deviation, degrees
  double depth_min_m = 0;   // the whale's depth, metres below the surface: uniform between these
  double depth_max_m = 1000;
  double swim_mps = 0.7;    // spread of each horizontal component of the whale's velocity, m/s; 0: still
  double array_depth_m = 10;  // the hydrophones' depth, metres
  bool every_bearing = false;  // a fit only of all the bearings: NO_FIX at once when one passes farther than
                               // the capture (the candidates' grouping, which chose its bearings already)
};

enum class FixVerdict { RESOLVED, AMBIGUOUS, OTHER_SIDE, NO_FIX };

// One node of a fix's posterior: the whale at one depth on one side, at the
// time of the newest bearing used. What a new bearing of the same whale
// should read follows from the nodes (FIX_NODE_CONE).
struct FixNode {
  double lat = 0, lon = 0;     // degrees
  double ve = 0, vn = 0;       // velocity east and north, knots
  double depth_m = 0;          // metres
  double weight = 0;           // its share of the posterior, both sides together summing to 1
  bool mirror = false;         // on the side the fix is not
};

struct WhaleFix {
  FixVerdict verdict = FixVerdict::NO_FIX;
  std::string reason;      // why there is no fix; empty otherwise
  double lat = 0, lon = 0;  // the whale at the newest bearing used, degrees
  int n = 0;               // bearings used
  int stale = 0;           // bearings passing near the point left out: the ship's position was stale
  std::vector<int> line;   // per bearing of the request: 0 not used, 1 or 2 the line (side) of the fix
  double rms = 0;          // RMS cone residual at the fix's best depth, degrees (each residual scaled to SIGMA
                           // by its own error: a bearing of a swinging array counts less)
  double chisq = 0;        // its data chi-square
  bool poor = false;       // POOR FIT: the residuals are larger than SIGMA explains; the region is widened
  double chisq_limit = 0;  // the test's 99 % point
  double cov_ee = 0, cov_en = 0, cov_nn = 0;  // covariance of east and north, square nautical miles
  double major = 0, minor = 0;  // semi-axes of the 95 % error ellipse, nautical miles
  double orient = 0;            // direction of the major axis, degrees true, 0 to 180
  double depth = 0;             // the whale's depth, metres: posterior mean
  double depth_lo = 0, depth_hi = 0;  // its 95 % range, metres
  double speed = 0;             // the whale's horizontal speed (of the posterior mean velocity), m/s
  bool mirror = false;          // the other side has a solution (kept for AMBIGUOUS and OTHER_SIDE)
  double mirror_lat = 0, mirror_lon = 0;  // the other side's position, degrees
  double mirror_rms = 0;                  // its RMS cone residual, degrees
  double mirror_chisq = 0;                // its data chi-square
  double mirror_major = 0, mirror_minor = 0, mirror_orient = 0;  // its 95 % ellipse, as above
  double side_d = 0;            // D of the verdict, 2 ln of the fix's side's mass over the other's (after POOR FIT scaling)
  double time = 0;              // of the newest bearing used, on the request's scale
  std::vector<FixNode> nodes;   // the posterior's nodes, both sides, in depth order per side
};

// The threshold on D, the 95 % point of chi-square with 2 degrees of
// freedom, and how far the drawn lines reach.
constexpr double FIX_SIDE_THRESHOLD = 9.0;
constexpr double FIX_ELLIPSE_CHISQ = 5.991464547107979;
constexpr double LINE_REACH_NM = 10.0;

void FIX_WHALE(const FixRequest& REQUEST, WhaleFix& FIX);

// The cone (degrees) that BEARING would read of the whale of NODE (a node of
// a fix made at TIME), the hydrophones ARRAY_DEPTH_M deep.
double FIX_NODE_CONE(const FixNode& NODE, double TIME, const FixBearing& BEARING, double ARRAY_DEPTH_M);

// "RESOLVED", "AMBIGUOUS", "OTHER_SIDE" or "NO_FIX".
const char* FIX_VERDICT_NAME(FixVerdict VERDICT);

// The upper point of chi-square with DOF degrees of freedom that a share
// P (0.5 to 0.999) of draws stays below (Wilson-Hilferty).
double CHISQ_POINT(double P, double DOF);
