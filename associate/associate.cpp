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
// fall silent for a few minutes between calls (one calling every two
// minutes on average is silent for eight once in fifty gaps). A longer wait
// lets a segment whose whale has stopped take the next whale's bearings
// along its line: on seven seeds of the simulated sea, 8 minutes instead of
// 12 and seeds of 10 minutes instead of 15 took purity from 0.872 to 0.883,
// completeness from 0.723 to 0.738 and the regions holding their whale from
// 0.717 to 0.748.
constexpr double SEGMENT_GAP_S = 8 * 60;
// A waiting bearing pairs with another of its leg at most this far apart in
// time to start a segment.
constexpr double SEED_SPAN_S = 10 * 60;
// The two bearings spanning a new segment's line lie at least this far
// apart along the leg, nautical miles, so that the line has a direction.
constexpr double SEED_MIN_RUN_NM = 0.05;
// Other waiting bearings on the pair's line needed to start a segment.
constexpr int SEED_SUPPORT = 2;
// The gate: a bearing meets a prediction when its residual is within
// GATE times the spread of bearing and prediction together (2.75 rather
// than 3 took in fewer of another whale's bearings and split fewer whales
// on the simulated sea).
constexpr double GATE = 2.75;
// The square term's prior spread, as a share of b^2: a whale crossing the
// track at a quarter of the ship's speed bends the line about this much.
constexpr double BEND_PRIOR = 0.5;
// The distance from the array's line a segment may give a whale, nm.
constexpr double RHO_MIN_NM = 0.01;
constexpr double RHO_MAX_NM = LINE_REACH_NM;
// A group of an earlier leg is joined to a new leg's segment when it ended
// at most this long before the segment began.
constexpr double JOIN_GAP_S = 10 * 60;
// The joined bearings' RMS residual may be at most this many sigmas, and
// their chi-square, with the swimming the joined fit needs against its
// prior, may exceed the two parts' own by at most JOIN_CHISQ (one whale
// across the turn explains both parts about as well as each part alone;
// measured on the simulator's zigzags, 8 keeps more wrong joins out than
// the 99 % point of chi-square, 13.3, and loses few right ones).
constexpr double JOIN_RMS = 1.5;
constexpr double JOIN_CHISQ = 8.0;
// A new leg's segment is offered to the earlier groups from JOIN_FROM
// bearings until it holds JOIN_UNTIL; later it is a whale of its own. Six,
// not three: the first segment of a new leg to reach three bearings took
// the elder group even when another whale's segment of that leg, heard a
// little later, was the one that continued it; with six the choice sees
// more of both (on seven seeds of the simulated sea purity 0.867 to 0.875,
// extra candidates 0.262 to 0.247 a whale, region 0.715 to 0.739).
constexpr std::size_t JOIN_UNTIL = 10;
constexpr std::size_t JOIN_FROM = 6;
// How near the point a bearing's line must pass to take part in a group's
// fit: the group's bearings are already chosen, so generously.
constexpr double GROUP_CAPTURE_NM = 3.0;
// A group about to be proposed is fitted with at most this many standing
// candidates near it, so that the work per bearing stays bounded however
// many whales call.
constexpr std::size_t MERGE_REFITS = 3;
// A whale whose own bearings, bent by its swimming, missed its segment's
// gate leaves the segment to another whale's bearings along its line, and
// its own start a new segment: a quarter of the candidates ended in
// another whale's bearings, and most whales split on one leg had a
// candidate holding another whale's bearings there. When the new segment
// joins the candidate it continues, the candidate's bearings on the leg
// that keep the two pieces off one line go back to waiting, the one the
// joined line reads worst first, at most MERGE_CUT of them. On 48
// simulated seas not used to choose it, leaving out the newest 3 split
// fewer whales (0.209 extra candidates a whale instead of 0.232) and the
// regions held their whale more often (0.776 instead of 0.769); the worst
// read 5 split fewer again (0.195) and held as often (0.780).
constexpr std::size_t MERGE_CUT = 5;
// A segment takes waiting bearings of its leg heard up to this long before
// its first (see backfill).
constexpr double BACKFILL_S = 5 * 60;

