// Great-circle distance, bearing and dead reckoning: the awkward cases the
// ship meets (same meridian, identical positions, crossing 180 degrees,
// negative distances, odd bearings), and a check against GeographicLib's
// GeodSolve on a sphere of the same size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "geo/greatcircle.h"

namespace {

// Angle difference folded into [-180, 180].
double angle_diff(double a, double b) { return std::remainder(a - b, 360.0); }

TEST(DegreeTrig, ExactAtQuadrantPoints) {
  const struct {
    double x, cos_want, sin_want;
  } cases[] = {
      {0.0, 1.0, 0.0},     {90.0, 0.0, 1.0},     {180.0, -1.0, 0.0},  {270.0, 0.0, -1.0},
      {360.0, 1.0, 0.0},   {-90.0, 0.0, -1.0},   {-180.0, -1.0, 0.0}, {-270.0, 0.0, 1.0},
      {450.0, 0.0, 1.0},   {-450.0, 0.0, -1.0},  {720.0, 1.0, 0.0},   {540.0, -1.0, 0.0},
      {90090.0, 0.0, 1.0},  // 250 turns and 90 degrees
  };
  for (const auto& c : cases) {
    EXPECT_EQ(COS_DEG(c.x), c.cos_want) << "cos " << c.x;
    EXPECT_EQ(SIN_DEG(c.x), c.sin_want) << "sin " << c.x;
    EXPECT_FALSE(std::signbit(COS_DEG(c.x)) && c.cos_want == 0.0) << "negative zero cos " << c.x;
  }
  EXPECT_NEAR(COS_DEG(60.0), 0.5, 1e-16);
  EXPECT_NEAR(SIN_DEG(30.0), 0.5, 1e-16);
  EXPECT_NEAR(COS_DEG(-120.0), -0.5, 1e-16);
  EXPECT_NEAR(SIN_DEG(-210.0), 0.5, 1e-16);
  EXPECT_NEAR(SIN_DEG(1e-9), 1e-9 * std::numbers::pi / 180, 1e-25);
  EXPECT_TRUE(std::isnan(COS_DEG(std::nan(""))));
  EXPECT_TRUE(std::isnan(SIN_DEG(INFINITY)));
}

TEST(DegreeTrig, InverseCosine) {
  EXPECT_EQ(ACOS_DEG(1.0), 0.0);
  EXPECT_EQ(ACOS_DEG(-1.0), 180.0);
  EXPECT_EQ(ACOS_DEG(0.0), 90.0);
  EXPECT_NEAR(ACOS_DEG(0.5), 60.0, 1e-13);
  EXPECT_NEAR(ACOS_DEG(-0.5), 120.0, 1e-13);
  // Rounding just outside the range is clamped, not turned into not-a-number.
  EXPECT_EQ(ACOS_DEG(1.0 + 4e-16), 0.0);
  EXPECT_EQ(ACOS_DEG(-1.0 - 4e-16), 180.0);
  // A division by zero (a pole, antipodal positions) stays undefined.
  EXPECT_TRUE(std::isnan(ACOS_DEG(INFINITY)));
  EXPECT_TRUE(std::isnan(ACOS_DEG(-INFINITY)));
  EXPECT_TRUE(std::isnan(ACOS_DEG(std::nan(""))));
}

struct InverseCase {
  const char* name;
  double lat1, long1, lat2, long2;
  double bearing, bearing_tol, distance, distance_tol;
};

TEST(GreatCircle, InverseProblem) {
  const InverseCase cases[] = {
      // On one meridian the substituted longitude difference adds 2e-9 miles.
      {"one degree north on one meridian", 32, -117, 33, -117, 0.0005, 0.0003, 60.0, 1e-8},
      {"one degree east", 32, -117, 32, -116, 89.735, 0.0005, 50.883, 0.0005},
      {"south-west: 360 - A", 32, -117, 31, -118, 220.715, 0.0005, 78.848, 0.0005},
      {"one degree south on one meridian", 32, -117, 31, -117, 179.9995, 0.0003, 60.0, 1e-8},
      {"along the equator westward", 0, 10, 0, 9, 270.0, 1e-9, 60.0, 1e-9},
      {"along the equator eastward", 0, 10, 0, 11, 90.0, 1e-9, 60.0, 1e-9},
      // Plain-number longitudes: 179E to 179W is 2 degrees the short way
      // (eastward), but -179 < 179 so the bearing is taken as 360 - A.
      {"across 180 follows numeric order", 0, 179, 0, -179, 270.0, 1e-9, 120.0, 1e-9},
      {"across 180 the other way", 0, -179, 0, 179, 90.0, 1e-9, 120.0, 1e-9},
      {"from the equator to a pole", 0, 0, 90, 0, 0.0, 0.0003, 5400.0, 1e-9},
      // Rounding pushes the bearing's cosine just past 1 here: clamped, it
      // reads due north rather than not-a-number.
      {"short step north near a pole", 86.632175995505236, -87.519722986112953, 86.633760085804738,
       -87.519722986112953, 0.0, 0.01, 0.0950454, 1e-6},
  };
  for (const auto& c : cases) {
    double lat1 = c.lat1, long1 = c.long1, lat2 = c.lat2, long2 = c.long2;
    double bearing = -1.0, distance = -12345.0;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(bearing, c.bearing, c.bearing_tol) << c.name;
    EXPECT_NEAR(distance, c.distance, c.distance_tol) << c.name;
    EXPECT_GE(bearing, 0.0) << c.name;
    EXPECT_LE(bearing, 360.0) << c.name;
    // The inverse problem leaves the positions alone.
    EXPECT_EQ(lat1, c.lat1) << c.name;
    EXPECT_EQ(long1, c.long1) << c.name;
    EXPECT_EQ(lat2, c.lat2) << c.name;
    EXPECT_EQ(long2, c.long2) << c.name;
  }
}

TEST(GreatCircle, SameMeridianBearingIsSmallAndPositive) {
  // The substituted longitude difference is positive, so a course due north
  // reads a hair above 0, never just below 360.
  double lat1 = 32, long1 = -117, lat2 = 33, long2 = -117, bearing = -1.0, distance = 0;
  GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
  EXPECT_GT(bearing, 0.0);
  EXPECT_LT(bearing, 0.001);
  EXPECT_NEAR(bearing, 0.0005, 0.0002);
}

TEST(GreatCircle, IdenticalPositionsAreASmallStepEast) {
  for (double lat : {-60.0, -32.5, 0.0, 32.0, 45.0, 75.0}) {
    double lat1 = lat, long1 = -117, lat2 = lat, long2 = -117, bearing = -1.0, distance = 0;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    const double want = 21600.0 / 360.0 * static_cast<double>(1.0e-5f) * COS_DEG(lat);
    // The arc's cosine is within 1e-14 of 1 here: the step is known only to the
    // 1e-16 spacing of doubles near 1, a few millimetres.
    EXPECT_NEAR(distance, want, 3e-6) << "latitude " << lat;
    EXPECT_GT(distance, 0.0) << "latitude " << lat;
    EXPECT_NEAR(bearing, 90.0, 0.01) << "latitude " << lat;
    // A few roundings apart (the same fix made twice): no distance, and a
    // bearing, never not-a-number.
    lat1 = lat, long1 = -117, lat2 = std::nextafter(lat, 90.0), long2 = std::nextafter(-117.0, 0.0), bearing = -1.0;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_EQ(distance, 0.0) << "latitude " << lat;
    EXPECT_EQ(bearing, 90.0) << "latitude " << lat;
  }
}

TEST(GreatCircle, DirectThenInverseReturnsTheCourse) {
  double lat1 = 32, long1 = -117, lat2 = 0, long2 = 0, bearing = 45, distance = 10;
  GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
  EXPECT_NEAR(lat2, 32.11778, 5e-6);
  EXPECT_NEAR(long2, -116.86085, 5e-6);
  EXPECT_EQ(bearing, 45.0);
  EXPECT_EQ(distance, 10.0);
  double back_bearing = -1.0, back_distance = 0;
  GREATCIRCLE(lat1, long1, lat2, long2, back_bearing, back_distance);
  EXPECT_NEAR(back_bearing, 45.0, 1e-6);
  EXPECT_NEAR(back_distance, 10.0, 1e-6);
}

struct DirectCase {
  const char* name;
  double bearing, distance;  // as passed in
  double same_as_bearing;    // travelled like this bearing (NaN: not compared) ...
  double same_as_distance;   // ... for this distance
  double bearing_after;      // left in the caller's variable
};

TEST(GreatCircle, DirectProblemNormalisesTheBearing) {
  const DirectCase cases[] = {
      {"370 travels 10", 370, 10, 10, 10, 10},
      {"-30 travels 330", -30, 10, 330, 10, 330},
      {"negative distance reverses", 135, -10, 315, 10, 315},
      {"negative distance from 200 gives 20", 200, -10, 20, 10, 20},
      {"negative distance from 10 gives 190", 10, -10, 190, 10, 190},
      {"360 stays 360", 360, 10, 0, 10, 360},
      // One step only: a bearing more than a turn out stays out of range.
      {"730 becomes 370", 730, 10, NAN, 10, 370},
      {"-400 becomes -40", -400, 10, NAN, 10, -40},
  };
  for (const auto& c : cases) {
    double lat1 = 32, long1 = -117, lat2 = 0, long2 = 0, bearing = c.bearing, distance = c.distance;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_EQ(bearing, c.bearing_after) << c.name;
    EXPECT_EQ(distance, c.distance) << c.name << ": the distance is left alone";
    if (std::isnan(c.same_as_bearing)) continue;
    double rlat2 = 0, rlong2 = 0, rbearing = c.same_as_bearing, rdistance = c.same_as_distance;
    GREATCIRCLE(lat1, long1, rlat2, rlong2, rbearing, rdistance);
    EXPECT_NEAR(lat2, rlat2, 1e-12) << c.name;
    EXPECT_NEAR(long2, rlong2, 1e-12) << c.name;
  }
}

TEST(GreatCircle, DirectProblemEdgeCases) {
  {  // zero distance stays put
    double lat1 = 32, long1 = -117, lat2 = 99, long2 = 99, bearing = 77, distance = 0;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(lat2, 32.0, 1e-12);
    EXPECT_EQ(long2, -117.0);
  }
  {  // due south: 180 counts as eastward, and the longitude does not move
    double lat1 = 32, long1 = -117, lat2 = 0, long2 = 0, bearing = 180, distance = 60;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(lat2, 31.0, 1e-9);
    EXPECT_NEAR(long2, -117.0, 1e-6);
    EXPECT_GE(long2, -117.0);
  }
  {  // eastward across 180: brought back by 360
    double lat1 = 0, long1 = 179.5, lat2 = 0, long2 = 0, bearing = 90, distance = 60;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(long2, -179.5, 1e-9);
  }
  {  // westward across 180: left below -180
    double lat1 = 0, long1 = -179.5, lat2 = 0, long2 = 0, bearing = 270, distance = 60;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(long2, -180.5, 1e-9);
  }
  {  // a bearing of exactly -1.0 asks for the inverse problem
    double lat1 = 32, long1 = -117, lat2 = 33, long2 = -117, bearing = -1.0, distance = 5;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_EQ(lat2, 33.0);
    EXPECT_EQ(long2, -117.0);
    EXPECT_NEAR(distance, 60.0, 1e-8);
  }
  {  // -1.0 plus a hair is a bearing: travels 359 degrees-ish
    double lat1 = 32, long1 = -117, lat2 = 0, long2 = 0, bearing = std::nextafter(-1.0, 0.0), distance = 5;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(bearing, 359.0, 1e-12);
    EXPECT_EQ(distance, 5.0);
    EXPECT_GT(lat2, 32.0);
  }
}

TEST(GreatCircle, UndefinedCasesGiveNotANumber) {
  {  // exactly antipodal
    double lat1 = 30, long1 = 10, lat2 = -30, long2 = -170, bearing = -1.0, distance = 0;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(distance, 10800.0, 1e-6);
    EXPECT_TRUE(std::isnan(bearing)) << bearing;
  }
  {  // starting at the north pole
    double lat1 = 90, long1 = 0, lat2 = 0, long2 = 0, bearing = 45, distance = 60;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    EXPECT_NEAR(lat2, 89.0, 1e-9);
    EXPECT_TRUE(std::isnan(long2)) << long2;
  }
}

// --- Check against GeographicLib on a sphere of 21600 nautical miles round.

constexpr double EARTH_RADIUS_NM = 21600.0 / (2.0 * std::numbers::pi);

// Runs GeodSolve on the lines given (all at once) and returns its output lines.
std::vector<std::vector<double>> geodsolve(const std::vector<std::string>& lines, bool inverse) {
  char path[] = "/tmp/geodsolve-inXXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  std::string input;
  for (const auto& l : lines) input += l + "\n";
  EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fd);
  char radius[64];
  std::snprintf(radius, sizeof radius, "%.17g", EARTH_RADIUS_NM);
  const std::string cmd = std::string("GeodSolve ") + (inverse ? "-i " : "") + "-e " + radius +
                          " 0 -p 10 --input-file " + path;
  std::vector<std::vector<double>> out;
  FILE* p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr) << cmd;
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) {
    std::vector<double> v;
    char* s = buf;
    char* end = nullptr;
    for (double x = std::strtod(s, &end); end != s; x = std::strtod(s, &end)) {
      v.push_back(x);
      s = end;
    }
    out.push_back(v);
  }
  EXPECT_EQ(pclose(p), 0) << cmd;
  unlink(path);
  return out;
}

