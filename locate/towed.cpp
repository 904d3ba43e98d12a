// The towed array's model: see towed.h for the path, the window of the axis
// and the awkward cases. The geometry is done here on unit vectors rather
// than with GREATCIRCLE, whose inverse replaces a zero longitude difference
// by 1E-5 degrees: on a track sampled every second along a meridian that adds
// about a metre to every leg, and would make a stopped ship run on.
#include "locate/towed.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Vec = std::array<double, 3>;

constexpr double RAD = std::numbers::pi / 180.0;
constexpr double NM_PER_RADIAN = 10800.0 / std::numbers::pi;  // one nautical mile is one minute of arc

Vec unit_of(double lat, double lon) {
  return {std::cos(lat * RAD) * std::cos(lon * RAD), std::cos(lat * RAD) * std::sin(lon * RAD), std::sin(lat * RAD)};
}

void lat_lon_of(const Vec& v, double& lat, double& lon) {
  lat = std::atan2(v[2], std::hypot(v[0], v[1])) / RAD;
  lon = std::atan2(v[1], v[0]) / RAD;
}

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec normalised(const Vec& v) {
  const double n = std::sqrt(dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}

// The arc between two positions, nautical miles (atan2 keeps it exact for
// legs of a metre as for legs of an ocean).
double arc_nm(const Vec& a, const Vec& b) {
  const Vec c = cross(a, b);
  return std::atan2(std::sqrt(dot(c, c)), dot(a, b)) * NM_PER_RADIAN;
}

// The point `nm` along the great circle from a towards b (negative: away
// from b). a and b must differ.
Vec travel(const Vec& a, const Vec& b, double nm) {
  const double k = dot(a, b);
  const Vec u = normalised({b[0] - k * a[0], b[1] - k * a[1], b[2] - k * a[2]});
  const double theta = nm / NM_PER_RADIAN;
  const double c = std::cos(theta), s = std::sin(theta);
  return {c * a[0] + s * u[0], c * a[1] + s * u[1], c * a[2] + s * u[2]};
}

// Distance run at `time`, between the positions around it.
double along_at(const TowedTrack& t, double time) {
  if (time <= t.time.front()) return 0;
  if (time >= t.time.back()) return t.along.back();
  const std::size_t j = std::upper_bound(t.time.begin(), t.time.end(), time) - t.time.begin(), i = j - 1;
  const double f = (time - t.time[i]) / (t.time[j] - t.time[i]);
  return t.along[i] + f * (t.along[j] - t.along[i]);
}

// The point `s` nautical miles along the path from its first position (the
// first or the last position outside the path).
Vec point_along(const TowedTrack& t, double s) {
  if (s <= 0) return t.at.front();
  if (s >= t.along.back()) return t.at.back();
  const std::size_t j = std::upper_bound(t.along.begin(), t.along.end(), s) - t.along.begin(), i = j - 1;
  // along[i] <= s < along[j]: a leg the ship moved on, travelled in proportion.
  const double f = (s - t.along[i]) / (t.along[j] - t.along[i]);
  return travel(t.at[i], t.at[j], f * arc_nm(t.at[i], t.at[j]));
}

// The spread across the track, nautical miles, of positions rounded to 4
// decimals (a step of 0.0001 degree of latitude, and of longitude shrunk by
// the cosine of the latitude) on a track towards `axis` at `at`: each
// rounding error is uniform over its step, with variance step^2 / 12.
double rounding_across(const Vec& at, double axis) {
  const double step = 1e-4 * 60.0;  // nautical miles in 0.0001 degree of latitude
  const double across_lat = step * std::sin(axis * RAD);
  const double across_lon = step * std::hypot(at[0], at[1]) * std::cos(axis * RAD);
  return std::sqrt((across_lat * across_lat + across_lon * across_lon) / 12.0);
}

// The point `nm` nautical miles from `a` towards `azimuth` (degrees true)
// on the great circle.
Vec heading_off(const Vec& a, double azimuth, double nm) {
  const Vec east = normalised({-a[1], a[0], 0.0});
  const Vec north = cross(a, east);
  const double se = std::sin(azimuth * RAD), ce = std::cos(azimuth * RAD), th = nm / NM_PER_RADIAN;
  const Vec d = {se * east[0] + ce * north[0], se * east[1] + ce * north[1], se * east[2] + ce * north[2]};
  return {std::cos(th) * a[0] + std::sin(th) * d[0], std::cos(th) * a[1] + std::sin(th) * d[1],
          std::cos(th) * a[2] + std::sin(th) * d[2]};
}

// The array's axis at `centre` from the path between `lo` and `hi` nautical
// miles along it, degrees true, pointing the way the ship sailed (see
// towed.h). The path is projected onto the plane at the centre, turned so
// that x runs along the chord of the window, and y = a + b x + c x^2 fitted to
// it by least squares integrated along its legs; the axis is the fitted
// curve's direction at the centre (x = 0). On a straight leg the slope b of a
// centred window is as steady as a straight line's would be (the curvature
// term is independent of it); in a turn the curve follows the bend.
double axis_of(const TowedTrack& t, double lo, double hi, const Vec& centre, bool curved, bool& fits) {
  // East and north at the centre, in nautical miles: over a window of a few
  // hundred metres the projection is exact to parts in 1E8.
  const Vec east = normalised({-centre[1], centre[0], 0.0});
  const Vec north = cross(centre, east);
  std::vector<std::array<double, 2>> p;
  auto add = [&](const Vec& v) { p.push_back({dot(v, east) * NM_PER_RADIAN, dot(v, north) * NM_PER_RADIAN}); };
  add(point_along(t, lo));
  const std::size_t first = std::upper_bound(t.along.begin(), t.along.end(), lo) - t.along.begin();
  for (std::size_t k = first; k < t.along.size() && t.along[k] < hi; ++k) add(t.at[k]);
  add(point_along(t, hi));

  // The chord's direction u and its left normal v.
  double ue = p.back()[0] - p.front()[0], un = p.back()[1] - p.front()[1];
  const double chord = std::hypot(ue, un);
  if (!(chord > 0)) {  // a window with no way made: no direction to give
    fits = false;
    return 0;
  }
  ue /= chord, un /= chord;

  // Moments of x (k = 0..4) and of x^k y (k = 0..2), each leg integrated by
  // 3-point Gauss-Legendre (exact for the polynomials of degree 4 met here).
  static constexpr double NODE[3] = {0.5 - 0.3872983346207417, 0.5, 0.5 + 0.3872983346207417};
  static constexpr double WEIGHT[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
  double sx[5] = {0, 0, 0, 0, 0}, sy[3] = {0, 0, 0}, syy = 0;
  for (std::size_t k = 1; k < p.size(); ++k) {
    const auto& a = p[k - 1];
    const auto& b = p[k];
    const double d = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (d == 0) continue;
    for (int g = 0; g < 3; ++g) {
      const double e = a[0] + NODE[g] * (b[0] - a[0]), n = a[1] + NODE[g] * (b[1] - a[1]);
      const double x = e * ue + n * un, y = n * ue - e * un, w = d * WEIGHT[g];
      syy += w * y * y;
      double xk = w;
      for (int i = 0; i < 5; ++i, xk *= x) {
        sx[i] += xk;
        if (i < 3) sy[i] += xk * y;
      }
    }
  }
  // The normal equations, solved for the slope b by Cramer's rule.
  const double m[3][3] = {{sx[0], sx[1], sx[2]}, {sx[1], sx[2], sx[3]}, {sx[2], sx[3], sx[4]}};
  auto det = [](const double (&q)[3][3]) {
    return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
           q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
  };
  double slope = 0, misfit = INFINITY;
  if (!curved) {  // a straight line: y = a + b x
    const double whole = sx[0] * sx[2] - sx[1] * sx[1];
    if (whole > 0) {
      const double a = (sy[0] * sx[2] - sx[1] * sy[1]) / whole;
      slope = (sx[0] * sy[1] - sx[1] * sy[0]) / whole;
      misfit = std::sqrt(std::max(0.0, syy - a * sy[0] - slope * sy[1]) / sx[0]);
    }
  } else if (const double whole = det(m); whole != 0 && std::isfinite(whole)) {
    const double ma[3][3] = {{sy[0], sx[1], sx[2]}, {sy[1], sx[2], sx[3]}, {sy[2], sx[3], sx[4]}};
    const double mb[3][3] = {{sx[0], sy[0], sx[2]}, {sx[1], sy[1], sx[3]}, {sx[2], sy[2], sx[4]}};
    const double mc[3][3] = {{sx[0], sx[1], sy[0]}, {sx[1], sx[2], sy[1]}, {sx[2], sx[3], sy[2]}};
    const double a = det(ma) / whole, c = det(mc) / whole;
    slope = det(mb) / whole;
    // The sum of squared residuals by the normal equations' identity.
    misfit = std::sqrt(std::max(0.0, syy - a * sy[0] - slope * sy[1] - c * sy[2]) / sx[0]);
  }
  const double de = ue - slope * un, dn = un + slope * ue;  // u + b v
  double axis = std::atan2(de, dn) / RAD;
  if (axis < 0) axis += 360.0;
  fits = misfit <= TOWED_AXIS_NOISE_FACTOR * rounding_across(centre, axis) + TOWED_AXIS_MISFIT_NM;
  return axis;
}

}  // namespace

bool TOWED_ADD(TowedTrack& TRACK, double TIME, double LAT, double LON) {
  if (!std::isfinite(TIME) || !std::isfinite(LAT) || !std::isfinite(LON) || std::fabs(LAT) > 90) return false;
  if (!TRACK.time.empty() && TIME < TRACK.time.back()) return false;
  if (TRACK.time.empty()) {
    TRACK.time.reserve(TOWED_RESERVE);
    TRACK.at.reserve(TOWED_RESERVE);
    TRACK.along.reserve(TOWED_RESERVE);
  } else if (TIME == TRACK.time.back()) {  // the later position of one second counts
    TRACK.time.pop_back();
    TRACK.at.pop_back();
    TRACK.along.pop_back();
    TRACK.anchor = TRACK.anchor_before;
  }
  const Vec v = unit_of(LAT, LON);
  const std::size_t k = TRACK.time.size();
  double along = 0;
  TRACK.anchor_before = TRACK.anchor;
  if (k > 0) {
    const double step = arc_nm(TRACK.at[TRACK.anchor], v);
    along = std::max(TRACK.along.back(), TRACK.along[TRACK.anchor] + step);
    if (step >= TOWED_STEP_NM) TRACK.anchor = k;
  }
  TRACK.time.push_back(TIME);
  TRACK.at.push_back(v);
  TRACK.along.push_back(along);
  return true;
}

bool TOWED_SHIP_AT(const TowedTrack& TRACK, double TIME, double& LAT, double& LON) {
  if (TRACK.time.empty()) return false;
  if (TRACK.along.back() == 0) {
    lat_lon_of(TRACK.at.back(), LAT, LON);
    return true;
  }
  lat_lon_of(point_along(TRACK, along_at(TRACK, TIME)), LAT, LON);
  return true;
}

bool TOWED_AT(const TowedTrack& TRACK, double TIME, double TOW, double& LAT, double& LON, double& AXIS) {
  if (TRACK.time.empty() || !(TRACK.along.back() > 0)) return false;
  const double tow = std::max(0.0, TOW);
  const double end = along_at(TRACK, TIME);  // the ship then
  const double s = end - tow;
  bool fits = false;
  if (s < 0) {
    // The ship has not yet run out the tow: the cable streams straight
    // astern of its first position, on the line of the track sailed so far
    // (a little further when the ship has barely moved).
    const double hi = std::min(TRACK.along.back(), std::max(end, 2 * TOWED_AXIS_SHORTEST_NM));
    AXIS = axis_of(TRACK, 0, hi, TRACK.at.front(), false, fits);
    lat_lon_of(heading_off(TRACK.at.front(), AXIS + 180.0, -s), LAT, LON);
    return true;
  }
  const Vec phones = point_along(TRACK, s);
  lat_lon_of(phones, LAT, LON);
  // The first of these whose curve follows the track as closely as the
  // records' rounding allows: straight lines over windows halving from the
  // longest (on a straight leg a line's slope is as steady anywhere in its
  // window, so the window may reach far astern), then curves over windows
  // centred on the hydrophones as far as the tow allows (a curve's slope is
  // steady only at the centre), halving to the shortest. Windows stop at the
  // track's first position.
  auto window = [&](double half, bool curved) {
    const double ahead = std::min(half, tow);
    const double lo = std::max(0.0, s - (2 * half - ahead));
    double hi = s + ahead;
    if (hi <= lo) hi = std::min(TRACK.along.back(), lo + TOWED_AXIS_SHORTEST_NM);
    AXIS = axis_of(TRACK, lo, hi, phones, curved, fits);
    return fits;
  };
  for (double half = TOWED_AXIS_LONGEST_NM; half >= TOWED_AXIS_SHORTEST_NM; half /= 2)
    if (window(half, false)) return true;
  for (double half = std::min(TOWED_AXIS_LONGEST_NM, std::max(tow, TOWED_AXIS_SHORTEST_NM));; half /= 2)
    if (window(half, true) || half / 2 < TOWED_AXIS_SHORTEST_NM) return true;
}

double TOWED_AXIS_SD(const TowedTrack& TRACK, double TIME, double TOW, double AXIS) {
  double lat, lon, before;
  if (!TOWED_AT(TRACK, TIME - TOWED_SWING_S, TOW, lat, lon, before)) return 0;
  return std::min(std::fabs(std::remainder(AXIS - before, 360.0)), TOWED_SWING_SD_MAX);
}