// A bearing taken while the array swung through a turn (its axis uncertain
// by at least SWING_MIN_DEG, see TOWED_AXIS_SD) lies on no leg's line; it
// goes to the candidate whose fit reads it within ABSORB_GATE of its error
// (the cone's and the axis's together) at one of its nodes holding at least
// ABSORB_NODE_WEIGHT of the posterior, when the fit with it stays honest and
// its chi-square grows by at most ABSORB_CHISQ; not when a second candidate
// reads it within ABSORB_MARGIN of that as well (it may be either).
constexpr double SWING_MIN_DEG = 0.5;
constexpr double ABSORB_GATE = 3.0;
constexpr double ABSORB_NODE_WEIGHT = 0.01;
constexpr double ABSORB_CHISQ = 9.0;
constexpr double ABSORB_MARGIN = 1.5;
// A candidate takes such bearings from this long before its first bearing
// to its newest, and a new one up to this long after its newest; one that
// gained a leg tries at most ABSORB_SWEEP_REFITS of the waiting ones of its
// span (a turn's bearings are read best once the legs either side of it are
// one candidate).
constexpr double ABSORB_SPAN_S = 10 * 60;
constexpr int ABSORB_SWEEP_REFITS = 3;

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
  bool swim = false;                          // the whale's model: cot(c) = (p + q s) / sqrt(1 + b s + c s^2)
  double th[4] = {0, 0, 0, 0};                // p, q, b, c
  double cov4[4][4] = {};                     // their covariance
  double chisq = 0;                           // of the cones about the fitted line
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

// The inverse of the N x N matrix M by Gauss-Jordan elimination with
// partial pivoting; false when it is singular.
template <int N>
bool invert(const double (&m)[N][N], double (&inv)[N][N]) {
  double a[N][2 * N];
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < 2 * N; ++j) a[i][j] = j < N ? m[i][j] : (j - N == i ? 1 : 0);
  for (int i = 0; i < N; ++i) {
    int p = i;
    for (int r = i + 1; r < N; ++r)
      if (std::fabs(a[r][i]) > std::fabs(a[p][i])) p = r;
    if (!(std::fabs(a[p][i]) > 1e-300)) return false;
    for (int j = 0; j < 2 * N; ++j) std::swap(a[i][j], a[p][j]);
    for (int r = 0; r < N; ++r)
      if (r != i) {
        const double f = a[r][i] / a[i][i];
        for (int j = 0; j < 2 * N; ++j) a[r][j] -= f * a[i][j];
      }
  }
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) inv[i][j] = a[i][j + N] / a[i][i];
  return true;
}

// Weighted least squares of cot(c) on (1, s, s^2) over the points (s, cone):
// the square term held near 0 by its prior (spread BEND_PRIOR b^2 from a
// straight line's b first; with two points, held at 0). The line of a seed,
// and the start of a segment's own model (fit_swim).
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
    if (!invert(m, inv)) return false;
    for (int i = 0; i < 3; ++i) seg.coef[i] = inv[i][0] * v[0] + inv[i][1] * v[1] + inv[i][2] * v[2];
    std::copy(&inv[0][0], &inv[0][0] + 9, &seg.cov[0][0]);
    seg.chisq = 0;
    for (auto [s, cone] : points)
      seg.chisq += std::pow((cone - cone_of(seg.coef[0] + seg.coef[1] * s + seg.coef[2] * s * s)) / sigma, 2);
    if (points.size() < 4) break;
    const double bend = std::max(BEND_PRIOR * seg.coef[1] * seg.coef[1], 1e-3);
    bend_precision = 1.0 / (bend * bend);
  }
  return true;
}

// The steady whale's line on a straight leg: with the whale at along-track
// s_w + v_a t and across x + v_c t, dz below, and s = u t the array's run,
// cot(c) = (s_w + v_a t - s) / sqrt((x + v_c t)^2 + dz^2), which is
// (p + q s) / sqrt(1 + b s + c s^2). The swimming across bends it; b and c
// are held near 0 by priors scaled to a crossing at CROSS_SHARE of the
// ship's speed at the whale's distance 1 / |q| (b's spread 2 CROSS_SHARE |q|,
// c's CROSS_SHARE^2 q^2). Fitted by Levenberg-Marquardt from the straight
// line, from SWIM_FROM bearings on (fewer keep the line). A straight line
// with a square term misfits (at 1 %) a third of the simulated whales'
// legs; 0.08 is about half the swimming the fit's prior allows.
constexpr double CROSS_SHARE = 0.08;
constexpr std::size_t SWIM_FROM = 5;

// cot(c) of the model TH at S, and its gradient in TH when GRAD is given.
double swim_cot(const double* th, double s, double* grad) {
  const double d = 1 + th[2] * s + th[3] * s * s;
  const double root = std::sqrt(std::max(d, 1e-6));
  const double num = th[0] + th[1] * s;
  const double y = num / root;
  if (grad) {
    grad[0] = 1 / root;
    grad[1] = s / root;
    grad[2] = -0.5 * y * s / std::max(d, 1e-6);
    grad[3] = -0.5 * y * s * s / std::max(d, 1e-6);
  }
  return y;
}

