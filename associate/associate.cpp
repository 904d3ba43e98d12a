// Candidate whales from the bearings as they arrive: segments of one leg on
// a line in (s, cot c), joined across turns by the fit (see associate.h).
#include "associate/associate.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace {

constexpr double PI = 3.14159265358979323846;
double rad(double d) { return d * PI / 180.0; }
double deg(double r) { return r * 180.0 / PI; }
double wrap180(double a) { return std::remainder(a, 360.0); }

// One leg: bearings whose array axes agree within LEG_AXIS_DEG and whose
// hydrophones lie within LEG_CROSS_NM of one line. The towed axis is steady
// to a tenth of a degree on a straight leg; an axis a degree or two off
// shifts the cones by as much, so bearings of a swinging axis are no leg's.
constexpr double LEG_AXIS_DEG = 2.0;
constexpr double LEG_CROSS_NM = 0.1;
// A segment takes bearings up to this long after its newest: a whale may
// fall silent for a few minutes between calls.
constexpr double SEGMENT_GAP_S = 12 * 60;
// A waiting bearing pairs with another of its leg at most this far apart in
// time to start a segment.
constexpr double SEED_SPAN_S = 15 * 60;
// The two bearings spanning a new segment's line lie at least this far
// apart along the leg, nautical miles, so that the line has a direction.
constexpr double SEED_MIN_RUN_NM = 0.05;
// Other waiting bearings on the pair's line needed to start a segment.
constexpr int SEED_SUPPORT = 1;
// The gate: a bearing meets a prediction when its residual is within
// GATE times the spread of bearing and prediction together.
constexpr double GATE = 3.0;
// The square term's prior spread, as a share of b^2: a whale crossing the
// track at a quarter of the ship's speed bends the line about this much.
constexpr double BEND_PRIOR = 0.5;
// The distance from the array's line a segment may give a whale, nm.
constexpr double RHO_MIN_NM = 0.01;
constexpr double RHO_MAX_NM = LINE_REACH_NM;
// A group of an earlier leg is joined to a new leg's segment when it ended
// at most this long before the segment began.
constexpr double JOIN_GAP_S = 15 * 60;
// The joined bearings' RMS residual may be at most this many sigmas.
constexpr double JOIN_RMS = 1.5;
// How near the point a bearing's line must pass to take part in a group's
// fit: the group's bearings are already chosen, so generously.
constexpr double GROUP_CAPTURE_NM = 1.5;

struct Item {
  AssociateBearing b;
  int group = 0;        // 0: waiting
  bool held = false;    // confirmed or rejected: in no group again
};

// Hydrophones east and north of a reference, nautical miles (the plane of a
// leg: a leg spans a few miles).
void plane(double ref_lat, double ref_lon, double lat, double lon, double& e, double& n) {
  n = (lat - ref_lat) * 60.0;
  e = std::remainder(lon - ref_lon, 360.0) * 60.0 * std::cos(rad(ref_lat));
}

struct Segment {
  double ref_lat = 0, ref_lon = 0, axis = 0;  // the leg: a point on it and its direction, degrees true
  std::vector<int> members;                   // bearing numbers, in time order
  double first = 0, last = 0;                 // times of its first and newest bearing
  double coef[3] = {0, 0, 0};                 // cot(c) = coef[0] + coef[1] s + coef[2] s^2
  double cov[3][3] = {};                      // their covariance
};

// The bearing's place on the segment's leg: distance along it (s) and across
// it (x, to starboard), nautical miles. False when it is not on that leg.
bool on_leg(const Segment& seg, const FixBearing& b, double& s) {
  if (std::fabs(wrap180(b.axis - seg.axis)) > LEG_AXIS_DEG) return false;
  double e, n;
  plane(seg.ref_lat, seg.ref_lon, b.lat, b.lon, e, n);
  const double a = rad(seg.axis);
  s = e * std::sin(a) + n * std::cos(a);
  const double x = e * std::cos(a) - n * std::sin(a);
  return std::fabs(x) <= LEG_CROSS_NM;
}

double cone_of(double cot) { return deg(std::atan2(1.0, cot)); }

