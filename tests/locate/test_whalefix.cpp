// The whale fix on simulated encounters: accuracy against the Cramer-Rao
// bound of each geometry, the verdict on straight tracks and through turns,
// the error ellipse's coverage, and the cases where there is no fix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "tests/locate/encounter.h"
#include "locate/whalefix.h"

namespace {

using encounter::Encounter;
using encounter::Geometry;
using encounter::Point;

// A random encounter: a whale at range_lo to range_hi nautical miles, 30 to
// 150 degrees either side of the track at mid-encounter, the ship at 9 to 11
// knots on any course, and a turn of turn_lo to turn_hi degrees either way
// between the third and seventh minute (none when both are 0). The operator
// clicks within 0.1 nm of the crossing.
Encounter random_encounter(std::mt19937& random, double range_lo, double range_hi, int turn_lo, int turn_hi) {
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  Geometry g;
  g.lat = -60 + 120 * uniform(random);
  g.lon = -170 + 340 * uniform(random);
  g.course = 360 * uniform(random);
  g.knots = 9 + 2 * uniform(random);
  g.whale_range = range_lo + (range_hi - range_lo) * uniform(random);
  g.whale_rel = (30 + 120 * uniform(random)) * (uniform(random) < 0.5 ? -1 : 1);
  if (turn_hi > 0) {
    g.turn = std::round(turn_lo + (turn_hi - turn_lo) * uniform(random)) * (uniform(random) < 0.5 ? -1 : 1);
    g.turn_start = std::round(180 + 240 * uniform(random) - std::fabs(g.turn) / 2);
  }
  Encounter e = encounter::make(g, random);
  const Point click = encounter::travel(e.whale, 360 * uniform(random), 0.1 * std::sqrt(uniform(random)));
  e.request.lat = click.lat;
  e.request.lon = click.lon;
  return e;
}

struct Tally {
  int count = 0, no_fix = 0, resolved_true = 0, ambiguous = 0, inside_ellipse = 0;
  double error2 = 0, bound2 = 0;
  double ratio() const { return std::sqrt(error2 / bound2); }
};

// Fits one encounter and adds it to the tally. The true side: the fix lies
// nearer the whale than half way to its mirror image across the track.
void fit_and_count(const Encounter& e, Tally& t) {
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  ++t.count;
  if (fix.verdict == FixVerdict::NO_FIX) {
    ++t.no_fix;
    return;
  }
  const Point got{fix.lat, fix.lon};
  const double error = encounter::distance(e.whale, got);
  const Point image = encounter::mirror_across(e.track, e.geometry.whale_time, e.whale);
  const bool true_side = error < encounter::distance(e.whale, image) / 2;
  if (fix.verdict == FixVerdict::RESOLVED && true_side) ++t.resolved_true;
  if (fix.verdict == FixVerdict::AMBIGUOUS) ++t.ambiguous;
  t.error2 += error * error;
  t.bound2 += encounter::cramer_rao_trace(e);
  // Inside the 95 % ellipse: the error in the ellipse's axes.
  double bearing, nm;
  encounter::inverse(got, e.whale, bearing, nm);
  const double along = nm * std::cos((bearing - fix.orient) * M_PI / 180);
  const double across = nm * std::sin((bearing - fix.orient) * M_PI / 180);
  if (std::pow(along / fix.major, 2) + std::pow(across / fix.minor, 2) <= 1) ++t.inside_ellipse;
}

struct Band {
  const char* name;
  double range_lo, range_hi;
  int turn_lo, turn_hi;
  int count;
  unsigned seed;
};

// 2000 encounters in four bands; each band meets the bar on its own. Far
// whales give heavy tails (a bearings-only range is skewed), so a band needs
// some hundreds of encounters before its RMS error settles.
const Band BANDS[] = {
    {"straight, whale 0.5-1.5 nm", 0.5, 1.5, 0, 0, 500, 11},
    {"straight, whale 1.5-4 nm", 1.5, 4.0, 0, 0, 500, 12},
    {"turn 30-90 deg, whale 0.5-1.5 nm", 0.5, 1.5, 30, 90, 500, 13},
    {"turn 30-90 deg, whale 1.5-4 nm", 1.5, 4.0, 30, 90, 500, 14},
};

TEST(WhaleFixEncounters, WithinTheBoundAndOnTheRightSide) {
  Tally total;
  for (const Band& band : BANDS) {
    std::mt19937 random(band.seed);
    Tally t;
    for (int k = 0; k < band.count; ++k) fit_and_count(random_encounter(random, band.range_lo, band.range_hi, band.turn_lo, band.turn_hi), t);
    const bool turning = band.turn_hi > 0;
    const double verdict_rate = static_cast<double>(turning ? t.resolved_true : t.ambiguous) / t.count;
    std::printf("%-34s %d encounters: RMS error %.4f nm, bound %.4f nm, ratio %.3f; %s %.1f %%; in 95 %% ellipse %.1f %%; no fix %d\n",
                band.name, t.count, std::sqrt(t.error2 / (t.count - t.no_fix)), std::sqrt(t.bound2 / (t.count - t.no_fix)),
                t.ratio(), turning ? "RESOLVED on the true side" : "AMBIGUOUS", 100 * verdict_rate,
                100.0 * t.inside_ellipse / (t.count - t.no_fix), t.no_fix);
    // A close pass after a turn can leave the lines' crossing in a false
    // minimum the fit then refuses (the bearings do not fit there).
    EXPECT_LE(t.no_fix, band.count / 100) << band.name;
    EXPECT_LE(t.ratio(), 1.15) << band.name;
    EXPECT_GE(verdict_rate, 0.95) << band.name;
    total.count += t.count;
    total.no_fix += t.no_fix;
    total.error2 += t.error2;
    total.bound2 += t.bound2;
    total.inside_ellipse += t.inside_ellipse;
  }
  const double coverage = static_cast<double>(total.inside_ellipse) / (total.count - total.no_fix);
  std::printf("all %d encounters: ratio to the bound %.3f; in 95 %% ellipse %.1f %%\n", total.count, total.ratio(), 100 * coverage);
  // The ellipse claims 95 %: over 2000 draws the share lies within 3
  // standard deviations (1.5 %) of it.
  EXPECT_GE(coverage, 0.935);
  EXPECT_LE(coverage, 0.965);
}

// One encounter to build the edge cases on: a 45 degree turn to starboard in
// the fifth minute, a whale 1 nm off to port at mid-encounter.
Encounter turning_encounter(unsigned seed) {
  std::mt19937 random(seed);
  Geometry g;
  g.course = 20;
  g.turn = 45;
  g.turn_start = 270;
  g.whale_rel = -70;
  Encounter e = encounter::make(g, random);
  e.request.lat = e.whale.lat;
  e.request.lon = e.whale.lon;
  return e;
}

TEST(WhaleFix, TurningEncounterIsResolvedInsideItsEllipse) {
  const Encounter e = turning_encounter(1);
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  ASSERT_EQ(fix.verdict, FixVerdict::RESOLVED) << fix.reason;
  EXPECT_EQ(fix.n, 20);
  for (size_t i = 0; i < e.true_line.size(); ++i) EXPECT_EQ(fix.line[i], e.true_line[i]) << "bearing " << i;
  EXPECT_LT(encounter::distance(e.whale, {fix.lat, fix.lon}), fix.major);
  EXPECT_GT(fix.rms, 0.5);
  EXPECT_LT(fix.rms, 4.0);
  EXPECT_GT(fix.mirror_chisq - fix.chisq, FIX_SIDE_THRESHOLD);
  EXPECT_STREQ(FIX_VERDICT_NAME(fix.verdict), "RESOLVED");
  // The posterior's nodes: their shares sum to 1, and the heaviest reads
  // each bearing's cone within the bearings' error as the fit's residuals.
  double total = 0;
  const FixNode* heaviest = nullptr;
  for (const FixNode& n : fix.nodes) {
    total += n.weight;
    if (!heaviest || n.weight > heaviest->weight) heaviest = &n;
  }
  EXPECT_NEAR(total, 1.0, 1e-9);
  ASSERT_NE(heaviest, nullptr);
  EXPECT_FALSE(heaviest->mirror);
  double chisq = 0;
  for (const FixBearing& b : e.request.bearings)
    chisq += std::pow((b.cone - FIX_NODE_CONE(*heaviest, fix.time, b, e.request.array_depth_m)) / e.request.sigma, 2);
  EXPECT_LT(chisq, fix.chisq + 5) << "the heaviest node's misfit, against the fit's best " << fix.chisq;
}

TEST(WhaleFix, StraightTrackLeavesTheSideOpenAndFindsTheMirror) {
  std::mt19937 random(2);
  Geometry g;
  g.course = 200;
  g.whale_rel = 60;
  g.whale_range = 2;
  Encounter e = encounter::make(g, random);
  e.request.lat = e.whale.lat;
  e.request.lon = e.whale.lon;
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  ASSERT_EQ(fix.verdict, FixVerdict::AMBIGUOUS) << fix.reason;
  ASSERT_TRUE(fix.mirror);
  const Point image = encounter::mirror_across(e.track, g.whale_time, e.whale);
  const double tolerance = 3 * fix.major;
  EXPECT_LT(encounter::distance(image, {fix.mirror_lat, fix.mirror_lon}), tolerance)
      << "mirror " << fix.mirror_lat << "," << fix.mirror_lon << " want " << image.lat << "," << image.lon;
  EXPECT_NEAR(fix.mirror_rms, fix.rms, 0.01);
}

TEST(WhaleFix, ClickOnTheMirrorCrossingSaysOtherSide) {
  // A 30 degree turn with the whale 0.6 nm abeam of the hydrophones as they
  // turn: the mirror lines of the two legs meet 0.6 nm apart, both near the
  // point half way between the whale's images across the two legs.
  std::mt19937 random(3);
  Geometry g;
  g.course = 0;
  g.turn = 30;
  g.turn_start = 300;
  g.whale_time = 300;
  g.whale_range = 0.6;
  g.whale_rel = 90;
  Encounter e = encounter::make(g, random);
  const Point turn_point = e.track.at[300];
  const Point click = encounter::travel(turn_point, g.course - 60, 0.6 * std::cos(M_PI / 6));
  e.request.lat = click.lat;
  e.request.lon = click.lon;
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  // The fix is made where the bearings fit, the whale; the clicked crossing
  // is the mirror, and it does not fit.
  ASSERT_EQ(fix.verdict, FixVerdict::OTHER_SIDE) << fix.reason << " n " << fix.n;
  EXPECT_LT(encounter::distance(e.whale, {fix.lat, fix.lon}), 0.05);
  EXPECT_LT(fix.rms, 4.0);
  ASSERT_TRUE(fix.mirror);
  EXPECT_GT(fix.mirror_rms, 5.0);
}

TEST(WhaleFix, NoFixAndItsReason) {
  const Encounter base = turning_encounter(4);
  struct Case {
    const char* name;
    FixRequest request;
    const char* reason;
  };
  std::vector<Case> cases;
  {
    FixRequest r = base.request;
    r.bearings.resize(2);
    cases.push_back({"two bearings", r, "fewer than 3 bearings"});
  }
  {
    FixRequest r = base.request;
    const Point far = encounter::travel(base.whale, 0, 8);
    r.lat = far.lat;
    r.lon = far.lon;
    cases.push_back({"a point no line passes", r, "fewer than 3 bearings"});
  }
  {
    // Three origins along a meridian, every bearing due east (relative 90
    // to a northward track): parallel lines.
    FixRequest r;
    for (int k = 0; k < 3; ++k) r.bearings.push_back({10.0 + k / 120.0, 20.0, 0.0, 90.0});
    const Point click = encounter::travel({10.0 + 1 / 120.0, 20.0}, 90, 1.0);
    r.lat = click.lat;
    r.lon = click.lon;
    cases.push_back({"parallel lines", r, "parallel"});
  }
  {
    // Lines pointing away from a point 2 nm west of a northward track: their
    // backward extensions meet there, behind every origin.
    FixRequest r;
    const Point behind = encounter::travel({10.0, 20.0}, 270, 2.0);
    for (int k = 0; k < 3; ++k) {
      const Point o = encounter::travel({10.0, 20.0}, 0, 0.2 * (k - 1));
      double to_behind, nm;
      encounter::inverse(o, behind, to_behind, nm);
      const double away = std::fmod(to_behind + 180, 360);
      r.bearings.push_back({o.lat, o.lon, 0.0, away});
    }
    const Point click = encounter::travel({10.0, 20.0}, 90, 0.3);
    r.lat = click.lat;
    r.lon = click.lon;
    // Under the full model the lines are no longer the cones: the cone fit
    // from the point finds no whale near them either.
    cases.push_back({"lines crossing behind their origins, whale at any depth and swimming", r, "beyond the reach"});
    r.depth_min_m = r.depth_max_m = r.array_depth_m = 0;
    r.swim_mps = 0;
    cases.push_back({"lines crossing behind their origins, still whale at the array's depth", r, "ahead of their origins"});
  }
  {
    FixRequest r = base.request;
    r.sigma = 0;
    cases.push_back({"no bearing error", r, "must be positive"});
  }
  // A fit asked of every bearing, one of whose lines pass 8 nm from the
  // point: refused before fitting; without the demand the others fit.
  FixRequest stray = base.request;
  const Point far_origin = encounter::travel({stray.lat, stray.lon}, 0, 8);
  stray.bearings.push_back(stray.bearings.back());
  stray.bearings.back().lat = far_origin.lat;
  stray.bearings.back().lon = far_origin.lon;
  stray.bearings.back().axis = 0;
  stray.bearings.back().cone = 90;
  WhaleFix without_demand;
  FIX_WHALE(stray, without_demand);
  EXPECT_NE(without_demand.verdict, FixVerdict::NO_FIX) << without_demand.reason;
  EXPECT_EQ(without_demand.n, static_cast<int>(stray.bearings.size()) - 1);
  stray.every_bearing = true;
  cases.push_back({"every bearing asked for, one passing far", stray, "farther from the point than the capture"});
  for (const Case& c : cases) {
    WhaleFix fix;
    FIX_WHALE(c.request, fix);
    EXPECT_EQ(fix.verdict, FixVerdict::NO_FIX) << c.name;
    EXPECT_NE(fix.reason.find(c.reason), std::string::npos) << c.name << ": " << fix.reason;
    EXPECT_STREQ(FIX_VERDICT_NAME(fix.verdict), "NO_FIX");
  }
}

TEST(WhaleFix, SameFixAcrossTheDateLine) {
  // Longitude shifted so the encounter straddles 180 degrees: the sphere is
  // the same, so the fix must be the same, shifted.
  const Encounter e = turning_encounter(6);
  const double shift = 180.0 - e.origins[10].lon;  // the middle origin on 180
  auto shifted = [&](double lon) { return std::remainder(lon + shift, 360.0); };
  FixRequest r = e.request;
  bool east = false, west = false;
  for (FixBearing& b : r.bearings) {
    b.lon = shifted(b.lon);
    (b.lon > 0 ? east : west) = true;
  }
  ASSERT_TRUE(east && west) << "the encounter must straddle 180 degrees";
  r.lon = shifted(r.lon);
  WhaleFix here, there;
  FIX_WHALE(e.request, here);
  FIX_WHALE(r, there);
  ASSERT_EQ(there.verdict, here.verdict) << there.reason;
  EXPECT_NEAR(there.lat, here.lat, 1e-9);
  EXPECT_NEAR(std::remainder(there.lon - shifted(here.lon), 360.0), 0.0, 1e-9);
  EXPECT_NEAR(there.major, here.major, 1e-6);
  EXPECT_NEAR(there.orient, here.orient, 1e-4);
}

}  // namespace