// The segment's own model fitted to the points (s, cone), from the straight
// line; the line stands (seg.swim false) when the model's system is singular.
bool fit_swim(const std::vector<std::pair<double, double>>& points, double sigma, Segment& seg) {
  // Start from the straight line.
  if (!fit_line(points, sigma, seg)) return false;
  seg.swim = false;
  // Each point's cot(c) and weight, once: the steps below only move the model.
  struct Point {
    double s, y, w;
  };
  std::vector<Point> at;
  at.reserve(points.size());
  for (auto [s, cone] : points) {
    Point p{s, 0, 0};
    cot_and_weight(cone, sigma, p.y, p.w);
    at.push_back(p);
  }
  double th[4] = {seg.coef[0], seg.coef[1], 0, 0};
  const bool bend = points.size() >= SWIM_FROM;
  double pb = 1e12, pc = 1e12;
  auto misfit = [&](const double* t) {
    double chi = 0;
    for (const Point& p : at) chi += p.w * std::pow(p.y - swim_cot(t, p.s, nullptr), 2);
    return chi + pb * t[2] * t[2] + pc * t[3] * t[3];
  };
  // The normal matrix at TH, priors included, and (when G is given) the
  // gradient.
  auto normal = [&](double (&a)[4][4], double* g) {
    for (auto& row : a)
      for (double& v : row) v = 0;
    if (g) std::fill(g, g + 4, 0.0);
    for (const Point& p : at) {
      double grad[4];
      const double r = p.y - swim_cot(th, p.s, grad);
      for (int i = 0; i < 4; ++i) {
        if (g) g[i] += p.w * grad[i] * r;
        for (int j = 0; j < 4; ++j) a[i][j] += p.w * grad[i] * grad[j];
      }
    }
    a[2][2] += pb, a[3][3] += pc;
    if (g) g[2] -= pb * th[2], g[3] -= pc * th[3];
  };
  double lambda = 1e-3;
  for (int it = 0; it < 20; ++it) {
    if (bend) {
      const double inv_rho = std::max(std::fabs(th[1]), 1.0 / RHO_MAX_NM);
      const double sb = 2 * CROSS_SHARE * inv_rho, sc = std::pow(CROSS_SHARE * inv_rho, 2);
      pb = 1 / (sb * sb), pc = 1 / (sc * sc);
    }
    double a[4][4], g[4], inv[4][4];
    normal(a, g);
    const double before = misfit(th);
    for (int i = 0; i < 4; ++i) a[i][i] *= 1 + lambda;
    if (!invert(a, inv)) return true;
    double step[4] = {0, 0, 0, 0}, trial[4];
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) step[i] += inv[i][j] * g[j];
      trial[i] = th[i] + step[i];
    }
    bool ok = true;
    for (const Point& p : at) ok &= 1 + trial[2] * p.s + trial[3] * p.s * p.s > 1e-3;
    if (ok && misfit(trial) <= before) {
      std::copy(trial, trial + 4, th);
      lambda = std::max(lambda / 10, 1e-9);
      double size = 0;
      for (double x : step) size = std::max(size, std::fabs(x));
      if (size < 1e-9) break;
    } else {
      lambda *= 10;
      if (lambda > 1e6) break;
    }
  }
  // The covariance at the end.
  double a[4][4];
  normal(a, nullptr);
  if (!invert(a, seg.cov4)) return true;
  seg.swim = true;
  std::copy(th, th + 4, seg.th);
  seg.coef[0] = th[0], seg.coef[1] = th[1];
  seg.chisq = 0;
  for (auto [s, cone] : points) seg.chisq += std::pow((cone - cone_of(swim_cot(th, s, nullptr))) / sigma, 2);
  return true;
}

// The cone the segment predicts at S and the spread of that prediction, degrees.
void predict(const Segment& seg, double s, double& cone, double& spread) {
  double y = 0, var = 0;
  if (seg.swim) {
    double grad[4];
    y = swim_cot(seg.th, s, grad);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) var += grad[i] * seg.cov4[i][j] * grad[j];
  } else {
    const double f[3] = {1, s, s * s};
    for (int i = 0; i < 3; ++i) {
      y += seg.coef[i] * f[i];
      for (int j = 0; j < 3; ++j) var += f[i] * seg.cov[i][j] * f[j];
    }
  }
  cone = cone_of(y);
  const double sin2 = std::pow(std::sin(rad(cone)), 2);
  spread = deg(std::sqrt(std::max(var, 0.0)) * sin2);
}