// cot(c) and its weight 1 / variance for a cone with error SIGMA degrees;
// cones at the device's limits are kept off infinity.
void cot_and_weight(double cone, double sigma, double& y, double& w) {
  const double c = rad(std::clamp(cone, 0.5, 179.5));
  const double s = std::sin(c);
  y = std::cos(c) / s;
  const double sd = rad(sigma) / (s * s);
  w = 1.0 / (sd * sd);
}

// Solves the 3 x 3 symmetric system; false when singular. INV gets the inverse.
bool invert3(const double m[3][3], double inv[3][3]) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!(std::fabs(det) > 1e-300)) return false;
  inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return true;
}

// Weighted least squares of cot(c) on (1, s, s^2) over the points (s, cone):
// the square term held near 0 by its prior (spread BEND_PRIOR b^2 from a
// straight line's b first; with two points, held at 0).
bool fit_line(const std::vector<std::pair<double, double>>& points, double sigma, Segment& seg) {
  double bend_precision = 1e12;
  for (int pass = 0; pass < 2; ++pass) {
    double m[3][3] = {}, v[3] = {};
    for (auto [s, cone] : points) {
      double y, w;
      cot_and_weight(cone, sigma, y, w);
      const double f[3] = {1, s, s * s};
      for (int i = 0; i < 3; ++i) {
        v[i] += w * f[i] * y;
        for (int j = 0; j < 3; ++j) m[i][j] += w * f[i] * f[j];
      }
    }
    m[2][2] += bend_precision;
    double inv[3][3];
    if (!invert3(m, inv)) return false;
    for (int i = 0; i < 3; ++i) seg.coef[i] = inv[i][0] * v[0] + inv[i][1] * v[1] + inv[i][2] * v[2];
    std::copy(&inv[0][0], &inv[0][0] + 9, &seg.cov[0][0]);
    if (points.size() < 4) break;
    const double bend = std::max(BEND_PRIOR * seg.coef[1] * seg.coef[1], 1e-3);
    bend_precision = 1.0 / (bend * bend);
  }
  return true;
}

// The cone the segment predicts at S and the spread of that prediction, degrees.
void predict(const Segment& seg, double s, double& cone, double& spread) {
  const double f[3] = {1, s, s * s};
  double y = 0, var = 0;
  for (int i = 0; i < 3; ++i) {
    y += seg.coef[i] * f[i];
    for (int j = 0; j < 3; ++j) var += f[i] * seg.cov[i][j] * f[j];
  }
  cone = cone_of(y);
  const double sin2 = std::pow(std::sin(rad(cone)), 2);
  spread = deg(std::sqrt(std::max(var, 0.0)) * sin2);
}

// A line a still whale can make: the cones grow along the leg (b < 0) and
// the whale lies within reach.
bool whale_like(const Segment& seg) {
  if (!(seg.coef[1] < 0)) return false;
  const double rho = -1.0 / seg.coef[1];
  return rho >= RHO_MIN_NM && rho <= RHO_MAX_NM;
}

struct Group {
  int id = 0;
  std::vector<Segment> legs;     // in time order; the last is the current leg
  std::vector<int> strays;       // bearings of no leg (taken in a turn) that the fix took
  int candidate = 0;             // its number once proposed
  Candidate stands;              // the candidate as it stood when it last grew
  bool joined = false;           // its current leg's segment was already joined to an earlier group
  double last = 0;               // time of its newest bearing
  int size() const {
    int n = static_cast<int>(strays.size());
    for (const Segment& s : legs) n += static_cast<int>(s.members.size());
    return n;
  }
};

}  // namespace

struct Associator::State {
  AssociateSettings settings;
  std::unordered_map<int, Item> items;   // the window's bearings by number
  std::deque<int> order;                 // their numbers in time order
  std::vector<Group> groups;
  int next_group = 1;
  int next_candidate = 1;
  double newest = -INFINITY;             // time of the newest bearing taken

  const FixBearing& bearing(int number) const { return items.at(number).b.bearing; }
  Group* group(int id) {
    for (Group& g : groups)
      if (g.id == id) return &g;
    return nullptr;
  }

