// Candidate whales on a sea their code did not write: the device simulator's
// two-hour surveys, the ship on a zigzag (legs of 30 minutes, turns of 60 to
// 120 degrees at a degree a second, 8 to 10 knots, the array 300 m astern at
// 10 m), 2 to 5 whales each calling for 20 to 40 minutes at random times (on
// average every 45 to 120 s), their windows overlapping, deep (0 to 1000 m)
// and swimming (each velocity component normal, spread 0.7 m/s), 0.2 to 1.5
// nm from the ship halfway through their calls; a tenth of the bearings
// clutter; 2 degrees of bearing error. The whole survey goes through the
// associator in time order, as the offline tool runs it, and its candidates
// are scored against the truth file over the whales heard at least 6 times:
//   purity        bearings in candidates that are the candidate's whale's
//                 (a candidate's whale: the one most of its bearings are);
//   completeness  whales' bearings that sit in a candidate of their whale;
//   recall        whales with a candidate of their own;
//   false         candidates made mostly of clutter, per 10 survey hours;
//   extra         candidates beyond the first of one whale, per whale;
//   region        whales inside the 95 % region (or the mirror's, while the
//                 side is open) of their largest candidate, at its newest
//                 bearing of theirs.
// In the same run a naive method for comparison: the bearings cut into
// groups wherever none came for two minutes, each group of 5 or more that
// the fit takes honestly (pointed a mile abeam of the group's middle) a
// candidate. And the bound on the region: each whale's own bearings of
// the window before its newest, grouped by the truth and fitted (pointed
// at the whale), as no grouping can do better than its whale's bearings
// alone. And bounds on telling the cones apart: each bearing given to the
// whale whose true track explains it best, knowing nothing of when each
// whale calls, or its first and last call to within 20, 8 or 1 minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "associate/associate.h"
#include "geo/greatcircle.h"
#include "tests/support/scratch_dir.h"
#include "tests/survey/simulated.h"

namespace {

constexpr int SURVEYS = 24;
constexpr double DURATION = 7200;  // s
constexpr int EVALUATED_FROM = 6;  // bearings of a whale
constexpr double NAIVE_GAP_S = 120;

struct Placed {
  double from = 0, to = 0, every = 0, depth = 0, ve = 0, vn = 0;  // s, s, s, m, m/s
  double start_lat = 0, start_lon = 0;                          // at the start of the run
};

// The ship's course at TIME (seconds after the start) from its recorded
// positions a minute either side.
double course_at(const Survey& s, double time) {
  const long long start = s.records.front().time;
  const TrackPoint a = survey_ship_at(s.track, start + static_cast<long long>(std::max(0.0, time - 60)));
  const TrackPoint b = survey_ship_at(s.track, start + static_cast<long long>(time + 60));
  double la = a.lat, lo = a.lon, lb = b.lat, lob = b.lon, bearing = -1, distance = 0;
  GREATCIRCLE(la, lo, lb, lob, bearing, distance);
  return bearing;
}

std::string ship_args(std::mt19937& random, int seed) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  char args[256];
  std::snprintf(args, sizeof args,
                "--duration %.0f --start 57.5,-7.0 --course %.1f --speed %.2f --zigzag 30,60-120 --turn-rate 1 "
                "--tow 300 --array-depth 10 --seed %d",
                DURATION, 360 * u(random), 8 + 2 * u(random), seed);
  return args;
}

