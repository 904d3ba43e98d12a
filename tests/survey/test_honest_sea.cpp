// The whale fit on a sea its code did not write: the device simulator's
// batch mode with the array on the wake 300 m astern at 10 m, whales at a
// depth uniform over 0 to 1000 m and swimming (each velocity component
// normal, spread 0.7 m/s), the ship at 5 to 10 knots on a straight leg or
// through a turn of 45 to 90 degrees, a bearing every 30 s with 2 degrees of
// error, the records as the program writes them. Each encounter is fitted
// as the offline tool fits it, at the crossing of the drawn lines, and
// measured against
//   - the truth: is the whale inside its 95 % region (for an AMBIGUOUS fix,
//     inside the fix's or the mirror's), which side was claimed, does the
//     zone alarm ring for a whale inside a 500 m zone round the ship;
//   - the Bayesian Cramer-Rao bound of the horizontal position for the same
//     model and priors: the Fisher information of the cones at the truth
//     (the encounter's own geometry, from the truth file) plus the priors'
//     information (1 / variance: the velocity's spread, the depth's uniform
//     range as its variance (1000 m)^2 / 12), inverted, its position block's
//     95 % ellipse area;
//   - a naive method in the same run: the flat fit of a still whale at the
//     surface (depth 0 to 0, no swimming, the array at the surface).
// The figures are printed per band (straight, turn; shallow, deep).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/zone.h"
#include "geo/units.h"
#include "core/settings.h"
#include "geo/greatcircle.h"
#include "locate/staleness.h"
#include "locate/towed.h"
#include "tests/support/scratch_dir.h"
#include "tests/survey/simulated.h"

namespace {

constexpr int ENCOUNTERS = 400;  // half straight, half turning
constexpr double SIGMA = 2.0;
constexpr double SWIM = 0.7;          // m/s, each component
constexpr double DEPTH_MAX = 1000;    // m
constexpr double ARRAY_DEPTH = 10;    // m
constexpr double ZONE_M = 500;
constexpr double DURATION = 1200;     // s; a turn starts at 600 s, at 1 degree a second
constexpr double M_PER_NM = 1852.0;   // the simulator's

struct Draw {
  bool turn = false;
  double knots = 0, course = 0, turn_deg = 0;
  double depth = 0, ve = 0, vn = 0;   // m, m/s
  double start_lat = 0, start_lon = 0;  // the whale at the start
};

Draw draw(std::mt19937& random, bool turn) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::normal_distribution<double> swim(0.0, SWIM);
  Draw d;
  d.turn = turn;
  d.knots = 5 + 5 * u(random);
  d.course = 360 * u(random);
  if (turn) d.turn_deg = (45 + 45 * u(random)) * (u(random) < 0.5 ? -1 : 1);
  d.depth = DEPTH_MAX * u(random);
  d.ve = swim(random), d.vn = swim(random);
  // The ship's position at the end, sailing as the simulator will.
  double lat = 57.5, lon = -7.0, course = d.course;
  for (int s = 0; s < DURATION; ++s) {
    if (turn && s >= 600 && s < 600 + std::fabs(d.turn_deg)) course += d.turn_deg > 0 ? 1 : -1;
    double step = d.knots / 3600.0, lat2, lon2, c = course;
    GREATCIRCLE(lat, lon, lat2, lon2, c, step);
    lat = lat2, lon = lon2;
  }
  // The whale at the end: 0.1 to 1.5 nm from the ship, 20 to 160 degrees off
  // its course either side; it started where its swimming brings it there.
  double towards = course + (20 + 140 * u(random)) * (u(random) < 0.5 ? -1 : 1), range = 0.1 + 1.4 * u(random);
  double end_lat, end_lon;
  GREATCIRCLE(lat, lon, end_lat, end_lon, towards, range);
  const double speed = std::hypot(d.ve, d.vn);
  double back = std::atan2(d.ve, d.vn) * 180 / M_PI + 180, run = speed * DURATION / M_PER_NM;
  if (run > 0) {
    GREATCIRCLE(end_lat, end_lon, d.start_lat, d.start_lon, back, run);
  } else {
    d.start_lat = end_lat, d.start_lon = end_lon;
  }
  return d;
}

std::string devsim_args(const Draw& d, int seed) {
  const double speed = std::hypot(d.ve, d.vn);
  const double course = std::fmod(std::atan2(d.ve, d.vn) * 180 / M_PI + 360, 360);
  char args[512];
  std::snprintf(args, sizeof args,
                "--duration %.0f --start 57.5,-7.0 --course %.4f --speed %.4f --tow 300 --array-depth %.0f "
                "--whale %.7f,%.7f,depth=%.1f,course=%.3f,knots=%.5f --bearing-every 30 --bearing-noise %.1f "
                "--seed %d",
                DURATION, d.course, d.knots, ARRAY_DEPTH, d.start_lat, d.start_lon, d.depth, course,
                speed * 3600 / M_PER_NM, SIGMA, seed);
  std::string s = args;
  if (d.turn) s += " --turn-rate 1 --turn 600," + std::to_string(d.turn_deg);
  return s;
}