  std::vector<CandidateEvent> forget(double now);
  bool refit_segment(Segment& seg);
  bool attach(int number);
  bool seed(int number);
  void members_of(const Group& g, std::vector<int>& numbers) const;
  bool fit_group(const Group& g, const std::vector<int>& numbers, WhaleFix& fix, double lat, double lon) const;
  bool group_point(const Group& g, double& lat, double& lon) const;
  void try_join(Group& g, std::vector<CandidateEvent>& events);
  bool stand(Group& g, std::vector<CandidateEvent>& events);
  void release(Group& g, bool hold);
};

namespace {

FixRequest request_for(const AssociateSettings& s) {
  FixRequest r;
  r.capture = GROUP_CAPTURE_NM;
  r.sigma = s.sigma;
  r.depth_min_m = s.depth_min_m;
  r.depth_max_m = s.depth_max_m;
  r.swim_mps = s.swim_mps;
  r.array_depth_m = s.array_depth_m;
  return r;
}

}  // namespace

bool Associator::State::refit_segment(Segment& seg) {
  std::vector<std::pair<double, double>> points;
  for (int k : seg.members) {
    const FixBearing& b = bearing(k);
    double s = 0;
    on_leg(seg, b, s);
    points.push_back({s, b.cone});
  }
  if (seg.members.empty()) return false;
  seg.first = bearing(seg.members.front()).time;
  seg.last = bearing(seg.members.back()).time;
  return fit_line(points, settings.sigma, seg);
}

// Joins the bearing to the segment of its leg that predicts it best within
// the gate.
bool Associator::State::attach(int number) {
  const FixBearing& b = bearing(number);
  Group* best = nullptr;
  double best_score = GATE * GATE;
  for (Group& g : groups) {
    Segment& seg = g.legs.back();
    double s;
    if (b.time - seg.last > SEGMENT_GAP_S || !on_leg(seg, b, s)) continue;
    double cone, spread;
    predict(seg, s, cone, spread);
    const double score = std::pow(b.cone - cone, 2) / (settings.sigma * settings.sigma + spread * spread);
    if (score < best_score) best_score = score, best = &g;
  }
  if (!best) return false;
  Segment& seg = best->legs.back();
  seg.members.push_back(number);
  refit_segment(seg);
  best->last = b.time;
  items.at(number).group = best->id;
  return true;
}

// Starts a segment from the bearing, another waiting bearing of its leg and
// the waiting bearings on their line.
bool Associator::State::seed(int number) {
  const FixBearing& b = bearing(number);
  Segment leg;
  leg.ref_lat = b.lat, leg.ref_lon = b.lon, leg.axis = b.axis;
  struct Waiting {
    int number;
    double s, cone;
  };
  std::vector<Waiting> pool;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Item& item = items.at(*it);
    if (item.b.bearing.time < b.time - SEED_SPAN_S) break;
    double s;
    if (*it == number || item.group != 0 || item.held || !on_leg(leg, item.b.bearing, s)) continue;
    pool.push_back({*it, s, item.b.bearing.cone});
  }
  std::vector<int> best;
  double best_misfit = INFINITY;
  for (const Waiting& w : pool) {
    if (std::fabs(w.s) < SEED_MIN_RUN_NM) continue;
    Segment line = leg;
    if (!fit_line({{0.0, b.cone}, {w.s, w.cone}}, settings.sigma, line) || !whale_like(line)) continue;
    std::vector<int> on = {w.number};
    double misfit = 0;
    for (const Waiting& z : pool) {
      if (z.number == w.number) continue;
      double cone, spread;
      predict(line, z.s, cone, spread);
      const double score = std::pow(z.cone - cone, 2) / (settings.sigma * settings.sigma + spread * spread);
      if (score < GATE * GATE) on.push_back(z.number), misfit += score;
    }
    if (static_cast<int>(on.size()) - 1 < SEED_SUPPORT) continue;
    if (on.size() > best.size() || (on.size() == best.size() && misfit < best_misfit))
      best = on, best_misfit = misfit;
  }
  if (best.empty()) return false;
  best.push_back(number);
  std::sort(best.begin(), best.end(),
            [&](int x, int y) { return bearing(x).time < bearing(y).time || (bearing(x).time == bearing(y).time && x < y); });
  Group g;
  g.id = next_group++;
  leg.members = best;
  if (!refit_segment(leg) || !whale_like(leg)) return false;
  g.legs.push_back(leg);
  g.last = leg.last;
  for (int k : best) items.at(k).group = g.id;
  groups.push_back(g);
  return true;
}