// How far CONE at S lies from the segment's prediction: its squared
// residual over the spread of bearing and prediction together (the gate's
// units).
double miss2(const Segment& seg, double s, double cone, double sigma) {
  double want, spread;
  predict(seg, s, want, spread);
  return std::pow(cone - want, 2) / (sigma * sigma + spread * spread);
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
  std::vector<int> loose;        // bearings of a swinging array its fit took, in time order
  std::vector<int> swept;        // waiting bearings its fit was tried with and refused (each is tried once)
  std::size_t swept_legs = 0;    // how many legs it had when it last took its span's waiting bearings
  int candidate = 0;             // its number once proposed
  Candidate stands;              // the candidate as it stood when it last grew
  bool joined = false;           // its current leg's segment was already joined to an earlier group
  double last = 0;               // time of its newest bearing
  int size() const {
    int n = 0;
    for (const Segment& s : legs) n += static_cast<int>(s.members.size());
    return n + static_cast<int>(loose.size());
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
  // Orders bearing numbers by time (by number within a second).
  auto by_time() const {
    return [this](int x, int y) { return bearing(x).time < bearing(y).time || (bearing(x).time == bearing(y).time && x < y); };
  }
  Group* group(int id) {
    for (Group& g : groups)
      if (g.id == id) return &g;
    return nullptr;
  }

  std::vector<CandidateEvent> forget(double now);
  bool refit_segment(Segment& seg);
  bool fits_line(Segment& seg);
  bool attach(int number);
  std::vector<int> backfill(Group& g);
  bool seed(int number);
  void members_of(const Group& g, std::vector<int>& numbers) const;
  bool fit_group(const Group& g, const std::vector<int>& numbers, WhaleFix& fix) const;
  std::vector<std::pair<double, double>> group_points(const Group& g) const;
  double join_cost(const Group& g, const Group& h) const;
  void drop(Group& g, const std::vector<int>& numbers);
  void drop(Group& g, int number) { drop(g, std::vector<int>{number}); }
  void try_join(Group& g, std::vector<CandidateEvent>& events);
  bool stand(Group& g, std::vector<CandidateEvent>& events);
  void publish(Group& g, const std::vector<int>& numbers, const WhaleFix& fix, std::vector<CandidateEvent>& events);
  void remove_group(int id) {
    groups.erase(std::remove_if(groups.begin(), groups.end(), [&](const Group& x) { return x.id == id; }),
                 groups.end());
  }
  // The swimming a fit needs, against its prior: a chi-square term.
  double swim_cost(const WhaleFix& fix) const {
    return settings.swim_mps > 0 ? std::pow(fix.speed / settings.swim_mps, 2) : 0;
  }
  bool merge_into_candidate(Group& g, const WhaleFix& own, std::vector<CandidateEvent>& events);
  double reads(const Group& g, int number) const;
  bool absorb(Group& g, int number, std::vector<CandidateEvent>& events);
  bool absorb_waiting(int number, std::vector<CandidateEvent>& events);
  void sweep(Group& g, std::vector<CandidateEvent>& events);
  void take_loose(Group& elder, const Group& young) {
    elder.loose.insert(elder.loose.end(), young.loose.begin(), young.loose.end());
    std::sort(elder.loose.begin(), elder.loose.end(), by_time());
  }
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
  return fit_swim(points, settings.sigma, seg);
}

// Refits the segment; false when its cones spread about its line more than
// SIGMA explains (the chi-square test at 1 %, from 5 bearings on). The
// line's two free terms take two degrees of freedom; the bend's, held by
// their priors, next to none (with n - 3 one whale's fifth bearing on a
// straight leg was refused once in forty, and its leg split in two).
bool Associator::State::fits_line(Segment& seg) {
  const int n = static_cast<int>(seg.members.size());
  return refit_segment(seg) && (n <= 4 || seg.chisq <= CHISQ_POINT(0.99, n - 2));
}

// Joins the bearing to the segment of its leg that predicts it best within
// the gate.
bool Associator::State::attach(int number) {
  const FixBearing& b = bearing(number);
  Group* best = nullptr;
  Segment grown;
  double best_score = GATE * GATE;
  for (Group& g : groups) {
    const Segment& seg = g.legs.back();
    double s;
    if (b.time - seg.last > SEGMENT_GAP_S || !on_leg(seg, b, s)) continue;
    const double score = miss2(seg, s, b.cone, settings.sigma);
    if (score >= best_score) continue;
    // Two whales whose cones differ by less than the gate (far ahead of
    // both, say) give a line that misfits them both as they part: the
    // segment keeps to one line while its cones spread as SIGMA explains.
    Segment tried = seg;
    tried.members.push_back(number);
    if (!fits_line(tried)) continue;
    best_score = score, best = &g, grown = tried;
  }
  if (!best) return false;
  best->legs.back() = grown;
  best->last = b.time;
  items.at(number).group = best->id;
  return true;
}

// The waiting bearings of the group's current leg, heard since BACKFILL_S
// before its segment began, that its line now predicts within the gate
// join it, the best predicted first, while it keeps to one line. A
// bearing waits when no segment of its leg predicts it at the time, but the
// segment that later forms on its line would: on 48 simulated seas not used
// to choose it, completeness up by 0.008 and the regions holding their
// whale by 0.006.
std::vector<int> Associator::State::backfill(Group& g) {
  std::vector<int> taken;
  Segment& seg = g.legs.back();
  if (seg.members.size() < 4) return taken;
  std::vector<std::pair<double, int>> near;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Item& item = items.at(*it);
    if (item.b.bearing.time < seg.first - BACKFILL_S) break;
    double s;
    if (item.group != 0 || item.held || !on_leg(seg, item.b.bearing, s)) continue;
    const double score = miss2(seg, s, item.b.bearing.cone, settings.sigma);
    if (score < GATE * GATE) near.push_back({score, *it});
  }
  std::sort(near.begin(), near.end());
  for (auto [score, k] : near) {
    Segment tried = seg;
    tried.members.push_back(k);
    std::sort(tried.members.begin(), tried.members.end(), by_time());
    if (!fits_line(tried)) continue;
    seg = tried;
    items.at(k).group = g.id;
    taken.push_back(k);
  }
  return taken;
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
      const double score = miss2(line, z.s, z.cone, settings.sigma);
      if (score < GATE * GATE) on.push_back(z.number), misfit += score;
    }
    if (static_cast<int>(on.size()) - 1 < SEED_SUPPORT) continue;
    if (on.size() > best.size() || (on.size() == best.size() && misfit < best_misfit))
      best = on, best_misfit = misfit;
  }
  if (best.empty()) return false;
  best.push_back(number);
  std::sort(best.begin(), best.end(), by_time());
  leg.members = best;
  if (!refit_segment(leg) || !whale_like(leg)) return false;
  // Bearings of a whale that already has a segment of this leg (ones its
  // gate let pass at first) would start a second one: most of them on the
  // line of a segment of 5 or more, they go to it instead, each as attach
  // would take it.
  for (Group& h : groups) {
    const Segment& seg = h.legs.back();
    double s;
    if (b.time - seg.last > SEGMENT_GAP_S || !on_leg(seg, b, s)) continue;
    std::vector<int> on_line;
    for (int k : best) {
      double sk;
      on_leg(seg, bearing(k), sk);
      if (miss2(seg, sk, bearing(k).cone, settings.sigma) < GATE * GATE) on_line.push_back(k);
    }
    if (seg.members.size() < 5 || 2 * on_line.size() <= best.size()) continue;
    bool taken = false;
    for (int k : on_line) {
      Segment tried = seg;
      tried.members.push_back(k);
      std::sort(tried.members.begin(), tried.members.end(), by_time());
      if (!fits_line(tried)) continue;
      h.legs.back() = tried;
      h.last = std::max(h.last, tried.last);
      items.at(k).group = h.id;
      taken = true;
    }
    if (taken) return items.at(number).group != 0;
  }
  Group g;
  g.id = next_group++;
  g.legs.push_back(leg);
  g.last = leg.last;
  for (int k : best) items.at(k).group = g.id;
  groups.push_back(g);
  return true;
}