// East and north nautical miles of (lat, lon) from (lat0, lon0): the plane at
// the whale, for the bound's derivatives (an encounter spans a few miles).
void plane(double lat0, double lon0, double lat, double lon, double& e, double& n) {
  n = (lat - lat0) * 60;
  e = std::remainder(lon - lon0, 360.0) * 60 * std::cos(lat0 * M_PI / 180);
}

// The bound's 95 % area (square nautical miles) for the whale of the truth
// row `last` (the newest bearing used) from the bearings used, their phones
// and axes in the plane at that whale: parameters east, north (nm), velocity east,
// north (nm/s), depth (nm).
double bound_area(const simulated::Truth& last, const std::vector<std::vector<double>>& geometry) {
  const double dz0 = (last.depth - ARRAY_DEPTH) / M_PER_NM;
  auto cone = [&](const std::vector<double>& g, const double* p) {
    // g: seconds, phones east, north (nm), axis (deg)
    const double tau = g[0] - last.seconds;
    const double we = p[0] + p[2] * tau - g[1], wn = p[1] + p[3] * tau - g[2], dz = p[4];
    const double a = g[3] * M_PI / 180;
    const double along = we * std::sin(a) + wn * std::cos(a);
    return std::acos(std::clamp(along / std::sqrt(we * we + wn * wn + dz * dz), -1.0, 1.0));
  };
  double f[5][5] = {};
  const double p0[5] = {0, 0, 0, 0, dz0};
  const double sigma = SIGMA * M_PI / 180;
  for (const auto& g : geometry) {
    double grad[5];
    for (int k = 0; k < 5; ++k) {
      double hi[5], lo[5];
      std::copy(p0, p0 + 5, hi);
      std::copy(p0, p0 + 5, lo);
      const double h = k < 2 || k == 4 ? 1e-6 : 1e-9;
      hi[k] += h, lo[k] -= h;
      grad[k] = (cone(g, hi) - cone(g, lo)) / (2 * h);
    }
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) f[i][j] += grad[i] * grad[j] / (sigma * sigma);
  }
  const double sv = SWIM / M_PER_NM, range = DEPTH_MAX / M_PER_NM;
  f[2][2] += 1 / (sv * sv);
  f[3][3] += 1 / (sv * sv);
  f[4][4] += 12 / (range * range);
  // Invert by Gauss-Jordan and keep the position block.
  double a[5][10] = {};
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) a[i][j] = f[i][j];
    a[i][5 + i] = 1;
  }
  for (int c = 0; c < 5; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 5; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    for (int j = 0; j < 10; ++j) std::swap(a[c][j], a[pivot][j]);
    const double d = a[c][c];
    for (int j = 0; j < 10; ++j) a[c][j] /= d;
    for (int r = 0; r < 5; ++r) {
      if (r == c) continue;
      const double m = a[r][c];
      for (int j = 0; j < 10; ++j) a[r][j] -= m * a[c][j];
    }
  }
  const double det = a[0][5] * a[1][6] - a[0][6] * a[1][5];
  return M_PI * FIX_ELLIPSE_CHISQ * std::sqrt(std::max(det, 0.0));
}

bool in_ellipse(double lat, double lon, double major, double minor, double orient, double wlat, double wlon) {
  double e, n;
  plane(lat, lon, wlat, wlon, e, n);
  const double o = orient * M_PI / 180;
  const double along = e * std::sin(o) + n * std::cos(o), across = e * std::cos(o) - n * std::sin(o);
  return major > 0 && minor > 0 && std::pow(along / major, 2) + std::pow(across / minor, 2) <= 1;
}

// A row of the simulator's truth file, all its columns.

struct Band {
  int encounters = 0, no_fix = 0, held = 0, ambiguous = 0, wrong = 0, poor = 0;
  int near_deep = 0, near_deep_held = 0;
  int naive_held = 0, naive_fits = 0;
  std::vector<double> area_ratio, naive_error, error;
};

