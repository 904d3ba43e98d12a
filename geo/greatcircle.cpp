// Great-circle navigation on a sphere of 21600 nautical miles round: the
// inverse problem (distance and initial bearing between two positions) and the
// direct problem (the position reached along a bearing). Course and speed, the
// simulated ship, the heading line, the bearing lines, the cursor readout and
// the replay all come through here.
//
// Awkward cases, each covered by the tests:
// - Two identical positions, or two on one meridian: a zero longitude
//   difference is replaced by 1.0E-5 degrees (the single-precision value), which
//   keeps the bearing's formula away from 0/0; identical positions come out
//   about 0.0006 nautical miles apart, bearing about 90. Positions so close
//   that their arc rounds to nothing come out 0 apart, bearing 90 (or 270).
// - The 180 degree meridian: longitudes are compared as plain numbers, so the
//   side of the bearing (A or 360 - A) follows their numeric order.
// - Exactly antipodal positions, and a start exactly at a pole: no defined
//   answer; not-a-number passes through to the caller.
// - Rounding that pushes the cosine of an angle just outside [-1, 1] is
//   clamped back, so that a well-defined answer never turns into not-a-number.
#include "geo/greatcircle.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;

// The substitute for a zero longitude difference: 1.0E-5 as a single-precision
// value, 9.99999974737875E-6 in double precision.
constexpr double TINY_DLONG = static_cast<double>(1.0e-5f);

// The angle reduced to the nearest multiple of 90 degrees (exactly, in
// degrees): remainder in [-45, 45] and the quadrant 0..3 of that multiple.
// Below 2^40 degrees the nearest multiple q * 90 is exact and lies within a
// factor of two of the angle, so the subtraction is exact too (and much
// cheaper than remquo, which a full repaint calls some 200,000 times).
void reduce_quadrant(double degrees, double& remainder, int& quadrant) {
  if (std::fabs(degrees) < 0x1p40) {
    const double q = std::nearbyint(degrees / 90.0);
    remainder = degrees - q * 90.0;
    quadrant = static_cast<int>(static_cast<long long>(q) & 3);  // two's complement: -1 & 3 == 3
    return;
  }
  int quo = 0;
  remainder = std::remquo(degrees, 90.0, &quo);
  quadrant = quo & 3;
}

// (1 - cos x) / 2 of an angle in degrees.
double hav(double degrees) { return (1.0 - COS_DEG(degrees)) / 2.0; }

}  // namespace

double COS_DEG(double degrees) {
  double r;
  int q;
  reduce_quadrant(degrees, r, q);
  const double x = r * RADIANS_PER_DEGREE;
  switch (q) {
    case 0: return std::cos(x);
    case 1: return -std::sin(x) + 0.0;  // +0.0: never a negative zero at 90
    case 2: return -std::cos(x);
    default: return std::sin(x) + 0.0;
  }
}

double SIN_DEG(double degrees) {
  double r;
  int q;
  reduce_quadrant(degrees, r, q);
  const double x = r * RADIANS_PER_DEGREE;
  switch (q) {
    case 0: return std::sin(x) + 0.0;
    case 1: return std::cos(x);
    case 2: return -std::sin(x) + 0.0;
    default: return -std::cos(x);
  }
}

double ACOS_DEG(double y) {
  // A finite argument just outside [-1, 1] is rounding: clamp it. Infinity and
  // not-a-number (a pole, antipodal positions) give not-a-number.
  if (!std::isfinite(y)) return std::nan("");
  if (y >= 1.0) return 0.0;
  if (y <= -1.0) return 180.0;
  if (y == 0.0) return 90.0;
  return std::acos(y) * DEGREES_PER_RADIAN;
}

double LONG_SEEN_FROM(double LON, double FROM) {
  if (!std::isfinite(LON) || std::fabs(LON - FROM) <= 180.0) return LON;
  return FROM + std::remainder(LON - FROM, 360.0);
}

// LAT1, LONG1, LAT2, LONG2: decimal degrees, north and east positive.
// BEARING: degrees true, clockwise from north; exactly -1.0 asks for the
// inverse problem. DISTANCE: nautical miles.
void GREATCIRCLE(double& LAT1, double& LONG1, double& LAT2, double& LONG2, double& BEARING, double& DISTANCE) {
  if (BEARING == -1.0) {
    const double c1 = 90.0 - LAT1;
    const double c2 = 90.0 - LAT2;
    const double dlat = LAT2 - LAT1;
    double dlong = LONG2 - LONG1;  // plain numbers: no wrap at 180
    if (dlong == 0.0) dlong = TINY_DLONG;
    const double h = hav(dlong) * COS_DEG(LAT1) * COS_DEG(LAT2) + hav(dlat);
    const double d = ACOS_DEG(1.0 - 2.0 * h);  // arc, degrees
    if (d == 0.0) {
      // Positions a few roundings apart (one fix and another of the same
      // bearings): the arc rounds to nothing and the bearing's formula to
      // 0/0. No distance, and the bearing of the identical positions' step.
      DISTANCE = 0.0;
      BEARING = (LONG2 < LONG1) ? 270.0 : 90.0;
      return;
    }
    DISTANCE = 21600.0 * d / 360.0;
    const double k = 2.0 * (hav(c2) - hav(std::fabs(d - c1))) / (COS_DEG(LAT1) * SIN_DEG(d));
    const double a = ACOS_DEG(1.0 - k);
    BEARING = (LONG2 < LONG1) ? 360.0 - a : a;
    return;
  }

  // Direct problem. A negative distance travels the reversed bearing; the
  // caller's distance is left as it is.
  if (DISTANCE < 0.0) BEARING -= 180.0;
  if (BEARING > 360.0) {
    BEARING -= 360.0;
  } else if (BEARING < 0.0) {
    BEARING += 360.0;
  }
  const double c1 = 90.0 - LAT1;
  const double delta = std::fabs(DISTANCE) / 60.0;  // arc, degrees
  const double h = hav(std::fabs(delta - c1)) + hav(BEARING) * COS_DEG(LAT1) * SIN_DEG(delta);
  const double c2 = ACOS_DEG(1.0 - 2.0 * h);
  LAT2 = 90.0 - c2;
  const double dl = std::fabs(LAT2 - LAT1);
  const double g = (hav(delta) - hav(dl)) / (COS_DEG(LAT1) * COS_DEG(LAT2));
  const double lambda = ACOS_DEG(1.0 - 2.0 * g);  // change of longitude, 0 to 180
  LONG2 = (BEARING > 180.0) ? LONG1 - lambda : LONG1 + lambda;
  if (LONG2 > 180.0) LONG2 -= 360.0;
}