std::string numbers(std::initializer_list<double> values) {
  std::string s;
  char buf[40];
  for (double v : values) {
    std::snprintf(buf, sizeof buf, "%.17g ", v);
    s += buf;
  }
  return s;
}

// Uniform in [0, 1), the same on every machine.
struct Random {
  std::mt19937_64 engine{20260315};
  double uniform() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }
  double latitude() { return std::asin(2 * uniform() - 1) * 180 / std::numbers::pi; }  // even over the sphere
  double longitude() { return 360 * uniform() - 180; }
};

// Arc in degrees between two positions (for choosing well-conditioned cases).
double arc(double lat1, double long1, double lat2, double long2) {
  double b = -1.0, d = 0;
  GREATCIRCLE(lat1, long1, lat2, long2, b, d);
  return d / 60.0;
}

// The formulas take arcs from inverse cosines, which lose digits near 0 and
// 180 degrees: a rounding error e in the cosine moves the angle by about
// e / sin(angle), and by at most sqrt(2 e) near the ends. These bounds widen
// the tolerance of 1e-6 only where the formula itself is ill-conditioned:
// arcs of a few hundredths of a mile, courses near due north or south. (Over
// 14000 random cases the worst error was half the bound with a margin of 1.)
constexpr double EPS = 2.220446049250313e-16;
constexpr double MARGIN = 2;
constexpr double NM_PER_RADIAN = EARTH_RADIUS_NM;

