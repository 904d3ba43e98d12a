// The whale fix: capture and start on the horizontal lines (on the sphere),
// then the cone model of a whale at a depth, swimming, on a grid of depths
// mixed by evidence; the side, the misfit test and the region (see
// whalefix.h). Positions are unit vectors from the earth's centre; distances
// in the tangent plane are nautical miles (EARTH_RADIUS_NM of them to the
// radian, 21600 to the full circle as everywhere in the system).
#include "locate/whalefix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <utility>

#include "geo/greatcircle.h"
#include "geo/units.h"

namespace {

constexpr double EARTH_RADIUS_NM = 21600.0 / (2.0 * std::numbers::pi);
constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;

constexpr int MAX_STEPS = 100;       // Levenberg-Marquardt steps of one fit
constexpr int MAX_RECHOICES = 20;    // rounds of re-choosing lines
constexpr double STEP_DONE_NM = 1e-7;  // a step this small ends the fit
// Lines whose normal matrix is this close to singular do not cross: they are
// parallel to within rounding.
constexpr double PARALLEL_LIMIT = 1e-12;
// The point tells a bearing's lines apart only when they are well apart:
// nearly dead ahead or astern, the two lines lie within a few bearing errors
// of each other and the nearer one is as likely the wrong one. Such bearings
// wait out the first fit and get their line from it.
constexpr double CLEAR_SEPARATION_SIGMAS = 10;

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec unit(Vec a) { return (1.0 / std::sqrt(dot(a, a))) * a; }

// A position and its local east and north directions.
struct Frame {
  Vec p, east, north;
};

Frame frame_at_degrees(double lat, double lon) {
  const double cl = COS_DEG(lat), sl = SIN_DEG(lat), co = COS_DEG(lon), so = SIN_DEG(lon);
  return {{cl * co, cl * so, sl}, {-so, co, 0.0}, {-sl * co, -sl * so, cl}};
}

Frame frame_at(Vec p) {
  const double h = std::hypot(p.x, p.y);
  const Vec east = h > 0 ? Vec{-p.y / h, p.x / h, 0.0} : Vec{0.0, 1.0, 0.0};
  return {p, east, cross(p, east)};
}

void to_degrees(Vec p, double& lat, double& lon) {
  lat = std::atan2(p.z, std::hypot(p.x, p.y)) * DEGREES_PER_RADIAN;
  lon = std::atan2(p.y, p.x) * DEGREES_PER_RADIAN;
}

// Angle folded into [-pi, pi].
double fold(double radians) { return std::remainder(radians, 2.0 * std::numbers::pi); }

// One bearing prepared for fitting: its origin's frame and both lines as
// directions (radians true) and great-circle normals.
struct Line {
  Frame origin;
  double bear[2];
  Vec normal[2];
  int side;    // 0 or 1: the line in use
  bool fixed;  // the caller chose the side
};

// Great-circle azimuth from the origin to p, radians true.
double azimuth(const Frame& o, Vec p) { return std::atan2(dot(p, o.east), dot(p, o.north)); }

double chisq_at(const std::vector<Line>& lines, Vec p, double sigma) {
  double s = 0;
  for (const Line& l : lines) {
    const double r = fold(azimuth(l.origin, p) - l.bear[l.side]) / sigma;
    s += r * r;
  }
  return s;
}

// Normal matrix J^T J and gradient J^T r at p, J in radians per nautical
// mile of the fix moved east and north.
struct Normal {
  double a11 = 0, a12 = 0, a22 = 0, g1 = 0, g2 = 0;
};

Normal normal_at(const std::vector<Line>& lines, const Frame& at) {
  Normal m;
  for (const Line& l : lines) {
    const double u = dot(at.p, l.origin.east), v = dot(at.p, l.origin.north);
    const double q = u * u + v * v;
    const Vec grad = (1.0 / q) * (v * l.origin.east + (-u) * l.origin.north);
    const double je = dot(grad, at.east) / EARTH_RADIUS_NM, jn = dot(grad, at.north) / EARTH_RADIUS_NM;
    const double r = fold(std::atan2(u, v) - l.bear[l.side]);
    m.a11 += je * je;
    m.a12 += je * jn;
    m.a22 += jn * jn;
    m.g1 += je * r;
    m.g2 += jn * r;
  }
  return m;
}

// The line in use points ahead to p (within a quarter turn of its bearing)
// and p lies within a quarter of the globe of the origin.
bool ahead_of(const Line& l, Vec p) {
  return dot(p, l.origin.p) > 0 && std::fabs(fold(azimuth(l.origin, p) - l.bear[l.side])) < std::numbers::pi / 2;
}

bool ahead_of_all(const std::vector<Line>& lines, Vec p) {
  for (const Line& l : lines) {
    if (!ahead_of(l, p)) return false;
  }
  return true;
}

// More than half the lines point ahead to p. A start need not be ahead of
// every line: a line from an origin next to the whale may point either way
// past a crossing that is still rough.
bool ahead_of_most(const std::vector<Line>& lines, Vec p) {
  size_t ahead = 0;
  for (const Line& l : lines) ahead += ahead_of(l, p) ? 1 : 0;
  return 2 * ahead > lines.size();
}

enum class Start { FOUND, PARALLEL, BEHIND };

// Linear least-squares crossing of the lines in use, in the gnomonic plane at
// the operator's point c: a line with normal m is m . (c + x) = 0 there, and
// each row is scaled to give the distance in the plane.
Start crossing(const std::vector<Line>& lines, const Frame& c, Vec& p) {
  double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
  for (const Line& l : lines) {
    const Vec m = l.normal[l.side];
    double e = dot(m, c.east), n = dot(m, c.north), rhs = -dot(m, c.p);
    const double k = std::hypot(e, n);
    if (k == 0) continue;  // a line through the far side of the earth from c
    e /= k, n /= k, rhs /= k;
    a11 += e * e, a12 += e * n, a22 += n * n, b1 += e * rhs, b2 += n * rhs;
  }
  const double det = a11 * a22 - a12 * a12;
  const double trace = a11 + a22;
  if (!(det > PARALLEL_LIMIT * trace * trace)) return Start::PARALLEL;
  const double x = (a22 * b1 - a12 * b2) / det, y = (a11 * b2 - a12 * b1) / det;
  p = unit(c.p + (x * c.east + y * c.north));
  return ahead_of_most(lines, p) ? Start::FOUND : Start::BEHIND;
}

// Levenberg-Marquardt from p. Returns whether it converged.
bool refine(const std::vector<Line>& lines, Vec& p, double sigma) {
  double lambda = 1e-3;
  double s = chisq_at(lines, p, sigma);
  for (int step = 0; step < MAX_STEPS; ++step) {
    const Frame at = frame_at(p);
    const Normal m = normal_at(lines, at);
    for (;;) {
      const double d11 = m.a11 * (1 + lambda), d22 = m.a22 * (1 + lambda);
      const double det = d11 * d22 - m.a12 * m.a12;
      if (!(det > 0)) return false;
      const double de = -(d22 * m.g1 - m.a12 * m.g2) / det, dn = -(d11 * m.g2 - m.a12 * m.g1) / det;
      if (!std::isfinite(de) || !std::isfinite(dn)) return false;
      const double size = std::hypot(de, dn);
      if (size < STEP_DONE_NM) return true;
      const Vec q = unit(p + (1.0 / EARTH_RADIUS_NM) * (de * at.east + dn * at.north));
      const double sq = chisq_at(lines, q, sigma);
      if (sq <= s) {
        p = q;
        s = sq;
        lambda = std::max(lambda / 10, 1e-12);
        break;
      }
      lambda *= 10;
    }
  }
  return false;
}

// Each free line takes the candidate nearer the azimuth to p. Returns whether
// any changed.
bool rechoose(std::vector<Line>& lines, Vec p) {
  bool changed = false;
  for (Line& l : lines) {
    if (l.fixed) continue;
    const double a = azimuth(l.origin, p);
    const int side = std::fabs(fold(a - l.bear[1])) < std::fabs(fold(a - l.bear[0])) ? 1 : 0;
    if (side != l.side) {
      l.side = side;
      changed = true;
    }
  }
  return changed;
}

std::string two_decimals(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

void no_fix(WhaleFix& fix, const char* reason) {
  fix.verdict = FixVerdict::NO_FIX;
  fix.reason = reason;
}

// ---- The cone model on the plane at the fix ----

// One bearing on the plane: nautical miles east and north of the plane's
// centre, its axis as a unit vector there, its cone and its time.
struct Obs {
  double ox, oy;  // origin, nautical miles
  double ux, uy;  // the array's axis, unit
  double cone;    // radians
  double tau;     // hours after the newest bearing used (0 or less)
  int limit;      // 0 a measurement; 1 the device's 0 limit; 2 its 180 limit
  double scale;   // its error over the request's sigma (1, more while the array swung)
};

constexpr int MAX_P = 4;  // unknowns: east, north (nautical miles), velocity east, north (knots)
constexpr double DEPTH_SLICE_M = 50;  // the depth grid's widest slice
constexpr int MAX_NODE_STEPS = 60;    // Levenberg-Marquardt steps at one depth
constexpr double NODE_DONE = 1e-6;    // a step this small (nautical miles or knots: 2 mm) ends it
constexpr double NODE_DONE_CHISQ = 1e-4;  // or one that would lower S by less than this
// A node still above the least S of the nodes settled so far by this much
// after this many steps is given up: its share of the posterior could not
// come to e^-50 of theirs. In the crowded grouping's fits such nodes (a
// whale held beside the hydrophones, swimming at 20 knots) never settled
// and took three steps in five of all.
constexpr int NODE_HOPELESS_STEP = 20;
constexpr double NODE_HOPELESS_CHISQ = 200;
constexpr double MIN_OFF_AXIS_NM = 1e-9;
// The step to the edge of a node's 95 % region (sqrt of chi-square with 2
// degrees of freedom) at which its tails are checked, and the most a node is
// widened by what it finds there.
constexpr double TAIL_STEP = 2.4477;
constexpr double TAIL_WIDEN_MAX = 16;  // the cone's slope is bounded at the axis line itself
// Worse than this factor on the spread, the bearings are not one whale of the model.
constexpr double POOR_FIT_REFUSE = 9.0;

// The predicted cone (radians) of a whale at horizontal offset (wx, wy)
// from the origin, dz below the array, and its derivatives by wx, wy.
double cone_of(const Obs& o, double wx, double wy, double dz, double& dx, double& dy) {
  const double g = o.ux * wx + o.uy * wy;          // along the axis
  const double s2 = wx * wx + wy * wy + dz * dz;   // slant range squared
  const double rho = std::max(std::sqrt(std::max(s2 - g * g, 0.0)), MIN_OFF_AXIS_NM);  // off the axis line
  // d cone / d w = (g w - s2 u) / (rho s2)
  dx = (g * wx - s2 * o.ux) / (rho * s2);
  dy = (g * wy - s2 * o.uy) / (rho * s2);
  return std::atan2(rho, g);
}

// Residuals (in SIGMA) and their Jacobian by the unknowns at theta, for a
// whale dz nautical miles below the array. Returns the data chi-square.
double residuals(const std::vector<Obs>& obs, const double* theta, int np, double dz, double sigma,
                 std::vector<double>& r, std::vector<double>& jac) {
  r.assign(obs.size(), 0.0);
  jac.assign(obs.size() * MAX_P, 0.0);
  double s = 0;
  for (size_t i = 0; i < obs.size(); ++i) {
    const Obs& o = obs[i];
    double wx = theta[0] - o.ox, wy = theta[1] - o.oy;
    if (np == 4) wx += theta[2] * o.tau, wy += theta[3] * o.tau;
    double dx = 0, dy = 0;
    const double c = cone_of(o, wx, wy, dz, dx, dy);
    double want = o.cone;
    if (o.limit == 1) want = c > sigma ? sigma : c;  // at the 0 limit: free within SIGMA of it
    if (o.limit == 2) want = c < std::numbers::pi - sigma ? std::numbers::pi - sigma : c;
    if (o.limit != 0 && want == c) continue;  // inside the free band: no residual, no slope
    const double error = sigma * o.scale;
    const double ri = (want - c) / error;
    r[i] = ri;
    double* j = &jac[i * MAX_P];
    j[0] = -dx / error;
    j[1] = -dy / error;
    if (np == 4) {
      j[2] = j[0] * o.tau;
      j[3] = j[1] * o.tau;
    }
    s += ri * ri;
  }
  return s;
}

// Cholesky of the np x np matrix a (row-major, MAX_P wide) in place; false
// when it is not positive definite. log_det gets ln det a.
bool cholesky(double a[MAX_P][MAX_P], int np, double& log_det) {
  log_det = 0;
  for (int j = 0; j < np; ++j) {
    double d = a[j][j];
    for (int k = 0; k < j; ++k) d -= a[j][k] * a[j][k];
    if (!(d > 0) || !std::isfinite(d)) return false;
    a[j][j] = std::sqrt(d);
    log_det += std::log(d);
    for (int i = j + 1; i < np; ++i) {
      double v = a[i][j];
      for (int k = 0; k < j; ++k) v -= a[i][k] * a[j][k];
      a[i][j] = v / a[j][j];
    }
  }
  return true;
}

// Solves L L^T x = b with the factor from cholesky.
void cholesky_solve(const double l[MAX_P][MAX_P], int np, double* b) {
  for (int i = 0; i < np; ++i) {
    for (int k = 0; k < i; ++k) b[i] -= l[i][k] * b[k];
    b[i] /= l[i][i];
  }
  for (int i = np - 1; i >= 0; --i) {
    for (int k = i + 1; k < np; ++k) b[i] -= l[k][i] * b[k];
    b[i] /= l[i][i];
  }
}

// One depth's solution on one side.
struct Node {
  double depth_m = 0;
  double theta[MAX_P] = {0, 0, 0, 0};
  double s_data = 0;     // data chi-square
  double s = 0;          // S: the data chi-square with the velocity's prior
  double log_z = 0;      // ln evidence, up to a constant shared by all nodes
  double cov[2][2] = {{0, 0}, {0, 0}};  // of the position, square nautical miles
};

// The MAP of (p, v) at one depth by Levenberg-Marquardt from theta, with the
// velocity's prior precision `prior` (per square knot). False when it does
// not settle or the Hessian is singular.
//
// A node stands for a slice of depths `slice_nm` thick. Where the whale's
// depth nearly equals its distance from the array's line (on a straight leg
// the whale then lies almost under the line), the cones hardly move with the
// whale's distance across the line and the Laplace width there grows
// without bound, though the slice's depths can only move the whale about
// sqrt(2 rho slice) across (rho its slant distance from the nearest origin):
// the position's own precision (the velocity held) is raised to at least
// 1 / (2 rho slice) in every direction, in the covariance and in the
// evidence alike.
bool fit_node(const std::vector<Obs>& obs, int np, double dz, double slice_nm, double sigma, double prior,
              double hopeless, Node& node) {
  std::vector<double> r, jac, r2, j2;
  double* th = node.theta;
  auto penalty = [&](const double* t) { return np == 4 ? prior * (t[2] * t[2] + t[3] * t[3]) : 0.0; };
  double s_data = residuals(obs, th, np, dz, sigma, r, jac);
  double s = s_data + penalty(th);
  double lambda = 1e-3;
  bool done = false;
  double a[MAX_P][MAX_P], g[MAX_P];
  auto normal = [&]() {
    for (int i = 0; i < np; ++i) {
      g[i] = 0;
      for (int k = 0; k < np; ++k) a[i][k] = 0;
    }
    for (size_t m = 0; m < obs.size(); ++m) {
      const double* j = &jac[m * MAX_P];
      for (int i = 0; i < np; ++i) {
        g[i] += j[i] * r[m];
        for (int k = 0; k <= i; ++k) a[i][k] += j[i] * j[k];
      }
    }
    for (int i = 2; i < np; ++i) {
      a[i][i] += prior;
      g[i] += prior * th[i];
    }
    for (int i = 0; i < np; ++i)
      for (int k = i + 1; k < np; ++k) a[i][k] = a[k][i];
  };
  for (int step = 0; step < MAX_NODE_STEPS && !done; ++step) {
    if (step == NODE_HOPELESS_STEP && s > hopeless) return false;
    normal();
    for (;;) {
      double m[MAX_P][MAX_P], d[MAX_P], log_det;
      for (int i = 0; i < np; ++i) {
        for (int k = 0; k < np; ++k) m[i][k] = a[i][k];
        m[i][i] += lambda * std::max(a[i][i], 1e-12);
        d[i] = -g[i];
      }
      if (!cholesky(m, np, log_det)) {
        lambda *= 10;
        if (lambda > 1e12) return false;
        continue;
      }
      cholesky_solve(m, np, d);
      double size = 0, trial[MAX_P];
      for (int i = 0; i < np; ++i) {
        trial[i] = th[i] + d[i];
        size = std::max(size, std::fabs(d[i]));
      }
      if (!std::isfinite(size)) return false;
      // The step's predicted fall of S, (1 + lambda) g . H^-1 g to first
      // order in lambda: below NODE_DONE_CHISQ the node's S and evidence are
      // settled well past what the mixture can tell.
      double fall = 0;
      for (int i = 0; i < np; ++i) fall -= g[i] * d[i];
      if (size < NODE_DONE || (lambda < 1 && fall * (1 + lambda) < NODE_DONE_CHISQ)) {
        done = true;
        break;
      }
      const double sd2 = residuals(obs, trial, np, dz, sigma, r2, j2);
      const double s2 = sd2 + penalty(trial);
      if (s2 <= s) {
        for (int i = 0; i < np; ++i) th[i] = trial[i];
        s = s2;
        s_data = sd2;
        r.swap(r2);
        jac.swap(j2);
        lambda = std::max(lambda / 10, 1e-12);
        break;
      }
      lambda *= 10;
      if (lambda > 1e12) {
        done = true;  // no step lowers S: at the minimum to rounding
        break;
      }
    }
  }
  if (!done) return false;
  normal();
  if (slice_nm > 0) {
    double rho = INFINITY;
    for (const Obs& o : obs) {
      double wx = th[0] - o.ox, wy = th[1] - o.oy;
      if (np == 4) wx += th[2] * o.tau, wy += th[3] * o.tau;
      rho = std::min(rho, std::sqrt(wx * wx + wy * wy + dz * dz));
    }
    // The position's own precision (velocity held) raised to at least
    // 1 / (2 rho slice) in every direction.
    const double floor = 1 / (2 * rho * slice_nm);
    const double half_sum = (a[0][0] + a[1][1]) / 2, root = std::hypot((a[0][0] - a[1][1]) / 2, a[0][1]);
    const double least = half_sum - root;
    if (least < floor) {
      // The eigenvector of the least eigenvalue.
      double ex = a[0][1], ey = least - a[0][0];
      if (std::hypot(ex, ey) == 0) ex = a[0][0] <= a[1][1] ? 1 : 0, ey = 1 - ex;
      const double k = std::hypot(ex, ey);
      ex /= k, ey /= k;
      const double add = floor - least;
      a[0][0] += add * ex * ex;
      a[0][1] += add * ex * ey;
      a[1][0] = a[0][1];
      a[1][1] += add * ey * ey;
    }
  }
  double log_det;
  if (!cholesky(a, np, log_det)) return false;
  // The position's covariance: the top-left 2 x 2 of H^-1.
  for (int c = 0; c < 2; ++c) {
    double e[MAX_P] = {0, 0, 0, 0};
    e[c] = 1;
    cholesky_solve(a, np, e);
    node.cov[0][c] = e[0];
    node.cov[1][c] = e[1];
  }
  node.s_data = s_data;
  node.s = s;
  node.log_z = -s / 2 - log_det / 2;
  {
    // The Gaussian's reach along the position's long axis, checked against
    // the cones themselves: a few bearings on a short stretch of track tell
    // the range by a slope whose inverse it is, and S rises more slowly on
    // the far side than the curvature at the peak says. Stepping to the
    // edge of the 95 % region along that axis (with the velocity following
    // the Gaussian's regression on the position), where S should have risen
    // by TAIL_STEP^2, the node is widened along the axis by what S shows,
    // its evidence by the volume gained.
    double full[MAX_P][MAX_P];
    for (int c = 0; c < np; ++c) {
      double e[MAX_P] = {0, 0, 0, 0};
      e[c] = 1;
      cholesky_solve(a, np, e);
      for (int r = 0; r < np; ++r) full[r][c] = e[r];
    }
    const double half_sum = (full[0][0] + full[1][1]) / 2, root = std::hypot((full[0][0] - full[1][1]) / 2, full[0][1]);
    const double lambda = half_sum + root;
    double ex = full[0][1], ey = lambda - full[0][0];
    if (std::hypot(ex, ey) == 0) ex = full[0][0] >= full[1][1] ? 1 : 0, ey = 1 - ex;
    const double k = std::hypot(ex, ey);
    ex /= k, ey /= k;
    const double t = TAIL_STEP / std::sqrt(lambda);  // (t / lambda) * sqrt(lambda)
    double widen = 0;
    for (double sign : {-1.0, 1.0}) {
      double trial[MAX_P];
      for (int r = 0; r < np; ++r) trial[r] = th[r] + sign * t * (full[r][0] * ex + full[r][1] * ey);
      const double rise = residuals(obs, trial, np, dz, sigma, r2, j2) + penalty(trial) - s;
      widen += 0.5 * TAIL_STEP * TAIL_STEP / std::max(rise, TAIL_STEP * TAIL_STEP / TAIL_WIDEN_MAX);
    }
    if (widen > 1) {
      const double add = (widen - 1) * lambda;
      node.cov[0][0] += add * ex * ex;
      node.cov[0][1] += add * ex * ey;
      node.cov[1][0] = node.cov[0][1];
      node.cov[1][1] += add * ey * ey;
      node.log_z += 0.5 * std::log(widen);
    }
  }
  return true;
}

// Which side of bearing o's axis line the whale of theta is on at the
// bearing's time: 1 port (the line axis - cone), 2 starboard.
int side_of(const Obs& o, const double* theta, int np) {
  double wx = theta[0] - o.ox, wy = theta[1] - o.oy;
  if (np == 4) wx += theta[2] * o.tau, wy += theta[3] * o.tau;
  return o.ux * wy - o.uy * wx > 0 ? 1 : 2;
}

// A side's posterior: its nodes mixed by evidence.
struct Side {
  std::vector<Node> nodes;
  double log_z = -INFINITY;
  double x = 0, y = 0, vx = 0, vy = 0;  // mixture means
  double cov[2][2] = {{0, 0}, {0, 0}};
  double depth = 0, depth_lo = 0, depth_hi = 0;
  std::vector<double> weight;  // of each node, summing to 1
  const Node* best = nullptr;  // smallest data chi-square
};

void mix(Side& side, double slice_m, double depth_min, double depth_max) {
  if (side.nodes.empty()) return;
  double top = -INFINITY;
  for (const Node& n : side.nodes) top = std::max(top, n.log_z);
  std::vector<double> w;
  double total = 0;
  for (const Node& n : side.nodes) {
    w.push_back(std::exp(n.log_z - top));
    total += w.back();
  }
  side.log_z = top + std::log(total);
  for (double& v : w) v /= total;
  side.weight = w;
  for (size_t k = 0; k < w.size(); ++k) {
    const Node& n = side.nodes[k];
    side.x += w[k] * n.theta[0];
    side.y += w[k] * n.theta[1];
    side.vx += w[k] * n.theta[2];
    side.vy += w[k] * n.theta[3];
    side.depth += w[k] * n.depth_m;
    if (!side.best || n.s_data < side.best->s_data) side.best = &n;
  }
  for (size_t k = 0; k < w.size(); ++k) {
    const Node& n = side.nodes[k];
    const double dx = n.theta[0] - side.x, dy = n.theta[1] - side.y;
    side.cov[0][0] += w[k] * (n.cov[0][0] + dx * dx);
    side.cov[0][1] += w[k] * (n.cov[0][1] + dx * dy);
    side.cov[1][1] += w[k] * (n.cov[1][1] + dy * dy);
  }
  side.cov[1][0] = side.cov[0][1];
  // The 2.5 % and 97.5 % points, each node's weight spread over its slice
  // (nodes are in depth order).
  auto point = [&](double p) {
    if (depth_max <= depth_min) return depth_min;
    double below = 0;
    for (size_t k = 0; k < w.size(); ++k) {
      if (below + w[k] >= p) {
        const double lo = side.nodes[k].depth_m - slice_m / 2;
        return std::clamp(lo + slice_m * (p - below) / w[k], depth_min, depth_max);
      }
      below += w[k];
    }
    return depth_max;
  };
  side.depth_lo = point(0.025);
  side.depth_hi = point(0.975);
}

// The scale (in squared Mahalanobis distance of the side's covariance) of
// the ellipse round the side's mean that holds 95 % of the side's mixture:
// each node's Gaussian is stood in for by MASS_POINTS fixed points (radii at
// even steps of chi-square with 2 degrees of freedom, angles by the golden
// angle), and the scale is the weighted 95 % point of their distances. For a
// single node it is 5.991; a mixture spread along a curve (a deep whale's
// range on a straight leg) needs more.
constexpr int MASS_POINTS = 64;

double ellipse_scale(const Side& side, double f) {
  const double a = side.cov[0][0], b = side.cov[0][1], c = side.cov[1][1];
  const double det = a * c - b * b;
  if (side.nodes.size() < 2 || !(det > 0)) return FIX_ELLIPSE_CHISQ;
  // The fixed points of a unit Gaussian, once.
  static const std::array<std::array<double, 2>, MASS_POINTS> unit = [] {
    std::array<std::array<double, 2>, MASS_POINTS> z{};
    for (int i = 0; i < MASS_POINTS; ++i) {
      const double r = std::sqrt(-2 * std::log(1 - (i + 0.5) / MASS_POINTS));
      const double t = i * 2.399963229728653;  // the golden angle, radians
      z[i] = {r * std::cos(t), r * std::sin(t)};
    }
    return z;
  }();
  std::vector<std::pair<double, double>> q;  // distance, weight
  q.reserve(side.nodes.size() * MASS_POINTS);
  double total = 0;
  for (size_t k = 0; k < side.nodes.size(); ++k) {
    const Node& n = side.nodes[k];
    // Cholesky factor of the node's covariance.
    const double l11 = std::sqrt(std::max(f * n.cov[0][0], 0.0));
    const double l21 = l11 > 0 ? f * n.cov[1][0] / l11 : 0;
    const double l22 = std::sqrt(std::max(f * n.cov[1][1] - l21 * l21, 0.0));
    for (const auto& [z1, z2] : unit) {
      const double dx = n.theta[0] + l11 * z1 - side.x, dy = n.theta[1] + l21 * z1 + l22 * z2 - side.y;
      q.push_back({(c * dx * dx - 2 * b * dx * dy + a * dy * dy) / det, side.weight[k] / MASS_POINTS});
      total += q.back().second;
    }
  }
  // The 95 % point from the top down: only the farthest twentieth of the
  // mass is ever ordered (a heap, not a sort of every point).
  std::make_heap(q.begin(), q.end());
  double above = 0;  // the mass farther than the heap's top
  for (auto end = q.end(); end != q.begin(); --end) {
    const auto [d, w] = q.front();
    if (total - above - w < 0.95) return d;
    above += w;
    std::pop_heap(q.begin(), end);
  }
  return q.front().first;
}

// Semi-axes and direction of the ellipse of a covariance (east, north) at
// the squared Mahalanobis distance `scale`.
void ellipse_of(const double cov[2][2], double scale, double& major, double& minor, double& orient) {
  const double half_sum = (cov[0][0] + cov[1][1]) / 2;
  const double root = std::hypot((cov[0][0] - cov[1][1]) / 2, cov[0][1]);
  major = std::sqrt(scale * (half_sum + root));
  minor = std::sqrt(scale * std::max(half_sum - root, 0.0));
  // Major axis (east, north) = (cov_en, lambda - cov_ee), or along east/north
  // when the covariance is already diagonal.
  double e = cov[0][1], n = half_sum + root - cov[0][0];
  if (std::hypot(e, n) == 0) {
    e = cov[0][0] >= cov[1][1] ? 1 : 0;
    n = 1 - e;
  }
  double o = std::atan2(e, n) * DEGREES_PER_RADIAN;
  if (o < 0) o += 180;
  if (o >= 180) o -= 180;
  orient = o;
}

// The plane tangent to the sphere at c: a unit vector to nautical miles
// east and north of c, and back.
void to_plane(const Frame& c, Vec p, double& x, double& y) {
  x = dot(p, c.east) * EARTH_RADIUS_NM;
  y = dot(p, c.north) * EARTH_RADIUS_NM;
}
Vec from_plane(const Frame& c, double x, double y) {
  const double a = x / EARTH_RADIUS_NM, b = y / EARTH_RADIUS_NM;
  return unit(std::sqrt(std::max(1 - a * a - b * b, 0.0)) * c.p + (a * c.east + b * c.north));
}

// The depth grid: `slices` equal slices of the prior's range, a node at the
// middle of each.
struct Grid {
  int slices = 1;
  double slice = 0;  // metres
  double top = 0;    // the least depth
  double depth(int k) const { return top + (k + 0.5) * slice; }
};

Grid grid_of(const FixRequest& q) {
  Grid g;
  const double span = q.depth_max_m - q.depth_min_m;
  g.top = q.depth_min_m;
  if (span > 0) {
    g.slices = static_cast<int>(std::ceil(span / DEPTH_SLICE_M));
    g.slice = span / g.slices;
  }
  return g;
}

// What fitting a node needs besides its start.
struct Problem {
  const std::vector<Obs>& obs;
  int np;
  double slice_nm, sigma, prior, array_depth_m;
  const Obs& reference;
  mutable double best_s = INFINITY;  // the least S of the nodes settled so far
};

// Fits the node at `depth` from `from` and keeps it in the slot of the side
// it settles on (want[s] names side s by the reference bearing) when it has
// more evidence than what that slot holds. A node that slid over from the
// side it was started on is still that depth's solution on the side it
// reached: close to the ship, a deep whale's chain of nodes crosses the
// reference bearing's axis line as the depth grows, and each side's deep
// nodes are found from the other side's shallow ones.
// Whether the whale at (x, y) lies farther than LINE_REACH_NM from an origin.
bool beyond_reach(const std::vector<Obs>& obs, double x, double y) {
  for (const Obs& o : obs)
    if (std::hypot(x - o.ox, y - o.oy) > LINE_REACH_NM) return true;
  return false;
}

const std::string BEYOND_REACH =
    "the fit ends beyond the reach of the lines (" + std::to_string(static_cast<int>(LINE_REACH_NM)) +
    " nm from their origins)";

// Returns false when the node settled beyond the reach of the lines drawn:
// no whale they can place (a start far from every valley can run off along
// a flat one).
bool try_node(const Problem& p, double depth, const int want[2], const double* from, std::optional<Node> slot[2]) {
  Node n;
  n.depth_m = depth;
  for (int i = 0; i < MAX_P; ++i) n.theta[i] = from[i];
  if (!fit_node(p.obs, p.np, (depth - p.array_depth_m) / METRES_PER_NM, p.slice_nm, p.sigma, p.prior,
                p.best_s + NODE_HOPELESS_CHISQ, n))
    return true;
  p.best_s = std::min(p.best_s, n.s);
  if (beyond_reach(p.obs, n.theta[0], n.theta[1])) return false;
  const int s = side_of(p.reference, n.theta, p.np) == want[0] ? 0 : 1;
  if (!slot[s] || n.log_z > slot[s]->log_z) slot[s] = n;
  return true;
}

// The whale of a node mirrored across the reference bearing's axis line:
// the start of the same depth on the other side.
void reflect(const Obs& r, const double* theta, double* out) {
  const double along = (theta[0] - r.ox) * r.ux + (theta[1] - r.oy) * r.uy;
  out[0] = 2 * (r.ox + along * r.ux) - theta[0];
  out[1] = 2 * (r.oy + along * r.uy) - theta[1];
  const double v_along = theta[2] * r.ux + theta[3] * r.uy;
  out[2] = 2 * v_along * r.ux - theta[2];
  out[3] = 2 * v_along * r.uy - theta[3];
}

// The penalised chi-square S of the whale theta at `depth`.
double objective(const Problem& p, double depth, const double* theta) {
  std::vector<double> r, jac;
  const double s = residuals(p.obs, theta, p.np, (depth - p.array_depth_m) / METRES_PER_NM, p.sigma, r, jac);
  return p.np == 4 ? s + p.prior * (theta[2] * theta[2] + theta[3] * theta[3]) : s;
}

// Both sides' nodes, depth by depth. Each depth is started from each
// side's last node that settled; at the first depth, or while no node has
// settled at all, also from each of the starts given (the crossing of the
// lines, the operator's point, the mirror's crossing: a crossing near the
// origins of the lines can be a false minimum). Then each depth a side is
// missing, or holds clearly less than its mirror image, is tried once more
// from the other side's node mirrored: on a straight leg the two sides are
// mirror images and must weigh the same. Through a turn the mirror image
// fits far worse than the node it came from, and the fit from it only
// slides back to that node: a mirror image whose S exceeds the node's by
// more than the bearings' count (twice the data's expected chi-square
// and more) is not tried. Returns whether any node ran beyond the reach of
// the lines.
bool fit_sides(const Problem& p, const Grid& g, const int want[2],
               const std::vector<std::pair<double, double>>& starts, Side sides[2]) {
  std::vector<std::array<std::optional<Node>, 2>> slots(g.slices);
  std::optional<Node> last[2];
  bool within = true;
  for (int k = 0; k < g.slices; ++k) {
    std::vector<std::array<double, MAX_P>> from;
    for (const auto& l : last)
      if (l) from.push_back({l->theta[0], l->theta[1], l->theta[2], l->theta[3]});
    if (k == 0 || from.empty())
      for (auto [x, y] : starts) from.push_back({x, y, 0, 0});
    for (const auto& f : from) within &= try_node(p, g.depth(k), want, f.data(), slots[k].data());
    for (int s = 0; s < 2; ++s)
      if (slots[k][s]) last[s] = slots[k][s];
  }
  const double reach = static_cast<double>(p.obs.size());
  for (auto& slot : slots) {
    for (int s = 0; s < 2; ++s) {
      // Already as good as the mirror image: nothing to gain.
      if (!slot[1 - s] || (slot[s] && slot[s]->log_z > slot[1 - s]->log_z - 0.5)) continue;
      const Node& image = *slot[1 - s];
      double from[MAX_P];
      reflect(p.reference, image.theta, from);
      if (objective(p, image.depth_m, from) > objective(p, image.depth_m, image.theta) + reach) continue;
      within &= try_node(p, image.depth_m, want, from, slot.data());
    }
  }
  for (int s = 0; s < 2; ++s) {
    for (auto& slot : slots)
      if (slot[s]) sides[s].nodes.push_back(*slot[s]);
  }
  return !within;
}

}  // namespace

double FIX_NODE_CONE(const FixNode& NODE, double TIME, const FixBearing& BEARING, double ARRAY_DEPTH_M) {
  const Frame at = frame_at_degrees(BEARING.lat, BEARING.lon);
  const Frame whale = frame_at_degrees(NODE.lat, NODE.lon);
  const double hours = (BEARING.time - TIME) / 3600.0;
  Obs o{};
  double wx, wy;
  to_plane(at, whale.p, wx, wy);
  wx += NODE.ve * hours;
  wy += NODE.vn * hours;
  o.ux = SIN_DEG(BEARING.axis);
  o.uy = COS_DEG(BEARING.axis);
  double dx, dy;
  return cone_of(o, wx, wy, (NODE.depth_m - ARRAY_DEPTH_M) / METRES_PER_NM, dx, dy) * DEGREES_PER_RADIAN;
}

const char* FIX_VERDICT_NAME(FixVerdict VERDICT) {
  switch (VERDICT) {
    case FixVerdict::RESOLVED: return "RESOLVED";
    case FixVerdict::AMBIGUOUS: return "AMBIGUOUS";
    case FixVerdict::OTHER_SIDE: return "OTHER_SIDE";
    case FixVerdict::NO_FIX: break;
  }
  return "NO_FIX";
}

double CHISQ_POINT(double P, double DOF) {
  // The normal quantile of P by bisection on erfc (P from 0.5 to 0.999).
  double lo = 0, hi = 4;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (1 - 0.5 * std::erfc(mid / std::numbers::sqrt2) < P ? lo : hi) = mid;
  }
  const double z = (lo + hi) / 2, a = 2 / (9 * DOF);
  const double c = 1 - a + z * std::sqrt(a);
  return DOF * c * c * c;
}