// The whales of one survey, placed by the ship's own track (a first run
// of the simulator with the same seed sails the same zigzag).
std::vector<Placed> place_whales(std::mt19937& random, const Survey& track) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::normal_distribution<double> swim(0.0, 0.7);
  const int count = 2 + static_cast<int>(4 * u(random));
  const double cluster = 60 + 1080 * u(random);  // the calls fall within 100 minutes from here
  std::vector<Placed> whales;
  for (int k = 0; k < count; ++k) {
    Placed w;
    w.from = cluster + 3600 * u(random);
    w.to = w.from + 1200 + 1200 * u(random);
    w.every = 45 + 75 * u(random);
    w.depth = 1000 * u(random);
    w.ve = swim(random), w.vn = swim(random);
    const double middle = (w.from + w.to) / 2;
    const TrackPoint ship =
        survey_ship_at(track.track, track.records.front().time + static_cast<long long>(middle));
    double lat = ship.lat, lon = ship.lon, mid_lat, mid_lon;
    double towards = course_at(track, middle) + (20 + 140 * u(random)) * (u(random) < 0.5 ? -1 : 1);
    double range = 0.2 + 1.3 * u(random);
    GREATCIRCLE(lat, lon, mid_lat, mid_lon, towards, range);
    // Back to where its swimming started it.
    double back = std::atan2(w.ve, w.vn) * 180 / M_PI + 180, run = std::hypot(w.ve, w.vn) * middle / 1852.0;
    if (run > 0)
      GREATCIRCLE(mid_lat, mid_lon, w.start_lat, w.start_lon, back, run);
    else
      w.start_lat = mid_lat, w.start_lon = mid_lon;
    whales.push_back(w);
  }
  return whales;
}

std::string whale_args(const std::vector<Placed>& whales) {
  std::string s = " --random-calls --bearing-noise 2 --clutter 0.1";
  for (const Placed& w : whales) {
    char arg[256];
    const double course = std::fmod(std::atan2(w.ve, w.vn) * 180 / M_PI + 360, 360);
    std::snprintf(arg, sizeof arg, " --whale %.7f,%.7f,depth=%.1f,course=%.3f,knots=%.5f,every=%.1f,from=%.0f,to=%.0f",
                  w.start_lat, w.start_lon, w.depth, course, std::hypot(w.ve, w.vn) * 3600 / 1852.0, w.every, w.from,
                  w.to);
    s += arg;
  }
  return s;
}

bool in_ellipse(double lat, double lon, double major, double minor, double orient, double wlat, double wlon) {
  const double n = (wlat - lat) * 60, e = std::remainder(wlon - lon, 360.0) * 60 * std::cos(lat * M_PI / 180);
  const double o = orient * M_PI / 180;
  const double along = e * std::sin(o) + n * std::cos(o), across = e * std::cos(o) - n * std::sin(o);
  return major > 0 && minor > 0 && std::pow(along / major, 2) + std::pow(across / minor, 2) <= 1;
}

// The whale inside the candidate's region, or the mirror's while the side is open.
bool holds(const WhaleFix& fix, double lat, double lon) {
  return in_ellipse(fix.lat, fix.lon, fix.major, fix.minor, fix.orient, lat, lon) ||
         (fix.verdict == FixVerdict::AMBIGUOUS && fix.mirror &&
          in_ellipse(fix.mirror_lat, fix.mirror_lon, fix.mirror_major, fix.mirror_minor, fix.mirror_orient, lat, lon));
}

struct Score {
  long in_candidates = 0, pure = 0;          // bearings in candidates; of them, the candidate's whale's
  long whale_bearings = 0, gathered = 0;     // bearings of evaluated whales; of them, in their whale's candidates
  int whales = 0, found = 0, extra = 0, held = 0, false_candidates = 0;
  void print(const char* name, double hours) const {
    std::printf("%-22s purity %.3f  completeness %.3f  recall %.3f  false %.2f per 10 h  extra %.3f per whale  "
                "region holds %.3f\n",
                name, double(pure) / in_candidates, double(gathered) / whale_bearings, double(found) / whales,
                10 * false_candidates / hours, double(extra) / whales, found ? double(held) / found : 0.0);
  }
};

