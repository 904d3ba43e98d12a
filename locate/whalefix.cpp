// The whale fix: capture, starting crossing, Levenberg-Marquardt on the
// sphere, re-choice of lines, mirror solution and verdict (see whalefix.h).
// Positions are unit vectors from the earth's centre; distances in the
// tangent plane are nautical miles (EARTH_RADIUS_NM of them to the radian,
// 21600 to the full circle as everywhere in the system).
#include "locate/whalefix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geo/greatcircle.h"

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

// The covariance and the 95 % ellipse at the fix.
bool fill_ellipse(const std::vector<Line>& lines, Vec p, double sigma, WhaleFix& fix) {
  const Normal m = normal_at(lines, frame_at(p));
  const double det = m.a11 * m.a22 - m.a12 * m.a12;
  if (!(det > 0)) return false;
  const double s2 = sigma * sigma;
  fix.cov_ee = s2 * m.a22 / det;
  fix.cov_en = -s2 * m.a12 / det;
  fix.cov_nn = s2 * m.a11 / det;
  const double half_sum = (fix.cov_ee + fix.cov_nn) / 2;
  const double root = std::hypot((fix.cov_ee - fix.cov_nn) / 2, fix.cov_en);
  fix.major = std::sqrt(FIX_ELLIPSE_CHISQ * (half_sum + root));
  fix.minor = std::sqrt(FIX_ELLIPSE_CHISQ * std::max(half_sum - root, 0.0));
  // Major axis (east, north) = (cov_en, lambda - cov_ee), or along east/north
  // when the covariance is already diagonal.
  double e = fix.cov_en, n = half_sum + root - fix.cov_ee;
  if (std::hypot(e, n) == 0) {
    e = fix.cov_ee >= fix.cov_nn ? 1 : 0;
    n = 1 - e;
  }
  double orient = std::atan2(e, n) * DEGREES_PER_RADIAN;
  if (orient < 0) orient += 180;
  if (orient >= 180) orient -= 180;
  fix.orient = orient;
  return true;
}

double rms_degrees(const std::vector<Line>& lines, Vec p) {
  return std::sqrt(chisq_at(lines, p, 1.0) / static_cast<double>(lines.size())) * DEGREES_PER_RADIAN;
}

void no_fix(WhaleFix& fix, const char* reason) {
  fix.verdict = FixVerdict::NO_FIX;
  fix.reason = reason;
}

}  // namespace

const char* FIX_VERDICT_NAME(FixVerdict VERDICT) {
  switch (VERDICT) {
    case FixVerdict::RESOLVED: return "RESOLVED";
    case FixVerdict::AMBIGUOUS: return "AMBIGUOUS";
    case FixVerdict::OTHER_SIDE: return "OTHER_SIDE";
    case FixVerdict::NO_FIX: break;
  }
  return "NO_FIX";
}

void FIX_WHALE(const FixRequest& REQUEST, WhaleFix& FIX) {
  FIX = WhaleFix{};
  FIX.line.assign(REQUEST.bearings.size(), 0);
  const double sigma = REQUEST.sigma * RADIANS_PER_DEGREE;
  if (!(sigma > 0) || !(REQUEST.capture > 0)) {
    no_fix(FIX, "the bearing error and the capture distance must be positive");
    return;
  }
  const Frame click = frame_at_degrees(REQUEST.lat, REQUEST.lon);

  // 1. Capture, with each bearing on its line nearer the point.
  std::vector<Line> lines;
  std::vector<size_t> index;  // the request's bearing of each line
  for (size_t i = 0; i < REQUEST.bearings.size(); ++i) {
    const FixBearing& b = REQUEST.bearings[i];
    Line l;
    l.origin = frame_at_degrees(b.lat, b.lon);
    double miss[2];
    for (int k = 0; k < 2; ++k) {
      const double bear = k == 0 ? b.bear1 : b.bear2;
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
    lines.push_back(l);
    index.push_back(i);
  }
  FIX.n = static_cast<int>(lines.size());
  if (lines.size() < 3) {
    no_fix(FIX, "fewer than 3 bearings pass near the point");
    return;
  }

  // 2 to 4. Start at the crossing of the bearings whose lines the point tells
  // apart (all of them when fewer than 3 are), fit, re-choose the lines of
  // all from that fit, and fit again until no line changes.
  std::vector<Line> clear;
  for (const Line& l : lines) {
    if (l.fixed || std::fabs(fold(l.bear[0] - l.bear[1])) >= CLEAR_SEPARATION_SIGMAS * sigma) clear.push_back(l);
  }
  if (clear.size() < 3) clear = lines;
  Vec p{};
  switch (crossing(clear, click, p)) {
    case Start::PARALLEL: no_fix(FIX, "the lines are parallel: they do not cross"); return;
    case Start::BEHIND: no_fix(FIX, "the lines do not cross ahead of their origins"); return;
    case Start::FOUND: break;
  }
  if (clear.size() < lines.size()) {
    if (!refine(clear, p, sigma)) {
      no_fix(FIX, "the fit does not converge");
      return;
    }
    rechoose(lines, p);
  }
  bool settled = false;
  for (int round = 0; round < MAX_RECHOICES; ++round) {
    if (!refine(lines, p, sigma)) {
      no_fix(FIX, "the fit does not converge");
      return;
    }
    if (!rechoose(lines, p)) {
      settled = true;
      break;
    }
  }
  if (!settled) {
    no_fix(FIX, "the choice of lines does not settle");
    return;
  }
  if (!ahead_of_all(lines, p)) {
    no_fix(FIX, "the lines do not cross ahead of their origins");
    return;
  }
  if (!fill_ellipse(lines, p, sigma, FIX)) {
    no_fix(FIX, "the lines are parallel: they do not cross");
    return;
  }
  to_degrees(p, FIX.lat, FIX.lon);
  for (size_t k = 0; k < lines.size(); ++k) FIX.line[index[k]] = lines[k].side + 1;
  FIX.chisq = chisq_at(lines, p, sigma);
  FIX.rms = rms_degrees(lines, p);

  // 5. The mirror: the other line of every used bearing, kept as it is.
  std::vector<Line> mirror = lines;
  for (Line& l : mirror) {
    l.side = 1 - l.side;
    l.fixed = true;
  }
  Vec q{};
  FIX.mirror = crossing(mirror, click, q) == Start::FOUND && refine(mirror, q, sigma) && ahead_of_all(mirror, q);
  if (FIX.mirror) {
    to_degrees(q, FIX.mirror_lat, FIX.mirror_lon);
    FIX.mirror_chisq = chisq_at(mirror, q, sigma);
    FIX.mirror_rms = rms_degrees(mirror, q);
  }

  // The verdict: likelihood ratio of the two solutions.
  const double d = FIX.mirror ? FIX.mirror_chisq - FIX.chisq : INFINITY;
  if (d > FIX_SIDE_THRESHOLD) {
    FIX.verdict = FixVerdict::RESOLVED;
  } else if (d < -FIX_SIDE_THRESHOLD) {
    FIX.verdict = FixVerdict::OTHER_SIDE;
  } else {
    FIX.verdict = FixVerdict::AMBIGUOUS;
  }
}