namespace {

// The full model's cases by hand: a whale abeam at depth on a straight leg,
// the same through a turn, and a whale swimming along the track.
Encounter deep_encounter(double depth_m, double turn, double range_nm, double swim_along, unsigned seed) {
  std::mt19937 random(seed);
  Geometry g;
  g.course = 30;
  g.whale_rel = 90;
  g.whale_range = range_nm;
  g.turn = turn;
  g.turn_start = 240;
  g.depth_below_array_m = depth_m - 10;
  g.swim_east = swim_along * std::sin(30 * M_PI / 180);
  g.swim_north = swim_along * std::cos(30 * M_PI / 180);
  Encounter e = encounter::make(g, random);
  e.request.depth_min_m = 0;
  e.request.depth_max_m = 1000;
  e.request.swim_mps = 0.7;
  e.request.array_depth_m = 10;
  return e;
}

// The flat lines of a whale at depth cross at its slant range: the operator
// clicks there.
void click_at_flat_crossing(Encounter& e) {
  FixRequest flat = e.request;
  flat.depth_max_m = 0, flat.swim_mps = 0, flat.array_depth_m = 0;
  flat.lat = e.whale_last.lat, flat.lon = e.whale_last.lon;
  flat.capture = 2;
  WhaleFix f;
  FIX_WHALE(flat, f);
  ASSERT_NE(f.verdict, FixVerdict::NO_FIX) << f.reason;
  e.request.lat = f.lat, e.request.lon = f.lon;
}

bool inside(const WhaleFix& fix, Point whale, bool mirror = false) {
  double bearing, nm;
  encounter::inverse({mirror ? fix.mirror_lat : fix.lat, mirror ? fix.mirror_lon : fix.lon}, whale, bearing, nm);
  const double o = mirror ? fix.mirror_orient : fix.orient;
  const double a = mirror ? fix.mirror_major : fix.major, b = mirror ? fix.mirror_minor : fix.minor;
  const double along = nm * std::cos((bearing - o) * M_PI / 180), across = nm * std::sin((bearing - o) * M_PI / 180);
  return std::pow(along / a, 2) + std::pow(across / b, 2) <= 1;
}

TEST(WhaleFixEncounters, AnAxisOffInTheTurnIsWeighedByItsError) {
  // The towed cable cuts across a bend: the bearings taken while the array
  // swings have an axis off by a few degrees (here drawn with a spread of
  // 5 degrees, from the turn's start to a minute after its end). Told so
  // (axis_sd), the fit still holds the whale in its 95 % ellipse as often
  // as it claims.
  std::mt19937 random(15);
  const double spread = 5.0;
  std::normal_distribution<double> axis_error(0.0, spread);
  int told = 0, untold = 0, fits = 0;
  const int count = 400;
  for (int k = 0; k < count; ++k) {
    Encounter e = random_encounter(random, 0.5, 1.5, 30, 90);
    Encounter weighed = e;
    for (std::size_t i = 0; i < e.request.bearings.size(); ++i) {
      FixBearing& b = e.request.bearings[i];
      if (b.time < e.geometry.turn_start || b.time > e.geometry.turn_start + std::fabs(e.geometry.turn) + 60) continue;
      b.axis += axis_error(random);
      b.bear1 = std::fmod(b.axis - b.cone + 720.0, 360.0);
      b.bear2 = std::fmod(b.axis + b.cone + 720.0, 360.0);
      weighed.request.bearings[i] = b;
      weighed.request.bearings[i].axis_sd = spread;
    }
    WhaleFix plain, fix;
    FIX_WHALE(e.request, plain);
    FIX_WHALE(weighed.request, fix);
    if (plain.verdict == FixVerdict::NO_FIX || fix.verdict == FixVerdict::NO_FIX) continue;
    ++fits;
    untold += inside(plain, e.whale);
    told += inside(fix, e.whale);
  }
  std::printf("%d turning encounters, axis off by %.1f deg RMS in the turn: in 95 %% ellipse %.1f %% told, %.1f %% not\n",
              fits, spread, 100.0 * told / fits, 100.0 * untold / fits);
  EXPECT_GE(fits, count * 95 / 100);
  EXPECT_GE(static_cast<double>(told) / fits, 0.93);
  // One bearing in the turn with its axis 8 degrees off: a POOR FIT when
  // the fit takes the axis as sure, none when it knows the axis's error.
  Encounter e = turning_encounter(1);
  FixBearing& b = e.request.bearings[10];
  b.axis += 8;
  b.bear1 = std::fmod(b.axis - b.cone + 720.0, 360.0);
  b.bear2 = std::fmod(b.axis + b.cone + 720.0, 360.0);
  WhaleFix sure, unsure;
  FIX_WHALE(e.request, sure);
  b.axis_sd = 8;
  FIX_WHALE(e.request, unsure);
  ASSERT_NE(sure.verdict, FixVerdict::NO_FIX) << sure.reason;
  ASSERT_NE(unsure.verdict, FixVerdict::NO_FIX) << unsure.reason;
  EXPECT_TRUE(sure.poor);
  EXPECT_FALSE(unsure.poor);
  EXPECT_LT(unsure.chisq, sure.chisq - 20);
  EXPECT_LT(encounter::distance(e.whale, {unsure.lat, unsure.lon}), unsure.major);
}

TEST(WhaleFixModel, DeepWhaleAbeamOnAStraightLeg) {
  // 0.5 nm abeam at 1000 m: the flat fit puts it about 46 % too far; the
  // full model cannot tell range from depth here, and its region says so by
  // reaching from near the track out to the slant range, holding the whale.
  Encounter e = deep_encounter(1000, 0, 0.5, 0, 31);
  click_at_flat_crossing(e);
  const double flat_error = encounter::distance(e.whale_last, {e.request.lat, e.request.lon});
  EXPECT_GT(flat_error, 0.15) << "the flat crossing lies at the slant range";
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  ASSERT_EQ(fix.verdict, FixVerdict::AMBIGUOUS) << fix.reason;
  EXPECT_TRUE(inside(fix, e.whale_last) || inside(fix, e.whale_last, true));
  EXPECT_GT(fix.major, 0.2) << "range unknown: a long region";
  EXPECT_LT(fix.depth_lo, 200);
  EXPECT_GT(fix.depth_hi, 800);
  EXPECT_FALSE(fix.poor);
}

TEST(WhaleFixModel, DeepWhaleCloseToAStraightLeg) {
  // A few hundred metres ahead of the array and deeper than that, the ship
  // about to pass: the best whale of each depth crosses under the array's
  // line as the depth grows, and the lines drawn may not cross ahead at all.
  // The fix still holds the whale and its depth range reaches down to it.
  struct Case {
    double rel, range_nm, depth_m, swim_east, swim_north;
    unsigned seed;
  };
  for (const Case c : {Case{145.7, 0.141, 381, -0.26, -0.30, 126}, Case{44.0, 0.130, 412, -0.13, -0.69, 135},
                       Case{56.2, 0.150, 405, 0.44, -0.66, 159}}) {
    std::mt19937 random(c.seed);
    Geometry g;
    g.course = 30;
    g.whale_rel = c.rel;
    g.whale_range = c.range_nm;
    g.whale_time = 570;  // the newest bearing
    g.depth_below_array_m = c.depth_m - 10;
    g.swim_east = c.swim_east, g.swim_north = c.swim_north;
    Encounter e = encounter::make(g, random);
    e.request.depth_min_m = 0, e.request.depth_max_m = 1000, e.request.swim_mps = 0.7, e.request.array_depth_m = 10;
    FixRequest flat = e.request;
    flat.depth_max_m = 0, flat.swim_mps = 0, flat.array_depth_m = 0;
    flat.lat = e.whale_last.lat, flat.lon = e.whale_last.lon;
    WhaleFix f;
    FIX_WHALE(flat, f);
    // The operator clicks where the lines cross, or among the calls when
    // they do not.
    const bool crossed = f.verdict != FixVerdict::NO_FIX;
    e.request.lat = crossed ? f.lat : e.whale_last.lat, e.request.lon = crossed ? f.lon : e.whale_last.lon;
    WhaleFix fix;
    FIX_WHALE(e.request, fix);
    ASSERT_NE(fix.verdict, FixVerdict::NO_FIX) << c.seed << ": " << fix.reason;
    EXPECT_TRUE(inside(fix, e.whale_last) || (fix.verdict == FixVerdict::AMBIGUOUS && inside(fix, e.whale_last, true)))
        << c.seed;
    EXPECT_GE(fix.depth_hi, c.depth_m) << c.seed;
  }
}

TEST(WhaleFixModel, ATurnTellsTheSideAndNarrowsTheDepth) {
  Encounter e = deep_encounter(600, 70, 0.8, 0, 32);
  click_at_flat_crossing(e);
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  ASSERT_EQ(fix.verdict, FixVerdict::RESOLVED) << fix.reason;
  EXPECT_TRUE(inside(fix, e.whale_last));
  EXPECT_LT(encounter::distance(e.whale_last, {fix.lat, fix.lon}), 0.15);
  EXPECT_LE(fix.depth_lo, 600);
  EXPECT_GE(fix.depth_hi, 600);
  EXPECT_LT(fix.depth_hi - fix.depth_lo, 900) << "a turn tells something of the depth";
}

TEST(WhaleFixModel, ASwimmingWhaleIsHeldByItsRegionAndAStillFitMissesIt) {
  // 1 m/s along a 10-knot track, 1 nm abeam at the surface: the still fit
  // is sure of a range about 24 % off; the swimming prior widens the region
  // over it.
  Encounter e = deep_encounter(10, 0, 1.0, 1.0, 33);
  e.request.depth_max_m = 20;
  click_at_flat_crossing(e);
  WhaleFix swimming, still;
  FIX_WHALE(e.request, swimming);
  FixRequest r = e.request;
  r.swim_mps = 0;
  FIX_WHALE(r, still);
  ASSERT_NE(swimming.verdict, FixVerdict::NO_FIX) << swimming.reason;
  ASSERT_NE(still.verdict, FixVerdict::NO_FIX) << still.reason;
  EXPECT_TRUE(inside(swimming, e.whale_last) || inside(swimming, e.whale_last, true));
  EXPECT_FALSE(inside(still, e.whale_last) || inside(still, e.whale_last, true));
  EXPECT_GT(swimming.major, 2 * still.major);
}

TEST(WhaleFixModel, StaleBearingsAreLeftOutAndCounted) {
  Encounter e = turning_encounter(34);
  WhaleFix all, some;
  FIX_WHALE(e.request, all);
  for (int k = 3; k < 8; ++k) e.request.bearings[k].stale = true;
  FIX_WHALE(e.request, some);
  ASSERT_NE(some.verdict, FixVerdict::NO_FIX) << some.reason;
  EXPECT_EQ(some.stale, 5);
  EXPECT_EQ(some.n, all.n - 5);
  for (int k = 3; k < 8; ++k) EXPECT_EQ(some.line[k], 0);
  for (FixBearing& b : e.request.bearings) b.stale = true;
  FIX_WHALE(e.request, some);
  EXPECT_EQ(some.verdict, FixVerdict::NO_FIX);
  EXPECT_NE(some.reason.find("fresh"), std::string::npos) << some.reason;
}

TEST(WhaleFixModel, BearingsThatFitNoOneWhale) {
  // Two whales 0.5 nm apart, their bearings taken in turn: POOR FIT with a
  // widened region, or refused; never a confident fix.
  Encounter a = turning_encounter(35), b = turning_encounter(36);
  Geometry g = b.geometry;
  g.whale_range = 1.5;
  std::mt19937 random(37);
  b = encounter::make(g, random);
  FixRequest r = a.request;
  for (size_t k = 1; k < r.bearings.size(); k += 2) r.bearings[k] = b.request.bearings[k];
  r.capture = 2;
  WhaleFix fix;
  FIX_WHALE(r, fix);
  if (fix.verdict != FixVerdict::NO_FIX) {
    EXPECT_TRUE(fix.poor) << "RMS " << fix.rms;
    EXPECT_GT(fix.chisq, fix.chisq_limit);
  } else {
    EXPECT_NE(fix.reason.find("do not fit one whale"), std::string::npos) << fix.reason;
  }
}

TEST(WhaleFixModel, AFitThatEndsFarFromThePointIsNoFix) {
  // A whale 8 nm abeam: the lines are nearly parallel and pass the point
  // 0.3 nm off the track together, but they meet far beyond it.
  std::mt19937 random(38);
  Geometry g;
  g.whale_range = 8;
  g.whale_rel = 90;
  g.sigma = 0.2;
  Encounter e = encounter::make(g, random);
  const Point click = encounter::travel(e.track.at[300], 90, 0.3);
  e.request.lat = click.lat, e.request.lon = click.lon;
  e.request.sigma = 0.2;
  WhaleFix fix;
  FIX_WHALE(e.request, fix);
  ASSERT_EQ(fix.verdict, FixVerdict::NO_FIX);
  EXPECT_NE(fix.reason.find("nm from the point, farther than its lines pass"), std::string::npos) << fix.reason;
}

TEST(WhaleFixModel, BearingsAtTheDeviceLimitsAreNotMeasurements) {
  // Three more bearings from 1 nm off the fix, whose cone to it is 1 degree,
  // given as exactly 0 (the device's limit) or 180: within SIGMA of the
  // limit they only say "about there", so the fit and its chi-square do not
  // change. Read as measurements of 0 they would add (1 / 2)^2 each.
  const Encounter e = turning_encounter(40);
  WhaleFix before;
  FIX_WHALE(e.request, before);
  ASSERT_EQ(before.verdict, FixVerdict::RESOLVED) << before.reason;
  for (double limit : {0.0, 180.0}) {
    SCOPED_TRACE(limit);
    FixRequest r = e.request;
    for (double from : {100.0, 200.0, 300.0}) {
      const Point fix{before.lat, before.lon};
      const Point o = encounter::travel(fix, from, 1.0);
      double to_whale, nm;
      encounter::inverse(o, fix, to_whale, nm);
      FixBearing b;
      b.lat = o.lat, b.lon = o.lon;
      b.axis = std::fmod(to_whale + 1.0 + (limit == 0 ? 0 : 180) + 360, 360);  // the whale 1 degree off ahead or astern
      b.cone = limit;
      b.time = 300;
      r.bearings.push_back(b);
    }
    WhaleFix after;
    FIX_WHALE(r, after);
    ASSERT_NE(after.verdict, FixVerdict::NO_FIX) << after.reason;
    EXPECT_EQ(after.n, before.n + 3);
    EXPECT_NEAR(after.chisq, before.chisq, 0.01);
    EXPECT_LT(encounter::distance({after.lat, after.lon}, {before.lat, before.lon}), 0.0005);
  }
}

TEST(WhaleFixModel, ChiSquarePoints) {
  // The 99 % points of chi-square from tables (NIST/SEMATECH e-Handbook).
  const struct {
    double dof, want;
  } cases[] = {{3, 11.345}, {10, 23.209}, {18, 34.805}, {58, 85.950}};
  for (const auto& c : cases) EXPECT_NEAR(CHISQ_POINT(0.99, c.dof), c.want, 0.01 * c.want) << c.dof;
}

}  // namespace