// Scores CANDIDATES (members: indices into TRUTH) against the truth.
void score(const std::vector<Candidate>& candidates, const std::vector<simulated::Truth>& truth, Score& s) {
  std::map<int, int> heard;  // whale: bearings
  for (const simulated::Truth& t : truth)
    if (t.whale > 0) ++heard[t.whale];
  std::map<int, std::vector<const Candidate*>> of_whale;
  for (const Candidate& c : candidates) {
    std::map<int, int> votes;
    for (int k : c.members) ++votes[truth[k].whale];
    const auto most = std::max_element(votes.begin(), votes.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    s.in_candidates += static_cast<long>(c.members.size());
    if (most->first == 0) {
      ++s.false_candidates;
      continue;
    }
    s.pure += most->second;
    of_whale[most->first].push_back(&c);
  }
  for (auto [whale, n] : heard) {
    if (n < EVALUATED_FROM) continue;
    ++s.whales;
    s.whale_bearings += n;
    const auto& mine = of_whale[whale];
    if (mine.empty()) continue;
    ++s.found;
    s.extra += static_cast<int>(mine.size()) - 1;
    const Candidate* largest = mine.front();
    for (const Candidate* c : mine) {
      if (c->members.size() > largest->members.size()) largest = c;
      for (int k : c->members) s.gathered += truth[k].whale == whale;
    }
    int newest = -1;
    for (std::size_t m = 0; m < largest->members.size(); ++m)
      if (truth[largest->members[m]].whale == whale) newest = largest->members[m];
    s.held += holds(largest->fix, truth[newest].lat, truth[newest].lon);
  }
}

// The naive method: groups cut at gaps of NAIVE_GAP_S, each fitted a mile
// abeam of its middle bearing's hydrophones.
std::vector<Candidate> by_time_gaps(const std::vector<AssociateBearing>& bearings) {
  std::vector<Candidate> out;
  std::size_t begin = 0;
  for (std::size_t i = 1; i <= bearings.size(); ++i) {
    if (i < bearings.size() && bearings[i].bearing.time - bearings[i - 1].bearing.time <= NAIVE_GAP_S) continue;
    if (i - begin >= 5) {
      const FixBearing& mid = bearings[(begin + i) / 2].bearing;
      FixRequest request;
      request.capture = 3;
      double lat = mid.lat, lon = mid.lon, towards = mid.axis - 90, mile = 1;
      GREATCIRCLE(lat, lon, request.lat, request.lon, towards, mile);
      for (std::size_t k = begin; k < i; ++k) request.bearings.push_back(bearings[k].bearing);
      WhaleFix fix;
      FIX_WHALE(request, fix);
      if (fix.verdict != FixVerdict::NO_FIX && !fix.poor) {
        Candidate c;
        c.fix = fix;
        for (std::size_t k = begin; k < i; ++k)
          if (fix.line[k - begin] != 0) c.members.push_back(bearings[k].number);
        out.push_back(c);
      }
    }
    begin = i;
  }
  return out;
}

// The candidate of MEMBERS (indices, in time order): their fit over the
// associator's window before the newest of them, pointed at the whale AT.
// False when the fit gives none.
bool fitted(const std::vector<AssociateBearing>& bearings, const std::vector<std::size_t>& members,
            const simulated::Truth& at, Candidate& c) {
  const double window_s = AssociateSettings{}.window_min * 60;
  FixRequest request;
  request.capture = 3;
  request.lat = at.lat, request.lon = at.lon;
  for (std::size_t i : members)
    if (bearings[i].bearing.time >= bearings[members.back()].bearing.time - window_s)
      request.bearings.push_back(bearings[i].bearing);
  FIX_WHALE(request, c.fix);
  if (c.fix.verdict == FixVerdict::NO_FIX) return false;
  for (std::size_t i : members) c.members.push_back(bearings[i].number);
  return true;
}

// The truth's grouping: for each whale heard EVALUATED_FROM times, the fit
// of its bearings in the associator's window before its newest, pointed at
// the whale then.
std::vector<Candidate> by_truth(const std::vector<AssociateBearing>& bearings, const std::vector<simulated::Truth>& truth) {
  std::map<int, std::vector<std::size_t>> of_whale;
  for (std::size_t i = 0; i < truth.size(); ++i)
    if (truth[i].whale != 0) of_whale[truth[i].whale].push_back(i);
  std::vector<Candidate> out;
  for (const auto& [whale, own] : of_whale) {
    Candidate c;
    if (static_cast<int>(own.size()) >= EVALUATED_FROM && fitted(bearings, own, truth[own.back()], c)) out.push_back(c);
  }
  return out;
}

// The cone the array heard from WHALE (its truth nearest in time) when it took
// the bearing of TRUTH AT: from the true hydrophones, about the true axis.
double true_cone(const simulated::Truth& at, const simulated::Truth& whale, double array_depth_m) {
  double lat = at.phones_lat, lon = at.phones_lon, wlat = whale.lat, wlon = whale.lon, bearing = -1, nm = 0;
  GREATCIRCLE(lat, lon, wlat, wlon, bearing, nm);
  const double h = nm * 1852, dz = whale.depth - array_depth_m;
  return ACOS_DEG(h * COS_DEG(bearing - at.axis) / std::hypot(h, dz));
}

// What the whales' true tracks say of each bearing: for every whale that
// called in the survey, the density of its cone then (the whale's rate of
// calling times the bearing error's normal density at the miss from its
// true cone, at the whale's call nearest in time), against the clutter's
// share spread over every angle.
struct TrackReadings {
  struct Whale {
    std::vector<std::size_t> own;  // its bearings, in time order
    double first, last;            // times of its first and last call
  };
  std::vector<Whale> whales;
  std::vector<std::vector<double>> density;  // [bearing][whale], per second and degree
  double clutter_density = 0;
};

TrackReadings read_by_tracks(const std::vector<AssociateBearing>& bearings, const std::vector<simulated::Truth>& truth) {
  const AssociateSettings settings;
  TrackReadings t;
  std::map<int, std::vector<std::size_t>> of_whale;
  std::size_t clutter = 0;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    if (truth[i].whale != 0)
      of_whale[truth[i].whale].push_back(i);
    else
      ++clutter;
  }
  for (const auto& [whale, own] : of_whale)
    t.whales.push_back({own, bearings[own.front()].bearing.time, bearings[own.back()].bearing.time});
  const double span = bearings.back().bearing.time - bearings.front().bearing.time + 60;
  t.clutter_density = clutter / span / 180;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const double time = bearings[i].bearing.time;
    std::vector<double>& row = t.density.emplace_back();
    for (const TrackReadings::Whale& w : t.whales) {
      std::size_t nearest = w.own.front();
      for (std::size_t k : w.own)
        if (std::fabs(bearings[k].bearing.time - time) < std::fabs(bearings[nearest].bearing.time - time)) nearest = k;
      const double rate = w.own.size() / (w.last - w.first + 60);
      const double miss =
          (bearings[i].bearing.cone - true_cone(truth[i], truth[nearest], settings.array_depth_m)) / settings.sigma;
      row.push_back(rate * std::exp(-0.5 * miss * miss) / (settings.sigma * std::sqrt(2 * M_PI)));
    }
  }
  return t;
}

