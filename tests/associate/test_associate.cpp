// The associator on encounters made by the fit tests' own geometry: a ship
// at 10 knots, a bearing every 30 s from each whale, 2 degrees of error.
// Scored against the truth: which whale (or clutter) each bearing was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "associate/associate.h"
#include "locate/towed.h"
#include "tests/locate/encounter.h"

namespace {

struct Sea {
  std::vector<AssociateBearing> bearings;  // in time order
  std::map<int, int> whale_of;             // bearing number: whale 1 up, 0 clutter
};

// Whales on one track (the same geometry but for the whale), and a clutter
// bearing (a random cone) at every CLUTTER_EVERY-th slot of the first.
Sea make_sea(const std::vector<encounter::Geometry>& whales, int clutter_every, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> cone(0.0, 180.0);
  Sea sea;
  std::vector<encounter::Encounter> made;
  for (const encounter::Geometry& w : whales) made.push_back(encounter::make(w, random));
  // The axis uncertain by as much as it turned over the minute before, as
  // the towed array gives it (the encounters' axes are exact, their errors
  // the cones' alone, so this only weighs a turn's bearings as a survey's).
  for (std::size_t w = 0; w < made.size(); ++w) {
    std::vector<FixBearing>& b = made[w].request.bearings;
    const auto back = static_cast<std::size_t>(TOWED_SWING_S) / static_cast<std::size_t>(whales[w].interval);
    for (std::size_t i = b.size(); i-- > back;)
      b[i].axis_sd = std::min(std::fabs(std::remainder(b[i].axis - b[i - back].axis, 360.0)), TOWED_SWING_SD_MAX);
  }
  int number = 100;
  for (std::size_t slot = 0; slot < made.front().request.bearings.size(); ++slot) {
    for (std::size_t w = 0; w < made.size(); ++w) {
      sea.bearings.push_back({number, made[w].request.bearings[slot]});
      sea.whale_of[number++] = static_cast<int>(w) + 1;
    }
    if (clutter_every > 0 && slot % clutter_every == 3) {
      FixBearing b = made.front().request.bearings[slot];
      b.cone = cone(random);
      sea.bearings.push_back({number, b});
      sea.whale_of[number++] = 0;
    }
  }
  return sea;
}

encounter::Geometry whale(double range, double rel, double depth_m) {
  encounter::Geometry g;
  g.seconds = 1200;
  g.turn_start = 600;
  g.turn = 90;
  g.whale_time = 600;
  g.whale_range = range;
  g.whale_rel = rel;
  g.depth_below_array_m = depth_m;
  return g;
}

TEST(Associator, TwoWhalesThroughATurnAmidClutterGiveOneCandidateEach) {
  // One far off to port at the surface, one close to starboard and 300 m
  // down: their cones differ from the start of the leg.
  const std::vector<encounter::Geometry> whales = {whale(1.5, -80, 0), whale(0.35, 100, 300)};
  const Sea sea = make_sea(whales, 5, 7);
  Associator associator;
  std::set<int> proposed, absorbed;
  for (const AssociateBearing& b : sea.bearings)
    for (const CandidateEvent& e : associator.add(b)) {
      if (e.kind == CandidateEventKind::PROPOSED) proposed.insert(e.candidate.number);
      if (e.kind == CandidateEventKind::ABSORBED) {
        absorbed.insert(e.candidate.number);
        EXPECT_NE(e.into, 0);
        EXPECT_NE(e.into, e.candidate.number);
      }
    }
  const std::vector<Candidate> standing = associator.candidates();
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_EQ(proposed.size() - absorbed.size(), 2u);
  std::set<int> whales_found;
  for (const Candidate& c : standing) {
    const int w = sea.whale_of.at(c.members.front());
    whales_found.insert(w);
    int own = 0;
    for (int k : c.members) own += sea.whale_of.at(k) == w;
    SCOPED_TRACE("whale " + std::to_string(w));
    EXPECT_GT(w, 0);
    EXPECT_GE(own, 0.9 * static_cast<double>(c.members.size())) << "bearings of another whale or clutter";
    // Both legs: the turn was spanned; of the bearings taken while the
    // array swung round (the turn's 90 s and the minute after) a candidate
    // takes those its fit reads.
    EXPECT_GE(own, 33) << "of the 40 bearings of the whale";
    EXPECT_NE(c.fix.verdict, FixVerdict::NO_FIX);
    EXPECT_FALSE(c.fix.poor);
    EXPECT_TRUE(std::is_sorted(c.times.begin(), c.times.end()));
    EXPECT_EQ(c.first, c.times.front());
    EXPECT_EQ(c.last, c.times.back());
  }
  EXPECT_EQ(whales_found, (std::set<int>{1, 2}));
  EXPECT_GE(standing[0].last, standing[1].last) << "newest first";
}

// One whale on a straight leg: proposed when the group reaches propose_at,
// then grows under the same number; the window forgets it; the operator's
// actions take it off the list.
TEST(Associator, ProposedGrownForgottenConfirmedAndRejected) {
  encounter::Geometry g = whale(1.0, 80, 0);
  g.turn_start = 1e9;
  g.seconds = 2400;
  const Sea sea = make_sea({g}, 0, 3);
  AssociateSettings settings;
  settings.propose_at = 7;
  settings.window_min = 30;

  struct Case {
    const char* name;
    int action;  // 0: let the window forget it, 1: confirm, 2: reject
  };
  for (const Case& c : {Case{"forgotten", 0}, Case{"confirmed", 1}, Case{"rejected", 2}}) {
    SCOPED_TRACE(c.name);
    Associator associator(settings);
    int number = 0, grew = 0;
    std::size_t added = 0;
    for (; added < 40; ++added)
      for (const CandidateEvent& e : associator.add(sea.bearings[added])) {
        if (e.kind == CandidateEventKind::PROPOSED) {
          EXPECT_EQ(number, 0) << "proposed twice";
          EXPECT_EQ(e.candidate.members.size(), 7u) << "proposed at propose_at bearings";
          number = e.candidate.number;
        }
        if (e.kind == CandidateEventKind::GREW) {
          EXPECT_EQ(e.candidate.number, number);
          ++grew;
        }
      }
    ASSERT_NE(number, 0);
    EXPECT_GE(grew, 25);
    const Candidate before = *associator.candidate(number);
    std::vector<CandidateEvent> events;
    if (c.action == 0) {
      events = associator.advance(before.last + 30 * 60 + 1);
    } else if (c.action == 1) {
      const std::vector<AssociateBearing> taken = associator.confirm(number, &events);
      ASSERT_EQ(taken.size(), before.members.size());
      for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].number, before.members[i]);
    } else {
      events = associator.reject(number);
    }
    const CandidateEventKind want[] = {CandidateEventKind::FORGOTTEN, CandidateEventKind::CONFIRMED,
                                       CandidateEventKind::REJECTED};
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, want[c.action]);
    EXPECT_EQ(events[0].candidate.number, number);
    EXPECT_EQ(events[0].candidate.members, before.members);
    EXPECT_TRUE(associator.candidates().empty());
    EXPECT_TRUE(associator.reject(number).empty()) << "gone already";
    EXPECT_TRUE(associator.confirm(number).empty());
    if (c.action == 0) continue;
    // The whale calls on: a new candidate of new bearings, none of the
    // confirmed or rejected ones, under a new number.
    int renewed = 0;
    for (; added < sea.bearings.size(); ++added)
      for (const CandidateEvent& e : associator.add(sea.bearings[added]))
        if (e.kind == CandidateEventKind::PROPOSED) {
          renewed = e.candidate.number;
          for (int k : e.candidate.members)
            EXPECT_EQ(std::count(before.members.begin(), before.members.end(), k), 0) << "bearing " << k;
        }
    EXPECT_GT(renewed, number);
  }
}

TEST(Associator, BearingsOutOfOrderRepeatedOrStaleAreLeftOut) {
  encounter::Geometry g = whale(1.0, 80, 0);
  g.turn_start = 1e9;
  Sea sea = make_sea({g}, 0, 5);
  Associator associator;
  for (std::size_t i = 0; i < 20; ++i) associator.add(sea.bearings[i]);
  const Candidate before = associator.candidates().at(0);
  AssociateBearing earlier = sea.bearings[30];
  earlier.bearing.time = sea.bearings[10].bearing.time;
  AssociateBearing repeated = sea.bearings[30];
  repeated.number = sea.bearings[19].number;
  AssociateBearing stale = sea.bearings[30];
  stale.bearing.stale = true;
  for (const AssociateBearing& b : {earlier, repeated, stale}) EXPECT_TRUE(associator.add(b).empty());
  EXPECT_EQ(associator.candidates().at(0).members, before.members);
  // The same bearing, not stale, is taken.
  EXPECT_FALSE(associator.add(sea.bearings[30]).empty());
}

}  // namespace