void Associator::State::members_of(const Group& g, std::vector<int>& numbers) const {
  numbers.clear();
  for (const Segment& s : g.legs) numbers.insert(numbers.end(), s.members.begin(), s.members.end());
  numbers.insert(numbers.end(), g.strays.begin(), g.strays.end());
  std::sort(numbers.begin(), numbers.end(), [&](int x, int y) {
    return bearing(x).time < bearing(y).time || (bearing(x).time == bearing(y).time && x < y);
  });
}

// Where to point the fit for a group: its candidate's fix, else its current
// leg's line (the whale where the cones pass 90 degrees, rho off the line).
bool Associator::State::group_point(const Group& g, double& lat, double& lon) const {
  if (g.candidate && g.stands.fix.verdict != FixVerdict::NO_FIX) {
    lat = g.stands.fix.lat, lon = g.stands.fix.lon;
    return true;
  }
  const Segment& seg = g.legs.back();
  if (!whale_like(seg)) return false;
  const double along = -seg.coef[0] / seg.coef[1], rho = -1.0 / seg.coef[1];
  const double a = rad(seg.axis);
  // To port: left of the axis.
  const double e = along * std::sin(a) - rho * std::cos(a), n = along * std::cos(a) + rho * std::sin(a);
  lat = seg.ref_lat + n / 60.0;
  lon = seg.ref_lon + e / (60.0 * std::cos(rad(seg.ref_lat)));
  return true;
}

// FIX_WHALE of the bearings NUMBERS pointed at LAT, LON; true when it is an
// honest fit of them all (a verdict, no POOR FIT, every bearing used).
bool Associator::State::fit_group(const Group&, const std::vector<int>& numbers, WhaleFix& fix, double lat,
                                  double lon) const {
  FixRequest request = request_for(settings);
  request.lat = lat, request.lon = lon;
  for (int k : numbers) {
    request.bearings.push_back(bearing(k));
    request.bearings.back().side = 0;
  }
  FIX_WHALE(request, fix);
  return fix.verdict != FixVerdict::NO_FIX && !fix.poor && fix.n == static_cast<int>(numbers.size());
}

// Gives the group's bearings back to the waiting (or holds them out) and
// removes the group.
void Associator::State::release(Group& g, bool hold) {
  std::vector<int> numbers;
  members_of(g, numbers);
  for (int k : numbers) {
    Item& item = items.at(k);
    item.group = 0;
    item.held = hold;
  }
  const int id = g.id;
  groups.erase(std::remove_if(groups.begin(), groups.end(), [&](const Group& x) { return x.id == id; }),
               groups.end());
}

// Joins a new leg's segment to the group of an earlier leg it continues:
// the one whose bearings and the segment's FIX_WHALE fits best.
void Associator::State::try_join(Group& g, std::vector<CandidateEvent>& events) {
  if (g.joined || g.legs.size() != 1 || g.legs.back().members.size() < 3) return;
  const Segment& seg = g.legs.back();
  std::vector<int> mine, theirs, both;
  members_of(g, mine);
  Group* best = nullptr;
  double best_rms = JOIN_RMS * settings.sigma;
  WhaleFix best_fix;
  for (Group& h : groups) {
    if (h.id == g.id || h.last > seg.first || seg.first - h.last > JOIN_GAP_S) continue;
    double s;
    if (on_leg(h.legs.back(), bearing(seg.members.front()), s)) continue;  // the same leg: no turn between
    if (h.size() < 3) continue;
    members_of(h, theirs);
    both = theirs;
    both.insert(both.end(), mine.begin(), mine.end());
    double lat, lon;
    if (!group_point(h, lat, lon)) continue;
    WhaleFix fix;
    if (!fit_group(h, both, fix, lat, lon)) continue;
    if (fix.rms < best_rms) best_rms = fix.rms, best = &h, best_fix = fix;
  }
  g.joined = true;
  if (!best) return;
  // The elder group takes the segment; a candidate of the younger is absorbed.
  Group& elder = *best;
  for (int k : mine) items.at(k).group = elder.id;
  elder.legs.push_back(seg);
  elder.strays.insert(elder.strays.end(), g.strays.begin(), g.strays.end());
  elder.last = std::max(elder.last, g.last);
  elder.joined = true;
  if (g.candidate) {
    CandidateEvent e;
    e.kind = CandidateEventKind::ABSORBED;
    e.candidate = g.stands;
    e.into = elder.candidate;  // 0 when the elder is no candidate yet: set below
    events.push_back(e);
  }
  const int young = g.id;
  groups.erase(std::remove_if(groups.begin(), groups.end(), [&](const Group& x) { return x.id == young; }),
               groups.end());
}