void FIX_WHALE(const FixRequest& REQUEST, WhaleFix& FIX) {
  FIX = WhaleFix{};
  FIX.line.assign(REQUEST.bearings.size(), 0);
  const double sigma = REQUEST.sigma * RADIANS_PER_DEGREE;
  if (!(sigma > 0) || !(REQUEST.capture > 0)) {
    no_fix(FIX, "the bearing error and the capture distance must be positive");
    return;
  }
  if (!(REQUEST.depth_min_m >= 0) || !(REQUEST.depth_max_m >= REQUEST.depth_min_m) || !(REQUEST.swim_mps >= 0) ||
      !(REQUEST.array_depth_m >= 0)) {
    no_fix(FIX, "the depths and the swimming speed must be 0 or more, the least depth no deeper than the most");
    return;
  }
  const Frame click = frame_at_degrees(REQUEST.lat, REQUEST.lon);

  // 1. Capture, with each bearing on its line nearer the point. Stale
  // bearings that would take part are counted and left out.
  std::vector<Line> lines;
  std::vector<size_t> index;  // the request's bearing of each line
  for (size_t i = 0; i < REQUEST.bearings.size(); ++i) {
    const FixBearing& b = REQUEST.bearings[i];
    Line l;
    l.origin = frame_at_degrees(b.lat, b.lon);
    double miss[2];
    for (int k = 0; k < 2; ++k) {
      const double bear = k == 0 ? b.axis - b.cone : b.axis + b.cone;
      l.bear[k] = bear * RADIANS_PER_DEGREE;
      const Vec dir = SIN_DEG(bear) * l.origin.east + COS_DEG(bear) * l.origin.north;
      l.normal[k] = cross(l.origin.p, dir);
      // Distance of the point from the line, when the line passes it ahead.
      miss[k] = dot(click.p, dir) > 0 ? std::fabs(std::asin(std::clamp(dot(click.p, l.normal[k]), -1.0, 1.0))) *
                                            EARTH_RADIUS_NM
                                      : INFINITY;
    }
    l.fixed = b.side == 1 || b.side == 2;
    l.side = l.fixed ? b.side - 1 : (miss[1] < miss[0] ? 1 : 0);
    if (!(miss[l.side] <= REQUEST.capture)) continue;
    if (b.stale) {
      ++FIX.stale;
      continue;
    }
    lines.push_back(l);
    index.push_back(i);
  }
  FIX.n = static_cast<int>(lines.size());
  if (REQUEST.every_bearing && lines.size() < REQUEST.bearings.size()) {
    no_fix(FIX, "a bearing passes farther from the point than the capture");
    return;
  }
  if (lines.size() < 3) {
    no_fix(FIX, FIX.stale > 0 ? "fewer than 3 bearings pass near the point while the ship's position was fresh"
                              : "fewer than 3 bearings pass near the point");
    return;
  }

  // Start at the crossing of the bearings whose lines the point tells apart
  // (all of them when fewer than 3 are), fit, re-choose the lines of all
  // from that fit, and fit again until no line changes.
  std::vector<Line> clear;
  for (const Line& l : lines) {
    if (l.fixed || std::fabs(fold(l.bear[0] - l.bear[1])) >= CLEAR_SEPARATION_SIGMAS * sigma) clear.push_back(l);
  }
  if (clear.size() < 3) clear = lines;
  // The horizontal lines are the cones only of a still whale at the array's
  // own depth. Under a model with depth or swimming, lines that do not cross
  // ahead of their origins, or whose crossing does not settle, say nothing
  // against the model (a deep whale close to the track gives such cones):
  // the cone fit starts at the point instead.
  const bool flat_model = REQUEST.swim_mps == 0 && REQUEST.depth_max_m == REQUEST.depth_min_m &&
                          REQUEST.depth_min_m == REQUEST.array_depth_m;
  Vec p{};
  const char* behind = "the lines do not cross ahead of their origins";
  const char* start_failure = nullptr;
  switch (crossing(clear, click, p)) {
    case Start::PARALLEL: no_fix(FIX, "the lines are parallel: they do not cross"); return;
    case Start::BEHIND: start_failure = behind; break;
    case Start::FOUND: break;
  }
  if (!start_failure && clear.size() < lines.size()) {
    if (refine(clear, p, sigma)) {
      rechoose(lines, p);
    } else {
      start_failure = "the fit does not converge";
    }
  }
  for (int round = 0; !start_failure; ++round) {
    if (round == MAX_RECHOICES) {
      start_failure = "the choice of lines does not settle";
    } else if (!refine(lines, p, sigma)) {
      start_failure = "the fit does not converge";
    } else if (!rechoose(lines, p)) {
      break;
    }
  }
  if (!start_failure && !ahead_of_all(lines, p)) start_failure = behind;
  if (start_failure) {
    if (flat_model) {
      no_fix(FIX, start_failure);
      return;
    }
    p = click.p;
  }
  // The mirror's start: the other line of every bearing.
  std::vector<Line> mirror = lines;
  for (Line& l : mirror) {
    l.side = 1 - l.side;
    l.fixed = true;
  }
  Vec q{};
  const bool mirror_lines = crossing(mirror, click, q) == Start::FOUND && refine(mirror, q, sigma) && ahead_of_all(mirror, q);

  // 2. The cone model on the plane at the start.
  const Frame plane = frame_at(p);
  double t0 = -INFINITY;
  for (size_t k = 0; k < lines.size(); ++k) t0 = std::max(t0, REQUEST.bearings[index[k]].time);
  std::vector<Obs> obs;
  size_t reference = 0;  // the bearing most nearly abeam: its side names a side
  for (size_t k = 0; k < lines.size(); ++k) {
    const FixBearing& b = REQUEST.bearings[index[k]];
    const Frame& o = lines[k].origin;
    Obs ob;
    to_plane(plane, o.p, ob.ox, ob.oy);
    const Vec dir = SIN_DEG(b.axis) * o.east + COS_DEG(b.axis) * o.north;
    const double ux = dot(dir, plane.east), uy = dot(dir, plane.north), h = std::hypot(ux, uy);
    ob.ux = ux / h;
    ob.uy = uy / h;
    ob.cone = std::clamp(b.cone, 0.0, 180.0) * RADIANS_PER_DEGREE;
    ob.limit = b.cone <= 0 ? 1 : (b.cone >= 180 ? 2 : 0);
    ob.tau = (b.time - t0) / 3600.0;
    ob.scale = std::hypot(REQUEST.sigma, b.axis_sd) / REQUEST.sigma;
    obs.push_back(ob);
    if (std::fabs(b.cone - 90) < std::fabs(REQUEST.bearings[index[reference]].cone - 90)) reference = k;
  }
  const int np = REQUEST.swim_mps > 0 ? 4 : 2;
  const double swim_knots = REQUEST.swim_mps * 3600 / METRES_PER_NM;
  const double prior = np == 4 ? 1 / (swim_knots * swim_knots) : 0;
  double click_x, click_y;
  to_plane(plane, click.p, click_x, click_y);
  const double at_click[2] = {click_x, click_y};
  const int clicked_side = side_of(obs[reference], at_click, 2);
  double mx = 0, my = 0;
  if (mirror_lines) {
    to_plane(plane, q, mx, my);
  } else {
    // The point across the reference bearing's axis line.
    const Obs& r = obs[reference];
    const double along = (click_x - r.ox) * r.ux + (click_y - r.oy) * r.uy;
    mx = 2 * (r.ox + along * r.ux) - click_x;
    my = 2 * (r.oy + along * r.uy) - click_y;
  }
  // Every side tries every start: a start can slide to the other side.
  const std::vector<std::pair<double, double>> starts = {{0, 0}, {click_x, click_y}, {mx, my}};
  const Grid grid = grid_of(REQUEST);
  const Problem problem{obs, np, grid.slice / METRES_PER_NM, sigma, prior, REQUEST.array_depth_m, obs[reference]};
  const int want[2] = {clicked_side, 3 - clicked_side};
  Side sides[2];
  const bool ran_off = fit_sides(problem, grid, want, starts, sides);
  for (Side& side : sides) mix(side, grid.slice, REQUEST.depth_min_m, REQUEST.depth_max_m);
  if (sides[0].nodes.empty() && sides[1].nodes.empty()) {
    no_fix(FIX, ran_off ? BEYOND_REACH.c_str() : "the fit does not converge");
    return;
  }

  // 3. The side, the misfit test and the region. The residuals' own spread,
  // where it is larger than SIGMA, tempers both sides' likelihoods alike: it
  // is taken from the side that fits better, which shows it best.
  const double dof = std::max(FIX.n - 2, 1);
  double best_chisq = INFINITY;
  for (const Side& s : sides)
    if (s.best) best_chisq = std::min(best_chisq, s.best->s_data);
  const double f = std::max(1.0, best_chisq / dof);
  double d = sides[1].nodes.empty() ? INFINITY : sides[0].nodes.empty() ? -INFINITY : 2 * (sides[0].log_z - sides[1].log_z);
  d /= f;
  const int chosen = d >= -FIX_SIDE_THRESHOLD ? 0 : 1;
  Side& fit = sides[chosen];
  Side& other = sides[1 - chosen];
  FIX.chisq = fit.best->s_data;
  FIX.chisq_limit = CHISQ_POINT(0.99, dof);
  FIX.rms = std::sqrt(FIX.chisq / FIX.n) * REQUEST.sigma;
  if (FIX.chisq > FIX.chisq_limit) {
    FIX.poor = true;
    if (FIX.chisq / dof > POOR_FIT_REFUSE) {
      FIX.reason = "the bearings do not fit one whale: RMS " + two_decimals(FIX.rms) + " degrees";
      FIX.verdict = FixVerdict::NO_FIX;
      return;
    }
  }
  // Each side's region widened by its own residuals' spread.
  double scale[2];
  for (int k = 0; k < 2; ++k) {
    Side& s = k == 0 ? fit : other;
    scale[k] = s.best ? std::max(1.0, s.best->s_data / dof) : 1.0;
    for (auto& row : s.cov)
      for (double& v : row) v *= scale[k];
  }
  FIX.verdict = d > FIX_SIDE_THRESHOLD ? FixVerdict::RESOLVED
                : d < -FIX_SIDE_THRESHOLD ? FixVerdict::OTHER_SIDE
                                          : FixVerdict::AMBIGUOUS;
  FIX.side_d = chosen == 0 ? d : -d;
  FIX.cov_ee = fit.cov[0][0];
  FIX.cov_en = fit.cov[0][1];
  FIX.cov_nn = fit.cov[1][1];
  ellipse_of(fit.cov, ellipse_scale(fit, scale[0]), FIX.major, FIX.minor, FIX.orient);
  FIX.depth = fit.depth;
  FIX.depth_lo = fit.depth_lo;
  FIX.depth_hi = fit.depth_hi;
  FIX.speed = std::hypot(fit.vx, fit.vy) * METRES_PER_NM / 3600;

  // Far off: the clicked side away from the point, or any fix beyond the
  // lines. The lines drawn put a whale dz below the array at its slant
  // distance sqrt(r^2 + dz^2), at most dz farther than it is: the point may
  // lie that much beyond the whale.
  const double off = std::hypot(fit.x - click_x, fit.y - click_y);
  const double slant_leeway =
      std::max(REQUEST.depth_max_m - REQUEST.array_depth_m, REQUEST.array_depth_m - REQUEST.depth_min_m) /
      METRES_PER_NM;
  if (chosen == 0 && off > REQUEST.capture + slant_leeway + FIX.major) {
    FIX.verdict = FixVerdict::NO_FIX;
    FIX.reason = "the fit ends " + two_decimals(off) +
                 " nm from the point, farther than its lines pass and its region explains";
    return;
  }
  if (beyond_reach(obs, fit.x, fit.y)) {
    no_fix(FIX, BEYOND_REACH.c_str());
    return;
  }
  to_degrees(from_plane(plane, fit.x, fit.y), FIX.lat, FIX.lon);
  const double mean[MAX_P] = {fit.x, fit.y, fit.vx, fit.vy};
  for (size_t k = 0; k < obs.size(); ++k) FIX.line[index[k]] = side_of(obs[k], mean, np);

  FIX.time = t0;
  {
    const double top = std::max(fit.log_z, other.nodes.empty() ? -INFINITY : other.log_z);
    const double total = std::exp(fit.log_z - top) + (other.nodes.empty() ? 0.0 : std::exp(other.log_z - top));
    for (int k = 0; k < 2; ++k) {
      const Side& s = k == 0 ? fit : other;
      const double share = s.nodes.empty() ? 0.0 : std::exp(s.log_z - top) / total;
      for (size_t i = 0; i < s.nodes.size(); ++i) {
        const Node& n = s.nodes[i];
        FixNode out;
        to_degrees(from_plane(plane, n.theta[0], n.theta[1]), out.lat, out.lon);
        out.ve = np == 4 ? n.theta[2] : 0.0;
        out.vn = np == 4 ? n.theta[3] : 0.0;
        out.depth_m = n.depth_m;
        out.weight = share * s.weight[i];
        out.mirror = k == 1;
        FIX.nodes.push_back(out);
      }
    }
  }

  FIX.mirror = !other.nodes.empty();
  if (FIX.mirror) {
    to_degrees(from_plane(plane, other.x, other.y), FIX.mirror_lat, FIX.mirror_lon);
    FIX.mirror_chisq = other.best->s_data;
    FIX.mirror_rms = std::sqrt(FIX.mirror_chisq / FIX.n) * REQUEST.sigma;
    ellipse_of(other.cov, ellipse_scale(other, scale[1]), FIX.mirror_major, FIX.mirror_minor, FIX.mirror_orient);
  }
}