// The grouping that knows where every whale is: each bearing goes to the
// whale whose true cone then explains it best (or to none, when the
// clutter's share does), among the whales calling then as far as it knows:
// within KNOWN_S seconds of a whale's first and last call (INFINITY: it
// knows nothing of when they call). Each whale's bearings fitted as the
// truth's grouping is, a candidate from 5. No grouping that sees only the
// bearings knows as much: these bound what the cones can tell apart.
std::vector<Candidate> by_true_tracks(const std::vector<AssociateBearing>& bearings,
                                      const std::vector<simulated::Truth>& truth, const TrackReadings& readings,
                                      double known_s) {
  std::vector<std::vector<std::size_t>> assigned(readings.whales.size());
  for (std::size_t i = 0; i < readings.density.size(); ++i) {
    const double time = bearings[i].bearing.time;
    int best = -1;
    double best_density = readings.clutter_density;
    for (std::size_t w = 0; w < readings.whales.size(); ++w) {
      const TrackReadings::Whale& whale = readings.whales[w];
      if (time < whale.first - known_s || time > whale.last + known_s) continue;
      if (readings.density[i][w] > best_density) best_density = readings.density[i][w], best = static_cast<int>(w);
    }
    if (best >= 0) assigned[best].push_back(i);
  }
  std::vector<Candidate> out;
  for (std::size_t w = 0; w < readings.whales.size(); ++w) {
    Candidate c;
    if (static_cast<int>(assigned[w].size()) >= AssociateSettings{}.propose_at &&
        fitted(bearings, assigned[w], truth[readings.whales[w].own.back()], c))
      out.push_back(c);
  }
  return out;
}