double acos_rounding(double e, double angle_deg) {  // radians
  return std::min(e / std::fabs(SIN_DEG(angle_deg)), std::sqrt(2 * e));
}

// East-west position error of the direct problem, nautical miles.
double direct_rounding_nm(double lat1, double lat2, double long_change_deg) {
  const double e = MARGIN * EPS / (COS_DEG(lat1) * COS_DEG(lat2));
  return acos_rounding(e, long_change_deg) * COS_DEG(lat2) * NM_PER_RADIAN;
}

// Bearing error of the inverse problem, degrees.
double inverse_rounding_deg(double lat1, double arc_deg, double bearing_deg) {
  const double s = SIN_DEG(arc_deg);
  const double e = MARGIN * EPS / (s * s * COS_DEG(lat1));
  return acos_rounding(e, bearing_deg) * 180 / std::numbers::pi;
}

struct DirectInput {
  double lat1, long1, bearing, distance;
};

std::vector<DirectInput> direct_cases(Random& r) {
  std::vector<DirectInput> cases;
  while (cases.size() < 400) {
    DirectInput c{r.latitude(), r.longitude(), 360 * r.uniform(), 0};
    // Half at ship scale (0.01 to 100 nautical miles, even in the logarithm),
    // half across oceans (up to 10000 nautical miles).
    c.distance = (cases.size() % 2) ? std::pow(10.0, -2 + 4 * r.uniform()) : 10000 * r.uniform();
    if (std::fabs(c.lat1) > 89) continue;
    cases.push_back(c);
  }
  return cases;
}

