// Candidate whales: which of the recent bearings belong to one calling
// animal. The live program, its replay and the offline tool hand each
// bearing to an ASSOCIATOR as it arrives (as the whale fit takes it, with its
// number); the associator keeps the bearings of the last `window_min`
// minutes, groups them, and proposes as a candidate every group of at least
// `propose_at` bearings that FIX_WHALE fits honestly (a verdict other than
// NO_FIX, no POOR FIT). The operator confirms a candidate (its bearings go to
// an ordinary fix) or rejects it. Plain values in and out: no shared state,
// no window layer.
//
// The method. A towed pair measures the cone angle c between the array's
// axis and the whale. On a straight leg, with s the array's distance run
// along the leg, a still whale at along-track position s_w and at a distance
// rho from the array's line (in three dimensions: depth and range together)
// gives
//     cot(c) = (s_w - s) / rho,
// a straight line in (s, cot c) whatever the whale's side and depth. So the
// bearings of one leg are grouped before their side is known: a group of one
// leg is a SEGMENT, its model cot(c) = a + b s + g s^2 fitted by weighted
// least squares (weights sin^4(c) / sigma^2, the error of cot(c)); the
// square term, held small by a prior scaled to b^2, takes up a whale swimming
// across the track, which bends the line slowly. A new bearing joins the
// segment of its leg whose prediction it meets best within the gate (its
// residual against sigma and the prediction's own spread); one that joins
// none waits, and three waiting bearings of one leg on one line (a pair
// spans the line, a third confirms it) start a segment. Clutter (random
// angles) seldom lies on a line with two other bearings and is left waiting
// until the window forgets it.
// A turn ends every segment's leg. The side and the depth come out of the
// fit only when the legs are put together: a segment of the new leg is
// joined to a group of an earlier leg that ended shortly before when
// FIX_WHALE of their bearings together fits without a POOR FIT (the best
// such group when there are several). Bearings taken in the turn itself
// (the axis still swinging) belong to no leg; they join a candidate whose
// fix predicts them within the gate.
// A group's candidate keeps its number while it grows; when two candidates'
// groups are joined the younger one is absorbed into the elder.
//
// Work per bearing: the segments of its leg are predicted (a few numbers
// each), the waiting bearings of its leg are tried in pairs with it only when
// it joins no segment, and FIX_WHALE runs only for the groups that grew and
// for joins between a new leg's segment and the groups that ended near it.
//
// Limits. Two whales whose lines in (s, cot c) cross give bearings near the
// crossing to the one they fit best; two whales on nearly the same line (the
// same distance and the same passing point, one on each side) stay one
// group until a turn, and the fit then shows a POOR FIT or the join fails.
// A whale heard on only one leg keeps the side open (AMBIGUOUS). A whale
// that swims fast across the track bends its line more than the prior
// allows and may be cut into two segments of one leg.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "locate/whalefix.h"

// One bearing as it arrives.
struct AssociateBearing {
  int number = 0;       // the bearing's own number: unique, given by the caller (the live record's
                        // number, the offline tool's index)
  FixBearing bearing;   // origin, axis, cone, time (seconds, one scale for all), stale: as the fit takes it
};

struct AssociateSettings {
  double window_min = 40;   // bearings older than this many minutes (before the newest) are forgotten
  int propose_at = 5;       // a group of at least this many bearings is proposed as a candidate
  double sigma = 2.0;       // bearing error, one standard deviation, degrees
  double depth_min_m = 0;   // the whale's depth, metres: as the fit takes it
  double depth_max_m = 1000;
  double swim_mps = 0.7;    // spread of each horizontal component of the whale's velocity, m/s
  double array_depth_m = 10;  // the hydrophones' depth, metres
};

// A candidate whale as it stands.
struct Candidate {
  int number = 0;                // 1 up in the order proposed; kept while it grows
  std::vector<int> members;      // its bearings' numbers, in time order
  std::vector<double> times;     // their times, the same order
  double first = 0, last = 0;    // time of its first and newest bearing
  WhaleFix fix;                  // FIX_WHALE of its bearings: at the newest, with verdict and region;
                                 // fix.line follows `members`
};

enum class CandidateEventKind {
  PROPOSED,   // a new candidate
  GREW,       // a candidate gained bearings (or another's) and was fitted again
  ABSORBED,   // a candidate's group was joined to another's: it is gone, `into` has its bearings
  FORGOTTEN,  // the window forgot a candidate's newest bearing: it is gone
  CONFIRMED,  // the operator confirmed it: it is gone, its bearings went to a fix
  REJECTED,   // the operator rejected it: it is gone, its bearings form no candidate again
};

struct CandidateEvent {
  CandidateEventKind kind = CandidateEventKind::PROPOSED;
  Candidate candidate;   // as it stands after the event (for a candidate gone: as it stood last)
  int into = 0;          // ABSORBED: the number of the candidate that took its bearings
};

// "PROPOSED", "GREW", ...
const char* CANDIDATE_EVENT_NAME(CandidateEventKind KIND);

class Associator {
 public:
  explicit Associator(const AssociateSettings& settings = {});
  ~Associator();
  Associator(const Associator&) = delete;
  Associator& operator=(const Associator&) = delete;

  // A new bearing. Bearings must come in time order (one earlier than the
  // newest is left out, as is one whose number was seen before, and one
  // taken while the ship's position was stale). Returns what changed, in
  // order: forgotten candidates first, then absorbed, grown and proposed.
  std::vector<CandidateEvent> add(const AssociateBearing& bearing);

  // The clock moved on to TIME without a bearing: forgets what the window
  // lets go. The live program calls it as time passes.
  std::vector<CandidateEvent> advance(double time);

  // The operator rejects candidate NUMBER: it leaves the list and its
  // bearings are held out of every group from now on. Empty when there is no
  // such candidate; else the REJECTED event.
  std::vector<CandidateEvent> reject(int number);

  // The operator confirms candidate NUMBER: it leaves the list, its bearings
  // are held out of every group from now on and are returned (in time order)
  // for an ordinary fix. Empty when there is no such candidate. The event
  // goes to EVENTS when given.
  std::vector<AssociateBearing> confirm(int number, std::vector<CandidateEvent>* events = nullptr);

  // The candidates, the newest grown first.
  std::vector<Candidate> candidates() const;

  // One candidate by its number, when it stands.
  std::optional<Candidate> candidate(int number) const;

  const AssociateSettings& settings() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A whole recorded run at once, nobody confirming or rejecting: every
// candidate proposed over BEARINGS (in time order) as it stood when it last
// grew, in the order proposed; those absorbed into another are left out,
// those the window forgot are kept. The offline tool's rows.
std::vector<Candidate> ASSOCIATE_ALL(const std::vector<AssociateBearing>& BEARINGS, const AssociateSettings& SETTINGS);