// Fits a group that changed and proposes it, or says it grew. False when
// the group is big enough but the fit is not honest.
bool Associator::State::stand(Group& g, std::vector<CandidateEvent>& events) {
  std::vector<int> numbers;
  members_of(g, numbers);
  if (static_cast<int>(numbers.size()) < settings.propose_at) return true;
  double lat, lon;
  WhaleFix fix;
  if (!group_point(g, lat, lon) || !fit_group(g, numbers, fix, lat, lon)) return false;
  Candidate c;
  c.number = g.candidate ? g.candidate : next_candidate++;
  c.members = numbers;
  for (int k : numbers) c.times.push_back(bearing(k).time);
  c.first = c.times.front();
  c.last = c.times.back();
  c.fix = fix;
  CandidateEvent e;
  e.kind = g.candidate ? CandidateEventKind::GREW : CandidateEventKind::PROPOSED;
  g.candidate = c.number;
  g.stands = c;
  e.candidate = c;
  events.push_back(e);
  return true;
}

std::vector<CandidateEvent> Associator::State::forget(double now) {
  std::vector<CandidateEvent> events;
  const double oldest = now - settings.window_min * 60.0;
  bool any = false;
  while (!order.empty() && items.at(order.front()).b.bearing.time < oldest) {
    const int k = order.front();
    order.pop_front();
    const int gid = items.at(k).group;
    items.erase(k);
    if (!gid) continue;
    any = true;
    Group* g = group(gid);
    for (Segment& s : g->legs) s.members.erase(std::remove(s.members.begin(), s.members.end(), k), s.members.end());
    g->strays.erase(std::remove(g->strays.begin(), g->strays.end(), k), g->strays.end());
  }
  if (!any) return events;
  for (Group& g : groups) {
    g.legs.erase(std::remove_if(g.legs.begin(), g.legs.end(), [](const Segment& s) { return s.members.empty(); }),
                 g.legs.end());
    if (g.legs.empty() && g.candidate) {
      CandidateEvent e;
      e.kind = CandidateEventKind::FORGOTTEN;
      e.candidate = g.stands;
      events.push_back(e);
    }
  }
  std::vector<int> gone;
  for (Group& g : groups)
    if (g.legs.empty()) gone.push_back(g.id);
  for (int id : gone) release(*group(id), false);
  return events;
}

Associator::Associator(const AssociateSettings& settings) : state_(std::make_unique<State>()) {
  state_->settings = settings;
}

Associator::~Associator() = default;

const AssociateSettings& Associator::settings() const { return state_->settings; }

