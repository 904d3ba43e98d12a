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
// leg is a SEGMENT. A whale swimming steadily bends the line: with its
// distance from the array's line changing as it swims across,
//     cot(c) = (p + q s) / sqrt(1 + b s + c s^2),
// the segment's model, fitted by Levenberg-Marquardt with the errors of
// cot(c) (weights sin^4(c) / sigma^2), b and c held near 0 by priors
// scaled to a crossing at a twelfth of the ship's speed at the whale's
// distance; the straight line of a seed starts it, and stands below 5
// bearings. A new bearing joins the
// segment of its leg whose prediction it meets best within the gate (its
// residual against sigma and the prediction's own spread), unless the
// segment's cones would then spread about its line more than sigma explains
// (a chi-square test at 1 %: two whales whose cones ran together far ahead
// part as the ship comes up). One that joins none waits, and four waiting
// bearings of one leg on one line (a pair spans the line, two more confirm
// it) start a segment; when most of them lie on the line of an established
// segment of that leg they go to it instead. A segment that grows takes the
// waiting bearings of its leg, heard since 5 minutes before it began, that
// its line now predicts within the gate (ones no line predicted when they
// came). Clutter (random angles) seldom lies on a line with three other
// bearings and is left waiting until the window forgets it.
// A turn ends every segment's leg. Its bearings, taken while the array
// swings, lie on no leg's line: their axis is uncertain by as much as it
// turned in the minute before (TOWED_AXIS_SD), and the fit weighs each by
// its cone's and axis's errors together. Such a bearing goes to the one
// candidate heard within 10 minutes whose fit's posterior nodes read it
// within 3 of those errors (no other candidate within 1.5 more), when the
// fit with it stays honest, grows by at most 9 in chi-square, and neither
// settles the side nor moves a settled one; a candidate new or grown by a
// leg tries such waiting bearings of its span, the best read first (a
// turn's bearings are read best once the legs either side are one whale).
// The side and the depth come out of the
// fit only when the legs are put together: a segment of the new leg (6 to
// 9 bearings) is joined to the group of an earlier leg that ended at most
// 10 minutes before it began when FIX_WHALE of their bearings together fits
// honestly, with an RMS residual within 1.5 sigma, and their chi-square plus
// the swimming it needs (against its prior) exceeds the parts' own by at
// most 8; of several such groups the cheapest, and only when no other young
// segment would join that group more cheaply (each group continues in one
// segment).
// A group about to be proposed that continues a standing candidate's whale
// (a piece the line's gate split off on the same leg, or a leg a turn's
// join missed) joins that candidate instead of becoming one of its own: the
// candidates heard within 10 minutes whose position (or mirror) lies within
// both semi-major axes of its own, at most 3 of them, the nearest first,
// are fitted with it, and the cheapest joint fit that is honest and costs
// at most 8 as above takes it (on the same leg, only when both pieces lie on
// one line, once up to 5 of the candidate's bearings on the leg that the
// joined line reads worst are left out: another whale's that took over
// the line, they go back to waiting).
// A group's candidate keeps its number while it grows; when two candidates'
// groups are joined the younger one is absorbed into the elder. A bearing
// that makes a candidate's fit dishonest leaves it again and waits.
//
// Work per bearing: the segments of its leg are predicted (a few numbers
// each) and those whose gate it meets refitted with it, and the waiting
// bearings of the leg since its segment began predicted; only when it joins
// none are the waiting bearings of its leg in the last 10 minutes tried in
// pairs with it, and (a swinging array's) read by the nodes of the
// candidates heard within 10 minutes, for one fit; FIX_WHALE runs for the group that
// grew (once for each side while the side is open) and, for a young segment
// of a new leg, for each group that ended within 10 minutes before it.
// A group reaching `propose_at` is fitted with at most 3 standing candidates
// besides its own fit; a candidate new or grown by a leg refits at most 3
// times for a turn's bearings.
//
// Limits, measured on the simulator's zigzag surveys (2 to 5 deep, swimming
// whales, a tenth of the bearings clutter): two whales whose cones run
// within a few degrees of each other on a leg (the same passing point and
// distance from the array's line, either side) share a segment; of the
// bearings taken while the array swings through a turn (about 4 minutes a
// turn) a candidate takes only those its fit reads, one at a time; a whale heard on one leg only keeps
// its side open (AMBIGUOUS); across a turn the cones leave the whale's depth
// and swimming free enough that a whale that starts calling just after a
// turn may be joined to one that stopped just before it.
// The sea matters: one simulated sea of 24 surveys scores the region from
// 0.65 to 0.85 with its luck. Over the table test's four seas (96 surveys)
// the candidates score purity 0.90, completeness 0.78, recall 0.94, extra
// 0.19 per whale, region 0.79; over 72 seas (1,728 surveys, see
// docs/verification.md) 0.88, 0.76, 0.92, 0.20 and 0.77. What the cones can
// tell at all, over the same 72: each bearing given to the whale whose true
// track explains it best scores purity 0.97, completeness 0.98 and region
// 0.93 knowing each whale's first and last call to a minute, 0.96, 0.96 and
// 0.90 to 8 minutes, 0.94, 0.95 and 0.85 to 20, 0.92, 0.88 and 0.85 not
// knowing them. Which whale calls when is most of what the grouping must
// find out, and only silences tell it.
// Where the regions miss: half the whales' largest candidates hold at least
// one bearing of another whale or clutter, and those hold their whale in
// 58 % against 94 % for the pure ones. Other whales' bearings outnumber
// clutter seven to one; half of them lie within 6 degrees of the
// candidate's own whale's true cone at their time (nothing in the cones
// tells them apart), and a quarter of the candidates end in another whale's
// bearings (its line took over where the first whale's own bearings, bent
// by its swimming, missed the gate). The joins across turns cost regions
// too: with none the regions would hold their whale in 0.84, but a whale
// would be split into 1.6 candidates.
// Tries that did not pay: taking a turn's bearings into
// the candidate whose fit explains them with the axis taken as sure as on a
// leg (completeness up by 0.04, but the regions then hold the whale less
// often: 0.81 down to 0.66; weighed by the axis's error, as now, 0.02 and
// 0.008 less), the same with
// the side kept as it was unless several bearings settle it and a gate of
// 2 sigmas on the lines (over 240 surveys completeness up by 0.02 to 0.04,
// extra candidates up, the region no better), refusing a bearing that
// raises its candidate's chi-square by more than one bearing's 99 % point
// (better on one seed, worse on another), a fit that allows a share of its
// bearings to be no whale's (0.02 more regions holding their whale, but the
// fits of groups that do not settle took five times as long), letting a
// grown candidate of one leg join an elder one as a new group does (0.01
// to 0.02 fewer extra candidates a whale for three more fits a bearing),
// holding out a bearing that two segments' gates take (purity up by 0.01,
// completeness down by 0.03), joining across a turn by the Bayes factor of
// the joint fit's evidence over the parts' (with a whale's prior area of
// 12.6 square miles no threshold did better than the chi-square cost),
// parting a segment into two lines (a segment of two whales fits one line
// as well as a pure one: its chi-square stays below n - 3), refusing
// bearings the candidate's own fit does not predict (no change: the
// regions of one leg are wide), a new segment taking an older segment's
// recent bearings that its line predicts better (on 48 seas completeness
// up by 0.011, recall by 0.006, but 0.022 more extra candidates a whale),
// proposing a group only once its fit's chi-square is under twice its
// degrees of freedom (extra candidates down to 0.17, recall down by
// 0.012), a seed's two spanning bearings at least 0.15 or 0.3 nm apart
// instead of 0.05 (over 72 seas completeness up by 0.018 to 0.023 and
// recall by 0.007 to 0.013; but the unit test's far whale split at its
// turn, a clutter bearing in the new leg's seed keeping the join out, and
// at 0.3 the crowded benchmark's slowest bearing took 6 ms), leaving out
// of a segment a bearing its refitted line reads more than 3 or 3.5
// sigmas off (no better: another whale's bearings are no outliers of the
// line or of the candidate's fit, whose nodes read them a median 0.8
// errors off against 0.6 for its own), a cap on the fits one bearing may
// run (the figures fell, the slowest bearing no faster), exchanging the
// recent bearings of two segments of one leg by their lines, a candidate
// claiming another's newest bearings when both fits cost less so (over 72
// seas region up by 0.005, purity by 0.002, but two more fits for most
// bearings of a crowded sea: 1.5 to 1.9 ms a bearing, the slowest 6 to
// 11 ms), reopening
// a segment silent for up to 20 or 30 minutes that reads a bearing better
// than the active ones (region down by 0.01 to 0.02), refusing a bearing
// that moves the candidate's fit out of its region, taking any waiting
// bearing (not only a turn's) by the candidates' fits (completeness up by
// 0.008, region down by 0.010), holding a bearing two segments' gates take
// until their lines tell it apart (region up by 0.009 to 0.014, but
// completeness down by 0.008 to 0.021), weighing each bearing in the
// candidate's fit by its chance of being its segment's among those whose
// gates it met (no change), a bearing in several segments' gates joining
// the one most likely to have heard it, its miss plus the log of the
// predicted variance (over 72 seas region up by 0.004, purity by 0.001,
// extra down by 0.004; but the crowded benchmark's groups grew, and its
// slowest bearing took over 5 ms in 2 of 5 runs), the gate itself on that
// likelihood (no gain),
// a segment refusing a bearing when its newest three or five stray from
// the line of its older ones (completeness down by 0.010, extra up by
// 0.017: a swimming whale's own line bends), no segment taking bearings
// while its prediction spreads more than 4 or 8 degrees (completeness down
// by 0.07 or 0.02), a segment's silence limit of 7 of its whale's own
// intervals between calls instead of 8 minutes (on the 48 unseen seas
// region up by 0.004, completeness and recall down by 0.003), the same
// for a new piece continuing a candidate on its leg (extra up by 0.013),
// a join across a turn charged for the silence the joint fit hears in it
// (region up by 0.002, extra by 0.006), the choice of segment weighed by
// its whale's rate of calling and its chance of calling still (no gain),
// backfill from 10 or 20 minutes (region down by 0.005 or 0.013), a
// resolved candidate with a small region taking waiting bearings of a leg
// its fit reads (no change), and the constants above swept one by one (the
// figures moved by 0.03 at most; GATE, BACKFILL_S and CROSS_SHARE again
// with the likelier segment's choice, each flat within 0.01).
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