// The K-th survey of a sea: the simulator sails the ship, the whales are
// placed by its track, and it sails again with them. BEARINGS as the
// associator takes them (numbered by their index), TRUTH line by line.
void sail(std::mt19937& random, int k, std::vector<AssociateBearing>& bearings, std::vector<simulated::Truth>& truth) {
  const std::string ship = ship_args(random, k + 1);
  const std::string dir = "s" + std::to_string(k);
  ASSERT_TRUE(simulated::run_devsim(dir + "t", ship)) << ship;
  Survey track;
  std::string error;
  ASSERT_TRUE(simulated::read_simulated(dir + "t", 300, track, error)) << error;
  const std::vector<Placed> whales = place_whales(random, track);
  const std::string args = ship + whale_args(whales);
  ASSERT_TRUE(simulated::run_devsim(dir, args)) << args;
  Survey survey;
  ASSERT_TRUE(simulated::read_simulated(dir, 300, survey, error)) << error;
  truth = simulated::read_truth(dir + "/truth.csv");
  ASSERT_EQ(truth.size(), survey.bearings.size());
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(dir + "t");
  bearings.clear();
  for (std::size_t i = 0; i < survey.bearings.size(); ++i)
    bearings.push_back({static_cast<int>(i), survey_fix_bearing(survey.bearings[i])});
}

TEST(Candidates, ZigzagSurveysAgainstTheTruthAndGroupingByTimeGaps) {
  ScratchDir scratch("bronvelt-candidates");
  // Four seas of 24 surveys each: one sea's figures swing by several
  // hundredths with its luck (the region from 0.69 to 0.85 over these four),
  // too much to tell a better grouping from a worse. CANDIDATES_SEED (one
  // sea) and CANDIDATES_SURVEYS measure other seas of the same kind (see
  // docs/verification.md); the floors below are for these four.
  const char* seed_text = std::getenv("CANDIDATES_SEED");
  const char* surveys_text = std::getenv("CANDIDATES_SURVEYS");
  std::vector<unsigned long> seeds = {20261215, 777, 4242, 99};
  if (seed_text) seeds = {std::strtoul(seed_text, nullptr, 10)};
  const int surveys = surveys_text ? std::atoi(surveys_text) : SURVEYS;
  Score grouped, naive, bound;
  // The true tracks' bounds, knowing each whale's calls to within these
  // (first: nothing of them).
  const struct {
    double known_s;
    const char* name;
  } knowing[] = {{INFINITY, "by the whales' tracks"},
                 {20 * 60, "and calls to 20 min"},
                 {8 * 60, "and calls to 8 min"},
                 {60, "and calls to 1 min"}};
  Score tracks[std::size(knowing)];
  int proposed_total = 0;
  for (unsigned long seed : seeds) {
    std::mt19937 random(seed);
    for (int k = 0; k < surveys; ++k) {
      std::vector<AssociateBearing> bearings;
      std::vector<simulated::Truth> truth;
      ASSERT_NO_FATAL_FAILURE(sail(random, k, bearings, truth));
      const std::vector<Candidate> candidates = ASSOCIATE_ALL(bearings, AssociateSettings{});
      proposed_total += static_cast<int>(candidates.size());
      score(candidates, truth, grouped);
      score(by_time_gaps(bearings), truth, naive);
      score(by_truth(bearings, truth), truth, bound);
      const TrackReadings readings = read_by_tracks(bearings, truth);
      for (std::size_t k = 0; k < std::size(knowing); ++k)
        score(by_true_tracks(bearings, truth, readings, knowing[k].known_s), truth, tracks[k]);
    }
  }
  const int sailed = surveys * static_cast<int>(seeds.size());
  const double hours = sailed * DURATION / 3600;
  std::printf("%d surveys of 2 hours, %d whales heard at least %d times, %d candidates\n", sailed, grouped.whales,
              EVALUATED_FROM, proposed_total);
  grouped.print("candidates", hours);
  naive.print("grouped by time gaps", hours);
  bound.print("grouped by the truth", hours);
  for (std::size_t k = 0; k < std::size(knowing); ++k) tracks[k].print(knowing[k].name, hours);

  // The goals: purity 95 %, completeness 90 %, recall 95 %, at most one
  // false candidate in 10 hours, at most 0.1 extra candidates a whale, the
  // region holding the whale in 90 %. Only false candidates reach theirs on
  // these seas (the others are about 0.90, 0.78, 0.94, 0.19 and 0.78):
  // whales whose cones run within a few degrees of each other on a leg share
  // a group, a candidate takes only those bearings taken while the array
  // swings through a turn that its fit reads, and a turn the join cannot
  // bridge splits a whale. The floors
  // below hold what the grouping reaches now, so that it gets no worse while
  // those goals stay open.
  EXPECT_LE(grouped.false_candidates, hours / 10);
  EXPECT_GE(grouped.found, 0.93 * grouped.whales);
  EXPECT_GE(grouped.pure, 0.89 * grouped.in_candidates);
  EXPECT_GE(grouped.gathered, 0.77 * grouped.whale_bearings);
  EXPECT_LE(grouped.extra, 0.22 * grouped.whales);
  EXPECT_GE(grouped.held, 0.77 * grouped.found);
  // A whale's own bearings fitted together: the region holds it about as
  // often as it claims (95 %), so what the candidates lose is the grouping's.
  EXPECT_GE(bound.held, 0.92 * bound.found);
  // Knowing where each whale is and when it calls, the cones are told apart
  // well enough for the goals (about 0.97 of the bearings in the right
  // whale's group, 0.98 of each whale's gathered); knowing only where, not
  // (about 0.92 and 0.89), and with each whale's calls known to within 20
  // minutes purity and region still fall short: which whales call when is
  // most of what a grouping must find out.
  const Score& knowing_calls = tracks[std::size(knowing) - 1];
  EXPECT_GE(knowing_calls.pure, 0.95 * knowing_calls.in_candidates);
  EXPECT_GE(knowing_calls.gathered, 0.95 * knowing_calls.whale_bearings);
}

}  // namespace