std::vector<CandidateEvent> Associator::add(const AssociateBearing& bearing) {
  State& st = *state_;
  const FixBearing& b = bearing.bearing;
  if (!(b.time >= st.newest) || b.stale || st.items.count(bearing.number) || !std::isfinite(b.cone)) return {};
  std::vector<CandidateEvent> events = st.forget(b.time);
  st.newest = b.time;
  st.items[bearing.number] = Item{bearing, 0, false};
  st.order.push_back(bearing.number);

  if (!st.attach(bearing.number) && !st.seed(bearing.number)) return events;
  const int gid = st.items.at(bearing.number).group;
  st.try_join(*st.group(gid), events);
  Group* g = st.group(st.items.at(bearing.number).group);
  for (CandidateEvent& e : events)
    if (e.kind == CandidateEventKind::ABSORBED && e.into == 0 && !g->candidate) {
      // The elder was no candidate: it takes the absorbed one's number.
      g->candidate = e.candidate.number;
      g->stands = e.candidate;
    }
  for (CandidateEvent& e : events)
    if (e.kind == CandidateEventKind::ABSORBED && e.into == 0) e.into = g->candidate;
  // An absorbed candidate whose number the elder now carries is not gone.
  events.erase(std::remove_if(events.begin(), events.end(),
                              [&](const CandidateEvent& e) {
                                return e.kind == CandidateEventKind::ABSORBED && e.into == e.candidate.number;
                              }),
               events.end());
  if (!st.stand(*g, events) && g->candidate) {
    // The candidate fitted before this bearing and not with it: the bearing
    // is not its whale's, it waits.
    for (Segment& s : g->legs) s.members.erase(std::remove(s.members.begin(), s.members.end(), bearing.number), s.members.end());
    g->strays.erase(std::remove(g->strays.begin(), g->strays.end(), bearing.number), g->strays.end());
    st.items.at(bearing.number).group = 0;
    if (!g->legs.back().members.empty()) st.refit_segment(g->legs.back());
  }
  return events;
}

std::vector<CandidateEvent> Associator::advance(double time) {
  if (!(time >= state_->newest)) return {};
  return state_->forget(time);
}

std::vector<CandidateEvent> Associator::reject(int number) {
  for (Group& g : state_->groups)
    if (g.candidate == number) {
      CandidateEvent e;
      e.kind = CandidateEventKind::REJECTED;
      e.candidate = g.stands;
      state_->release(g, true);
      return {e};
    }
  return {};
}

std::vector<AssociateBearing> Associator::confirm(int number, std::vector<CandidateEvent>* events) {
  for (Group& g : state_->groups)
    if (g.candidate == number) {
      std::vector<int> numbers;
      state_->members_of(g, numbers);
      std::vector<AssociateBearing> out;
      for (int k : numbers) out.push_back(state_->items.at(k).b);
      CandidateEvent e;
      e.kind = CandidateEventKind::CONFIRMED;
      e.candidate = g.stands;
      state_->release(g, true);
      if (events) events->push_back(e);
      return out;
    }
  return {};
}

std::vector<Candidate> Associator::candidates() const {
  std::vector<Candidate> out;
  for (const Group& g : state_->groups)
    if (g.candidate) out.push_back(g.stands);
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.last > b.last; });
  return out;
}

std::optional<Candidate> Associator::candidate(int number) const {
  for (const Group& g : state_->groups)
    if (g.candidate == number) return g.stands;
  return std::nullopt;
}

const char* CANDIDATE_EVENT_NAME(CandidateEventKind kind) {
  switch (kind) {
    case CandidateEventKind::PROPOSED: return "PROPOSED";
    case CandidateEventKind::GREW: return "GREW";
    case CandidateEventKind::ABSORBED: return "ABSORBED";
    case CandidateEventKind::FORGOTTEN: return "FORGOTTEN";
    case CandidateEventKind::CONFIRMED: return "CONFIRMED";
    case CandidateEventKind::REJECTED: return "REJECTED";
  }
  return "?";
}

std::vector<Candidate> ASSOCIATE_ALL(const std::vector<AssociateBearing>& bearings, const AssociateSettings& settings) {
  Associator associator(settings);
  std::vector<Candidate> proposed;  // by number - 1
  std::vector<bool> absorbed;
  for (const AssociateBearing& b : bearings)
    for (const CandidateEvent& e : associator.add(b)) {
      const auto at = static_cast<std::size_t>(e.candidate.number - 1);
      if (at >= proposed.size()) proposed.resize(at + 1), absorbed.resize(at + 1);
      if (e.kind == CandidateEventKind::PROPOSED || e.kind == CandidateEventKind::GREW) proposed[at] = e.candidate;
      if (e.kind == CandidateEventKind::ABSORBED) absorbed[at] = true;
    }
  std::vector<Candidate> out;
  for (std::size_t i = 0; i < proposed.size(); ++i)
    if (!absorbed[i] && proposed[i].number != 0) out.push_back(proposed[i]);
  return out;
}