void Associator::State::members_of(const Group& g, std::vector<int>& numbers) const {
  numbers.clear();
  for (const Segment& s : g.legs) numbers.insert(numbers.end(), s.members.begin(), s.members.end());
  numbers.insert(numbers.end(), g.loose.begin(), g.loose.end());
  std::sort(numbers.begin(), numbers.end(), by_time());
}

// Where to point the fit for a group: its candidate's fix (and the mirror's
// while the side is open), else both sides of its current leg's line (the
// whale where the cones pass 90 degrees, rho off the line).
std::vector<std::pair<double, double>> Associator::State::group_points(const Group& g) const {
  std::vector<std::pair<double, double>> points;
  const WhaleFix& fix = g.stands.fix;
  if (g.candidate && fix.verdict != FixVerdict::NO_FIX) {
    points.push_back({fix.lat, fix.lon});
    if (fix.mirror && fix.verdict != FixVerdict::RESOLVED) points.push_back({fix.mirror_lat, fix.mirror_lon});
    return points;
  }
  const Segment& seg = g.legs.back();
  if (!whale_like(seg)) return points;
  const double along = -seg.coef[0] / seg.coef[1], rho = -1.0 / seg.coef[1];
  const double a = rad(seg.axis);
  for (double side : {-1.0, 1.0}) {  // port, starboard
    const double e = along * std::sin(a) + side * rho * std::cos(a), n = along * std::cos(a) - side * rho * std::sin(a);
    points.push_back({seg.ref_lat + n / 60.0, seg.ref_lon + e / (60.0 * std::cos(rad(seg.ref_lat)))});
  }
  return points;
}

// FIX_WHALE of the bearings NUMBERS pointed at the group's points in turn
// (the fit weighs the mirror side itself; the other point serves when the
// first one's lines do not take in every bearing, and the fit is not run at
// all for a point that misses one); true with the first honest fit of them
// all (a verdict, no POOR FIT, every bearing used) in FIX.
bool Associator::State::fit_group(const Group& g, const std::vector<int>& numbers, WhaleFix& fix) const {
  FixRequest request = request_for(settings);
  request.every_bearing = true;
  for (int k : numbers) {
    request.bearings.push_back(bearing(k));
    request.bearings.back().side = 0;
  }
  for (auto [lat, lon] : group_points(g)) {
    request.lat = lat, request.lon = lon;
    WhaleFix tried;
    FIX_WHALE(request, tried);
    // A misfit is the bearings' own, wherever the fit starts: both sides
    // were fitted.
    if (tried.poor) return false;
    if (tried.verdict == FixVerdict::NO_FIX) continue;
    fix = tried;
    return true;
  }
  return false;
}