namespace {

// The fit of a whale's first few bearings, as the operator makes it at the
// first crossings drawn or a candidate is proposed with: on the same sea,
// each whale heard at least EVALUATED_FROM times fitted from its first 5, 7
// and 10 bearings (the point at the whale), and held when its region (or
// the mirror's, while the side is open) holds the whale at the newest of
// them. A short stretch of one leg tells the range only by a slope whose
// inverse it is: a Gaussian at the best fit alone held the whale in about
// three quarters of the whales from 5 bearings.
TEST(FirstBearings, TheRegionHoldsTheWhaleAsOftenAsItSays) {
  ScratchDir scratch("bronvelt-first-bearings");
  std::mt19937 random(20261215);
  const int firsts[] = {5, 7, 10};
  int tried[3] = {0, 0, 0}, held[3] = {0, 0, 0};
  for (int k = 0; k < SURVEYS; ++k) {
    std::vector<AssociateBearing> bearings;
    std::vector<simulated::Truth> truth;
    ASSERT_NO_FATAL_FAILURE(sail(random, k, bearings, truth));
    std::map<int, std::vector<std::size_t>> heard;
    for (std::size_t i = 0; i < truth.size(); ++i)
      if (truth[i].whale > 0) heard[truth[i].whale].push_back(i);
    for (const auto& [whale, own] : heard) {
      if (own.size() < static_cast<std::size_t>(EVALUATED_FROM)) continue;
      for (int f = 0; f < 3; ++f) {
        if (own.size() < static_cast<std::size_t>(firsts[f])) continue;
        FixRequest request;
        request.capture = 3;
        for (int m = 0; m < firsts[f]; ++m) request.bearings.push_back(bearings[own[m]].bearing);
        const simulated::Truth& newest = truth[own[firsts[f] - 1]];
        request.lat = newest.lat;
        request.lon = newest.lon;
        WhaleFix fix;
        FIX_WHALE(request, fix);
        ++tried[f];
        held[f] += fix.verdict != FixVerdict::NO_FIX && holds(fix, newest.lat, newest.lon);
      }
    }
  }
  for (int f = 0; f < 3; ++f)
    std::printf("first %2d bearings of a whale: its region holds it in %d of %d (%.1f %%)\n", firsts[f], held[f],
                tried[f], 100.0 * held[f] / tried[f]);
  // 91, 93 and 97 % on this sea.
  EXPECT_GE(held[0], 0.85 * tried[0]);
  EXPECT_GE(held[1], 0.88 * tried[1]);
  EXPECT_GE(held[2], 0.90 * tried[2]);
}

}  // namespace
