// Encounters from the device simulator, fitted as the offline tool fits
// them: a still whale at the array's depth, the ship at 5 or 10 knots on a
// straight leg or through a turn of 45 to 90 degrees (bearings all through
// it), the bearings recorded with the records' rounding. On a straight leg
// the two sides cannot be told apart and the verdict must say so; the 95 %
// error ellipse must hold the whale about 95 times in 100.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geo/greatcircle.h"
#include "tests/support/scratch_dir.h"
#include "tests/survey/simulated.h"

namespace {

constexpr int ENCOUNTERS_PER_KIND = 200;  // straight legs, and turns
constexpr double SIGMA = 2.0;             // the simulator's bearing error and the fit's, degrees

struct Encounter {
  double knots = 0, course = 0, turn = 0;  // turn: degrees at 1 degree a second from 600 s; 0 straight
  double whale_lat = 0, whale_lon = 0;
};

// A whale 0.8 to 2 nm from where the ship is after 10 minutes, 20 to 160
// degrees off its course either side.
Encounter draw(std::mt19937& random, bool turn, int k) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Encounter e;
  e.knots = k % 2 == 0 ? 5.0 : 10.0;
  e.course = 360.0 * u(random);
  if (turn) e.turn = (45.0 + 45.0 * u(random)) * (u(random) < 0.5 ? -1 : 1);
  double lat = 57.5, lon = -7.0, mid_lat, mid_lon, course = e.course, run = e.knots * 600.0 / 3600.0;
  GREATCIRCLE(lat, lon, mid_lat, mid_lon, course, run);
  double side = (20.0 + 140.0 * u(random)) * (u(random) < 0.5 ? -1 : 1), range = 0.8 + 1.2 * u(random);
  double towards = e.course + side;
  GREATCIRCLE(mid_lat, mid_lon, e.whale_lat, e.whale_lon, towards, range);
  return e;
}

std::string devsim_args(const Encounter& e, int seed) {
  char args[400];
  std::snprintf(args, sizeof args,
                "--duration 1200 --start 57.5,-7.0 --course %.3f --speed %.0f --tow 300 --array-depth 10 "
                "--whale %.7f,%.7f --bearing-every 30 --bearing-noise %.1f --seed %d",
                e.course, e.knots, e.whale_lat, e.whale_lon, SIGMA, seed);
  std::string s = args;
  if (e.turn != 0) s += " --turn-rate 1 --turn 600," + std::to_string(e.turn);
  return s;
}

TEST(SimulatedEncounters, StraightLegsAreAmbiguousAndTheEllipseHoldsTheWhale) {
  ScratchDir scratch("bronvelt-encounters");
  std::mt19937 random(20260315);
  struct Tally {
    int fits = 0, no_fix = 0, resolved = 0, ambiguous = 0, other_side = 0, held = 0;
    std::vector<double> miss, major;
  } straight, turning;

  for (int kind = 0; kind < 2; ++kind) {
    Tally& tally = kind == 0 ? straight : turning;
    for (int k = 0; k < ENCOUNTERS_PER_KIND; ++k) {
      const Encounter e = draw(random, kind == 1, k);
      const std::string dir = std::to_string(kind) + "-" + std::to_string(k);
      ASSERT_TRUE(simulated::run_devsim(dir, devsim_args(e, 1000 * kind + k))) << devsim_args(e, k);
      Survey survey;
      std::string error;
      ASSERT_TRUE(simulated::read_simulated(dir, 300, survey, error)) << error;
      const WhaleFix fix = simulated::fit(survey, 0, 1200, e.whale_lat, e.whale_lon, SIGMA);
      if (fix.verdict == FixVerdict::NO_FIX) {
        ++tally.no_fix;
        continue;
      }
      ++tally.fits;
      tally.resolved += fix.verdict == FixVerdict::RESOLVED;
      tally.ambiguous += fix.verdict == FixVerdict::AMBIGUOUS;
      tally.other_side += fix.verdict == FixVerdict::OTHER_SIDE;
      tally.held += simulated::mahalanobis2(fix, e.whale_lat, e.whale_lon) <= FIX_ELLIPSE_CHISQ;
      tally.miss.push_back(simulated::nm_apart(fix.lat, fix.lon, e.whale_lat, e.whale_lon));
      tally.major.push_back(fix.major);
      std::filesystem::remove_all(dir);
    }
  }

  auto median = [](std::vector<double> v) -> double {
    if (v.empty()) return NAN;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  auto report = [&](const char* name, const Tally& t) {
    std::printf("%-14s %3d fits, %d no fix: RESOLVED %3d  AMBIGUOUS %3d  OTHER_SIDE %3d; ellipse holds the whale in "
                "%3d (%.1f %%); median miss %.3f nm, median 95 %% major semi-axis %.3f nm\n",
                name, t.fits, t.no_fix, t.resolved, t.ambiguous, t.other_side, t.held, 100.0 * t.held / t.fits,
                median(t.miss), median(t.major));
  };
  report("straight legs", straight);
  report("turns", turning);
  const int fits = straight.fits + turning.fits, held = straight.held + turning.held;
  std::printf("all            ellipse holds the whale in %d of %d (%.1f %%)\n", held, fits, 100.0 * held / fits);

  EXPECT_GE(straight.ambiguous, 0.95 * straight.fits) << "a straight leg cannot tell the sides apart";
  EXPECT_GE(held, 0.92 * fits);
  EXPECT_LE(held, 0.99 * fits);
  EXPECT_LE(straight.no_fix + turning.no_fix, 0.02 * 2 * ENCOUNTERS_PER_KIND);
}

}  // namespace