// The bearings NUMBERS leave the group and wait.
void Associator::State::drop(Group& g, const std::vector<int>& numbers) {
  for (int number : numbers) {
    for (Segment& s : g.legs) s.members.erase(std::remove(s.members.begin(), s.members.end(), number), s.members.end());
    g.loose.erase(std::remove(g.loose.begin(), g.loose.end(), number), g.loose.end());
    items.at(number).group = 0;
  }
  if (!g.legs.back().members.empty()) refit_segment(g.legs.back());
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
  remove_group(id);
}

// What joining the young group G (one leg) to the elder H costs: the
// chi-square their bearings together add to the parts' own, plus the
// swimming the joined fit needs against its prior. Infinite when they may
// not be joined (the elder ended too long before, on the same leg, or the
// fit of both is not honest, or misses by more than JOIN_RMS sigmas).
double Associator::State::join_cost(const Group& g, const Group& h) const {
  const Segment& seg = g.legs.back();
  // The elder's legs end before the segment begins (a turn's bearings it
  // took may lie between).
  const double ended = h.legs.back().last;
  if (h.id == g.id || ended > seg.first || seg.first - ended > JOIN_GAP_S || h.size() < 3) return INFINITY;
  double s;
  if (on_leg(h.legs.back(), bearing(seg.members.front()), s)) return INFINITY;  // the same leg: no turn between
  std::vector<int> mine, theirs;
  members_of(g, mine);
  members_of(h, theirs);
  std::vector<int> both = theirs;
  both.insert(both.end(), mine.begin(), mine.end());
  WhaleFix fix;
  if (!fit_group(h, both, fix) || fix.rms > JOIN_RMS * settings.sigma) return INFINITY;
  // The parts alone: the elder's own fit when it has one of all its
  // bearings, else its legs' lines; the segment's line.
  double apart = seg.chisq;
  if (h.candidate && h.stands.members.size() == theirs.size())
    apart += h.stands.fix.chisq;
  else
    for (const Segment& leg : h.legs) apart += leg.chisq;
  const double cost = fix.chisq - apart + swim_cost(fix);
  return cost > JOIN_CHISQ ? INFINITY : cost;
}

// Joins a new leg's segment to the group of an earlier leg it continues:
// the one it costs least to join, when no other young segment of a later
// leg would cost that group less (each elder continues in one segment;
// the other may join it as it grows).
void Associator::State::try_join(Group& g, std::vector<CandidateEvent>& events) {
  if (g.joined || g.legs.size() != 1 || g.legs.back().members.size() < JOIN_FROM) return;
  if (g.legs.back().members.size() >= JOIN_UNTIL) {
    g.joined = true;
    return;
  }
  std::vector<int> mine;
  members_of(g, mine);
  Group* best = nullptr;
  double best_cost = INFINITY;
  for (Group& h : groups) {
    const double cost = join_cost(g, h);
    if (cost < best_cost) best_cost = cost, best = &h;
  }
  if (!best) return;
  for (const Group& other : groups)
    if (other.id != g.id && !other.joined && other.legs.size() == 1 && other.legs.back().members.size() >= JOIN_FROM &&
        join_cost(other, *best) < best_cost)
      return;
  g.joined = true;
  // The elder group takes the segment; a candidate of the younger is absorbed.
  Group& elder = *best;
  for (int k : mine) items.at(k).group = elder.id;
  elder.legs.push_back(g.legs.back());
  take_loose(elder, g);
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
  remove_group(young);
}

namespace {

// The positions a fix leaves open: its own, and the mirror's while the side is.
std::vector<std::pair<double, double>> places(const WhaleFix& fix) {
  std::vector<std::pair<double, double>> out = {{fix.lat, fix.lon}};
  if (fix.mirror && fix.verdict != FixVerdict::RESOLVED) out.push_back({fix.mirror_lat, fix.mirror_lon});
  return out;
}

double apart_nm(std::pair<double, double> a, std::pair<double, double> b) {
  double e, n;
  plane(a.first, a.second, b.first, b.second, e, n);
  return std::hypot(e, n);
}

}  // namespace