TEST(GreatCircleReference, DirectProblemMatchesGeodSolve) {
  Random r;
  std::vector<DirectInput> cases;
  std::vector<std::string> lines;
  for (const auto& c : direct_cases(r)) {
    cases.push_back(c);
    lines.push_back(numbers({c.lat1, c.long1, c.bearing, c.distance}));
  }
  const auto want = geodsolve(lines, false);
  ASSERT_EQ(want.size(), cases.size());
  int checked = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    ASSERT_EQ(want[i].size(), 3u) << lines[i];
    const double want_lat = want[i][0], want_long = want[i][1];
    if (std::fabs(want_lat) > 89) continue;  // ends near a pole: ill-conditioned
    double lat1 = c.lat1, long1 = c.long1, lat2 = 0, long2 = 0, bearing = c.bearing, distance = c.distance;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    // Position error in nautical miles, north-south and east-west.
    const double err_ns = 60 * (lat2 - want_lat);
    const double err_ew = 60 * angle_diff(long2, want_long) * COS_DEG(want_lat);
    const double tol_nm = 1e-6 + direct_rounding_nm(c.lat1, want_lat, angle_diff(want_long, c.long1));
    EXPECT_LE(std::fabs(err_ns), 1e-6)
        << "from " << numbers({c.lat1, c.long1}) << "along " << c.bearing << " for " << c.distance
        << " nm\n  got latitude " << numbers({lat2}) << "want " << numbers({want_lat}) << "tolerance 1e-6 nm";
    EXPECT_LE(std::fabs(err_ew), tol_nm)
        << "from " << numbers({c.lat1, c.long1}) << "along " << c.bearing << " for " << c.distance
        << " nm\n  got  " << numbers({lat2, long2}) << "\n  want " << numbers({want_lat, want_long})
        << "\n  tolerance " << tol_nm << " nm";
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

TEST(GreatCircleReference, InverseProblemMatchesGeodSolve) {
  Random r;
  struct Pair {
    double lat1, long1, lat2, long2;
  };
  std::vector<Pair> pairs;
  // Positions across oceans, more than a degree from the poles and from
  // antipodal, taken the short way round (within 180 degrees of longitude).
  while (pairs.size() < 300) {
    Pair p{r.latitude(), r.longitude(), r.latitude(), r.longitude()};
    if (std::fabs(p.lat1) > 89 || std::fabs(p.lat2) > 89) continue;
    if (std::fabs(p.long2 - p.long1) > 180) p.long2 += (p.long2 > p.long1) ? -360 : 360;
    if (arc(p.lat1, p.long1, p.lat2, p.long2) > 179) continue;
    pairs.push_back(p);
  }
  // Positions at ship scale: the ends of the reference's own direct problems.
  const auto local = direct_cases(r);
  std::vector<std::string> dlines;
  for (const auto& c : local) dlines.push_back(numbers({c.lat1, c.long1, c.bearing, c.distance}));
  const auto ends = geodsolve(dlines, false);
  ASSERT_EQ(ends.size(), local.size());
  for (std::size_t i = 0; i < local.size(); ++i) {
    if (local[i].distance > 100) continue;
    Pair p{local[i].lat1, local[i].long1, ends[i][0], ends[i][1]};
    if (std::fabs(p.lat2) > 89) continue;
    if (std::fabs(p.long2 - p.long1) > 180) p.long2 += (p.long2 > p.long1) ? -360 : 360;
    pairs.push_back(p);
  }

  std::vector<std::string> lines;
  for (const auto& p : pairs) lines.push_back(numbers({p.lat1, p.long1, p.lat2, p.long2}));
  const auto want = geodsolve(lines, true);
  ASSERT_EQ(want.size(), pairs.size());
  const double tol_nm = 1e-6;
  int checked = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& p = pairs[i];
    ASSERT_EQ(want[i].size(), 3u) << lines[i];
    const double want_bearing = want[i][0], want_distance = want[i][2];
    if (want_distance <= 0.01) continue;
    double lat1 = p.lat1, long1 = p.long1, lat2 = p.lat2, long2 = p.long2, bearing = -1.0, distance = 0;
    GREATCIRCLE(lat1, long1, lat2, long2, bearing, distance);
    const double tol_deg = 1e-6 + inverse_rounding_deg(p.lat1, want_distance / 60, want_bearing);
    EXPECT_LE(std::fabs(distance - want_distance), tol_nm)
        << "distance " << lines[i] << "\n  got " << distance << " want " << want_distance << " tolerance "
        << tol_nm << " nm";
    EXPECT_LE(std::fabs(angle_diff(bearing, want_bearing)), tol_deg)
        << "bearing " << lines[i] << "(" << want_distance << " nm)\n  got " << bearing << " want "
        << want_bearing << " tolerance " << tol_deg << " degrees";
    ++checked;
  }
  EXPECT_GT(checked, 450);
}

}  // namespace