struct ZoneTally {
  int inside = 0, inside_rang = 0, outside = 0, outside_rang = 0, naive_inside_rang = 0;
};

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Whether the alarm rings: a region of the fix (and of its mirror when the
// side is open) meets a 500 m zone round the ship.
bool rings(const WhaleFix& fix, double ship_lat, double ship_lon) {
  ZoneFix z{1, fix.lat, fix.lon, fix.verdict == FixVerdict::AMBIGUOUS && fix.mirror, fix.mirror_lat, fix.mirror_lon,
            fix.major, fix.minor, fix.orient, fix.mirror_major, fix.mirror_minor, fix.mirror_orient};
  return !ZONE_ALARMS({z}, ZoneCentre{ship_lat, ship_lon}, ZONE_M / METRES_PER_NM).empty();
}

TEST(HonestSea, RegionSideAndZoneAgainstTheBoundAndANaiveFit) {
  ScratchDir scratch("bronvelt-honest-sea");
  std::mt19937 random(20260325);
  Band bands[4];  // straight shallow, straight deep, turn shallow, turn deep
  ZoneTally zone;
  for (int k = 0; k < ENCOUNTERS; ++k) {
    const Draw d = draw(random, k % 2 == 1);
    const std::string dir = "e" + std::to_string(k);
    ASSERT_TRUE(simulated::run_devsim(dir, devsim_args(d, k + 1))) << devsim_args(d, k + 1);
    Survey survey;
    std::string error;
    ASSERT_TRUE(simulated::read_simulated(dir, 300, survey, error)) << error;
    const std::vector<simulated::Truth> truth = simulated::read_truth(dir + "/truth.csv");
    ASSERT_EQ(truth.size(), survey.bearings.size());
    for (const simulated::Truth& t : truth) ASSERT_FALSE(std::isnan(t.axis)) << "a truth line without the array's geometry";
    Band& band = bands[(d.turn ? 2 : 0) + (d.depth >= 500 ? 1 : 0)];
    ++band.encounters;

    FixRequest request;
    request.sigma = SIGMA;
    const double stale_s = Settings{}.gps_age_red_s + POSITION_SPACING(survey.track.path);
    for (const SurveyBearing& b : survey.bearings) {
      request.bearings.push_back(survey_fix_bearing(b));
      request.bearings.back().stale = POSITION_AGE(survey.track.path, static_cast<double>(b.time)) > stale_s;
    }
    // The operator clicks where the drawn lines cross: the flat fit's point
    // near the whale.
    FixRequest flat = request;
    flat.depth_min_m = flat.depth_max_m = 0, flat.swim_mps = 0, flat.array_depth_m = 0;
    flat.lat = truth.back().lat, flat.lon = truth.back().lon;
    WhaleFix naive;
    FIX_WHALE(flat, naive);
    request.lat = naive.verdict == FixVerdict::NO_FIX ? truth.back().lat : naive.lat;
    request.lon = naive.verdict == FixVerdict::NO_FIX ? truth.back().lon : naive.lon;
    WhaleFix fix;
    FIX_WHALE(request, fix);
    std::filesystem::remove_all(dir);

    // The fix is the whale at the newest bearing it used: the truth then, and
    // the ship then for the zone.
    std::size_t newest = truth.size() - 1;
    if (fix.verdict != FixVerdict::NO_FIX)
      while (newest > 0 && fix.line[newest] == 0) --newest;
    const simulated::Truth& last = truth[newest];
    double ship_lat = 0, ship_lon = 0;
    TOWED_SHIP_AT(survey.track.path, static_cast<double>(survey.bearings[newest].time), ship_lat, ship_lon);
    const double whale_from_ship = simulated::nm_apart(ship_lat, ship_lon, last.lat, last.lon);
    const bool truly_inside = whale_from_ship * M_PER_NM <= ZONE_M;

    if (naive.verdict != FixVerdict::NO_FIX) {
      ++band.naive_fits;
      band.naive_held += in_ellipse(naive.lat, naive.lon, naive.major, naive.minor, naive.orient, last.lat, last.lon) ||
                         (naive.verdict == FixVerdict::AMBIGUOUS && naive.mirror &&
                          in_ellipse(naive.mirror_lat, naive.mirror_lon, naive.major, naive.minor, naive.orient,
                                     last.lat, last.lon));
      band.naive_error.push_back(simulated::nm_apart(naive.lat, naive.lon, last.lat, last.lon));
      if (truly_inside) zone.naive_inside_rang += rings(naive, ship_lat, ship_lon);
    }
    if (fix.verdict == FixVerdict::NO_FIX) {
      ++band.no_fix;
      if (truly_inside) ++zone.inside;  // a whale inside with no fix: the alarm did not ring
      continue;
    }
    // Held: inside the fix's region, or the mirror's while the side is open.
    const bool held =
        in_ellipse(fix.lat, fix.lon, fix.major, fix.minor, fix.orient, last.lat, last.lon) ||
        (fix.verdict == FixVerdict::AMBIGUOUS && fix.mirror &&
         in_ellipse(fix.mirror_lat, fix.mirror_lon, fix.mirror_major, fix.mirror_minor, fix.mirror_orient, last.lat,
                    last.lon));
    band.held += held;
    band.ambiguous += fix.verdict == FixVerdict::AMBIGUOUS;
    band.poor += fix.poor;
    band.error.push_back(simulated::nm_apart(fix.lat, fix.lon, last.lat, last.lon));
    // The side claimed: the fix's side of each bearing's array against the
    // whale's, by the truth file's geometry; the majority of the bearings
    // used decides.
    int agree = 0, used = 0;
    std::vector<std::vector<double>> geometry;  // seconds, phones east, north of the whale, axis
    for (std::size_t i = 0; i < truth.size(); ++i) {
      const simulated::Truth& t = truth[i];
      double pe, pn, we, wn;
      plane(last.lat, last.lon, t.phones_lat, t.phones_lon, pe, pn);
      if (fix.line[i] == 0) continue;
      geometry.push_back({t.seconds, pe, pn, t.axis});
      plane(last.lat, last.lon, t.lat, t.lon, we, wn);
      const double a = t.axis * M_PI / 180;
      const int side = std::sin(a) * (wn - pn) - std::cos(a) * (we - pe) > 0 ? 1 : 2;  // 1 port
      ++used;
      agree += side == fix.line[i];
    }
    if (fix.verdict != FixVerdict::AMBIGUOUS && 2 * agree < used) ++band.wrong;
    band.area_ratio.push_back(M_PI * fix.major * fix.minor / bound_area(last, geometry));
    if (d.depth >= 500 && whale_from_ship <= 1.0) {
      ++band.near_deep;
      band.near_deep_held += held;
    }
    if (truly_inside) {
      ++zone.inside;
      zone.inside_rang += rings(fix, ship_lat, ship_lon);
    } else {
      ++zone.outside;
      zone.outside_rang += rings(fix, ship_lat, ship_lon);
    }
  }

  const char* names[] = {"straight, shallow", "straight, deep", "turn, shallow", "turn, deep"};
  Band all;
  for (int b = 0; b < 4; ++b) {
    const Band& t = bands[b];
    const int fits = t.encounters - t.no_fix;
    std::printf("%-18s %3d encounters, %d no fix: in its 95 %% region %5.1f %% (flat fit %5.1f %%); median area "
                "%.2f x the bound's; AMBIGUOUS %5.1f %%, wrong side %d, POOR FIT %d; median miss %.3f nm (flat fit "
                "%.3f nm); deep within 1 nm held %d of %d\n",
                names[b], t.encounters, t.no_fix, 100.0 * t.held / fits, 100.0 * t.naive_held / t.naive_fits,
                median(t.area_ratio), 100.0 * t.ambiguous / fits, t.wrong, t.poor, median(t.error),
                median(t.naive_error), t.near_deep_held, t.near_deep);
    all.encounters += t.encounters, all.no_fix += t.no_fix, all.held += t.held, all.wrong += t.wrong;
    all.near_deep += t.near_deep, all.near_deep_held += t.near_deep_held;
    all.area_ratio.insert(all.area_ratio.end(), t.area_ratio.begin(), t.area_ratio.end());
  }
  const int fits = all.encounters - all.no_fix;
  const int straight_fits = bands[0].encounters + bands[1].encounters - bands[0].no_fix - bands[1].no_fix;
  const int straight_ambiguous = bands[0].ambiguous + bands[1].ambiguous;
  std::printf("all                %3d encounters, %d no fix: in its 95 %% region %.1f %%; median area %.2f x the "
              "bound's; wrong side %d; deep within 1 nm held %d of %d (%.1f %%)\n",
              all.encounters, all.no_fix, 100.0 * all.held / fits, median(all.area_ratio), all.wrong,
              all.near_deep_held, all.near_deep, 100.0 * all.near_deep_held / all.near_deep);
  std::printf("zone of %.0f m round the ship: a whale inside rings in %d of %d (%.1f %%; the flat fit's centre and "
              "ellipse %d); one outside rings in %d of %d (%.1f %%)\n",
              ZONE_M, zone.inside_rang, zone.inside, 100.0 * zone.inside_rang / zone.inside, zone.naive_inside_rang,
              zone.outside_rang, zone.outside, 100.0 * zone.outside_rang / zone.outside);

  // The region holds the whale in 92 to 99 % of encounters; a whale inside
  // the zone rings in at least 97.5 %.
  EXPECT_GE(all.held, 0.92 * fits);
  EXPECT_LE(all.held, 0.99 * fits);
  EXPECT_GE(zone.inside_rang, 0.975 * zone.inside);
  EXPECT_LE(median(all.area_ratio), 1.5);
  EXPECT_GE(all.near_deep_held, 0.85 * all.near_deep);
  EXPECT_GE(straight_ambiguous, 0.90 * straight_fits);
  EXPECT_LE(all.wrong, 0.01 * all.encounters);
  EXPECT_LE(all.no_fix, 0.03 * all.encounters);
}

}  // namespace