// A group about to be proposed that is a piece of a standing candidate's
// whale (the line's gate split it off on the same leg, or a turn the join
// did not bridge) joins that candidate instead: the few candidates heard
// lately whose positions lie within both regions of its own are fitted
// with it, and the cheapest whose joint fit is honest and costs at most
// JOIN_CHISQ (as a join across a turn) takes it.
bool Associator::State::merge_into_candidate(Group& g, const WhaleFix& own, std::vector<CandidateEvent>& events) {
  if (g.legs.size() != 1) return false;
  const Segment& young = g.legs.back();
  std::vector<std::pair<double, Group*>> near;
  for (Group& h : groups) {
    if (!h.candidate || h.id == g.id || young.first - h.last > JOIN_GAP_S) continue;
    double closest = INFINITY;
    for (auto p : places(own))
      for (auto q : places(h.stands.fix)) closest = std::min(closest, apart_nm(p, q));
    if (closest <= own.major + h.stands.fix.major) near.push_back({closest, &h});
  }
  std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  if (near.size() > MERGE_REFITS) near.resize(MERGE_REFITS);
  Group* best = nullptr;
  WhaleFix best_fix;
  Segment best_leg;
  std::vector<int> best_cut;
  double best_cost = JOIN_CHISQ;
  std::vector<int> mine, theirs;
  members_of(g, mine);
  for (auto [distance, h] : near) {
    // On the same leg the two pieces must lie on one line: up to MERGE_CUT
    // of the elder's bearings on the leg may be left out for it.
    Segment merged;
    double s;
    const bool same_leg = on_leg(h->legs.back(), bearing(young.members.front()), s);
    std::vector<int> cut;
    if (same_leg) {
      const Segment& base = h->legs.back();
      const std::size_t most = std::min(MERGE_CUT, base.members.size() > 4 ? base.members.size() - 4 : 0);
      merged = base;
      merged.members.insert(merged.members.end(), young.members.begin(), young.members.end());
      std::sort(merged.members.begin(), merged.members.end(), by_time());
      bool lies = fits_line(merged);
      while (!lies && cut.size() < most) {
        // The elder's bearing the joined line reads worst leaves it.
        int worst = -1;
        double worst_miss = -1;
        for (int k : base.members) {
          if (std::find(cut.begin(), cut.end(), k) != cut.end()) continue;
          double sk, cone, spread;
          on_leg(merged, bearing(k), sk);
          predict(merged, sk, cone, spread);
          const double miss = std::fabs(bearing(k).cone - cone);
          if (miss > worst_miss) worst_miss = miss, worst = k;
        }
        cut.push_back(worst);
        merged.members.erase(std::remove(merged.members.begin(), merged.members.end(), worst), merged.members.end());
        lies = fits_line(merged);
      }
      if (!lies) continue;
    }
    members_of(*h, theirs);
    for (int k : cut) theirs.erase(std::remove(theirs.begin(), theirs.end(), k), theirs.end());
    // The elder's own chi-square, the share of the bearings left out taken off.
    const double kept = h->stands.members.empty()
                            ? 1.0
                            : double(h->stands.members.size() - cut.size()) / double(h->stands.members.size());
    theirs.insert(theirs.end(), mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end(), by_time());
    WhaleFix fix;
    if (!fit_group(*h, theirs, fix) || fix.rms > JOIN_RMS * settings.sigma) continue;
    const double cost = fix.chisq - own.chisq - kept * h->stands.fix.chisq + swim_cost(fix);
    if (cost < best_cost) best_cost = cost, best = h, best_fix = fix, best_leg = same_leg ? merged : Segment{}, best_cut = cut;
  }
  if (!best) return false;
  Group& elder = *best;
  for (int k : mine) items.at(k).group = elder.id;
  for (int k : best_cut) items.at(k).group = 0;
  if (!best_leg.members.empty()) {
    elder.legs.back() = best_leg;
  } else {
    elder.legs.push_back(young);
    std::stable_sort(elder.legs.begin(), elder.legs.end(),
                     [](const Segment& a, const Segment& b) { return a.last < b.last; });
    elder.joined = elder.joined || elder.legs.back().members == young.members;
  }
  take_loose(elder, g);
  elder.last = std::max(elder.last, g.last);
  members_of(elder, mine);
  publish(elder, mine, best_fix, events);
  remove_group(g.id);
  return true;
}

// How far the candidate's fit reads the bearing NUMBER from its cone, in
// the bearing's own errors: the least miss of its nodes that hold a share
// of the posterior.
double Associator::State::reads(const Group& g, int number) const {
  const FixBearing& b = bearing(number);
  double least = INFINITY;
  for (const FixNode& node : g.stands.fix.nodes)
    if (node.weight >= ABSORB_NODE_WEIGHT)
      least = std::min(least, std::fabs(b.cone - FIX_NODE_CONE(node, g.stands.fix.time, b, settings.array_depth_m)));
  return least / std::hypot(settings.sigma, b.axis_sd);
}

// The candidate G takes the waiting bearing NUMBER when its fit with it
// stays honest and costs at most ABSORB_CHISQ more.
bool Associator::State::absorb(Group& g, int number, std::vector<CandidateEvent>& events) {
  std::vector<int> numbers;
  members_of(g, numbers);
  numbers.push_back(number);
  std::sort(numbers.begin(), numbers.end(), by_time());
  WhaleFix fix;
  if (!fit_group(g, numbers, fix) || fix.rms > JOIN_RMS * settings.sigma ||
      fix.chisq - g.stands.fix.chisq > ABSORB_CHISQ)
    return false;
  // One bearing alone does not settle the side: a stray one read by one
  // side's nodes would settle it as surely as a true one. An open side stays
  // open, a settled one where it was.
  const WhaleFix& was = g.stands.fix;
  const bool open = was.verdict == FixVerdict::AMBIGUOUS;
  if (open != (fix.verdict == FixVerdict::AMBIGUOUS)) return false;
  if (!open && apart_nm({fix.lat, fix.lon}, {was.lat, was.lon}) > fix.major + was.major) return false;
  g.loose.push_back(number);
  std::sort(g.loose.begin(), g.loose.end(), by_time());
  items.at(number).group = g.id;
  g.last = std::max(g.last, bearing(number).time);
  publish(g, numbers, fix, events);
  return true;
}

// A new bearing of a swinging array goes to the one candidate heard lately
// whose fit reads it (see ABSORB_GATE).
bool Associator::State::absorb_waiting(int number, std::vector<CandidateEvent>& events) {
  const FixBearing& b = bearing(number);
  if (b.axis_sd < SWING_MIN_DEG) return false;
  Group* best = nullptr;
  double first = INFINITY, second = INFINITY;
  for (Group& g : groups) {
    if (!g.candidate || b.time - g.last > ABSORB_SPAN_S) continue;
    const double miss = reads(g, number);
    if (miss < first)
      second = first, first = miss, best = &g;
    else if (miss < second)
      second = miss;
  }
  if (!best || first > ABSORB_GATE || second < first + ABSORB_MARGIN) return false;
  return absorb(*best, number, events);
}

// A candidate new, or grown by a leg, takes the waiting bearings of a
// swinging array in its span that its fit reads and no other candidate's
// does, the best read first, within ABSORB_SWEEP_REFITS refits.
void Associator::State::sweep(Group& g, std::vector<CandidateEvent>& events) {
  if (g.legs.size() == g.swept_legs) return;
  const double from = g.stands.first - ABSORB_SPAN_S, to = g.stands.last;
  std::vector<std::pair<double, int>> tried;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Item& item = items.at(*it);
    const double t = item.b.bearing.time;
    if (t < from) break;
    if (t > to || item.group != 0 || item.held || item.b.bearing.axis_sd < SWING_MIN_DEG ||
        std::find(g.swept.begin(), g.swept.end(), *it) != g.swept.end())
      continue;
    const double miss = reads(g, *it);
    if (miss > ABSORB_GATE) continue;
    bool other = false;
    for (const Group& h : groups)
      if (h.candidate && h.id != g.id && t >= h.stands.first - ABSORB_SPAN_S && t <= h.stands.last + ABSORB_SPAN_S &&
          reads(h, *it) < miss + ABSORB_MARGIN)
        other = true;
    if (!other) tried.push_back({miss, *it});
  }
  std::sort(tried.begin(), tried.end());
  int refits = 0;
  for (auto [miss, k] : tried) {
    if (refits++ == ABSORB_SWEEP_REFITS) break;
    if (!absorb(g, k, events)) g.swept.push_back(k);
  }
  g.swept_legs = g.legs.size();
}

// Fits a group that changed and proposes it, or says it grew. False when
// the group is big enough but the fit is not honest.
bool Associator::State::stand(Group& g, std::vector<CandidateEvent>& events) {
  std::vector<int> numbers;
  members_of(g, numbers);
  if (static_cast<int>(numbers.size()) < settings.propose_at) return true;
  WhaleFix fix;
  if (!fit_group(g, numbers, fix)) return false;
  if (!g.candidate && merge_into_candidate(g, fix, events)) return true;
  publish(g, numbers, fix, events);
  return true;
}

// The group's candidate as it stands now (bearings NUMBERS, their fit FIX):
// proposed when new, else grown.
void Associator::State::publish(Group& g, const std::vector<int>& numbers, const WhaleFix& fix,
                                std::vector<CandidateEvent>& events) {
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
    g->loose.erase(std::remove(g->loose.begin(), g->loose.end(), k), g->loose.end());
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

  if (!st.attach(bearing.number) && !st.seed(bearing.number)) {
    st.absorb_waiting(bearing.number, events);
    return events;
  }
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
  // The waiting bearings its segment now predicts join too, and wait again
  // when the fit with them is not honest. A candidate that fitted before
  // this bearing and not with it: the bearing is not its whale's, it waits.
  const std::vector<int> back = st.backfill(*g);
  bool fits = st.stand(*g, events);
  if (!fits && !back.empty()) {
    st.drop(*g, back);
    fits = st.stand(*g, events);
  }
  if (!fits && g->candidate) st.drop(*g, bearing.number);
  // A candidate that gained a leg reads the bearings of the turn before it.
  if (Group* grown = st.group(st.items.at(bearing.number).group); grown && grown->candidate) st.sweep(*grown, events);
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
