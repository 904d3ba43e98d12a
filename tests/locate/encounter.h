// Simulated encounters for the whale-fix tests and benchmark: a ship at about
// 10 knots on a straight track or through a turn, hydrophones towed 300 m
// astern along its track, a whale placed by range and relative bearing from
// the hydrophones at a reference time (at a depth, swimming at a constant
// velocity when asked), and a bearing every 30 seconds: the cone angle from
// the array's axis with a Gaussian error, held to the device's 0 and 180.
// Geometry comes from GREATCIRCLE alone, so the fit's own vector arithmetic
// is checked against an independent computation. The request asks the fit
// for a still whale at the array's depth unless a test widens it.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geo/greatcircle.h"
#include "locate/whalefix.h"

namespace encounter {

struct Point {
  double lat = 0, lon = 0;
};

struct Track {
  std::vector<Point> at;        // hydrophone position at each second from the start
  std::vector<double> axis;     // direction of the track there, degrees true
};

struct Geometry {
  double lat = 32.0, lon = -117.0;  // hydrophones at the start
  double course = 0;                 // degrees true
  double knots = 10;
  double turn_start = 1e9;           // seconds; the turn runs at one degree a second
  double turn = 0;                   // degrees, positive to starboard
  int seconds = 600;                 // bearings at 0, 30, ... up to this (excluded)
  int interval = 30;
  double whale_range = 1;            // nautical miles from the hydrophones at whale_time
  double whale_rel = 90;             // relative to the track there, degrees, positive to starboard
  int whale_time = 300;
  double sigma = 2.0;                // bearing error, degrees
  double depth_below_array_m = 0;    // the whale's depth below the hydrophones
  double swim_east = 0, swim_north = 0;  // the whale's velocity, m/s
};

struct Encounter {
  Geometry geometry;
  Track track;
  Point whale;                 // at whale_time
  Point whale_last;            // at the newest bearing
  std::vector<encounter::Point> origins;
  std::vector<int> true_line;  // 1 or 2 per bearing
  FixRequest request;
};

inline double fold180(double degrees) { return std::remainder(degrees, 360.0); }

inline Point travel(Point from, double bearing, double nm) {
  Point to;
  GREATCIRCLE(from.lat, from.lon, to.lat, to.lon, bearing, nm);
  return to;
}

inline void inverse(Point a, Point b, double& bearing, double& nm) {
  bearing = -1.0;
  GREATCIRCLE(a.lat, a.lon, b.lat, b.lon, bearing, nm);
}

inline double distance(Point a, Point b) {
  double bearing, nm;
  inverse(a, b, bearing, nm);
  return nm;
}

// The hydrophones' path, one point a second: they follow the ship's track,
// so their position and axis are the ship's, one tow lag later.
inline Track make_track(const Geometry& g) {
  Track t;
  Point p{g.lat, g.lon};
  double course = g.course;
  const double step = g.knots / 3600.0;
  for (int s = 0; s <= g.seconds; ++s) {
    t.at.push_back(p);
    t.axis.push_back(std::fmod(course + 360.0, 360.0));
    if (s >= g.turn_start && std::fabs(s - g.turn_start) < std::fabs(g.turn)) course += g.turn > 0 ? 1.0 : -1.0;
    p = travel(p, course, step);
  }
  return t;
}

inline Point whale_of(const Geometry& g, const Track& t) {
  return travel(t.at[g.whale_time], t.axis[g.whale_time] + g.whale_rel, g.whale_range);
}

// The point mirrored across the track at second s.
inline Point mirror_across(const Track& t, int s, Point p) {
  double bearing, nm;
  inverse(t.at[s], p, bearing, nm);
  return travel(t.at[s], 2 * t.axis[s] - bearing, nm);
}

// The whale at second s.
inline Point whale_at(const Geometry& g, Point at_ref, int s) {
  const double speed = std::hypot(g.swim_east, g.swim_north);
  if (speed == 0) return at_ref;
  return travel(at_ref, std::atan2(g.swim_east, g.swim_north) * 180 / M_PI, speed * (s - g.whale_time) / 1853.0);
}

inline Encounter make(const Geometry& g, std::mt19937& random) {
  Encounter e;
  e.geometry = g;
  e.track = make_track(g);
  e.whale = whale_of(g, e.track);
  std::normal_distribution<double> error(0.0, g.sigma);
  for (int s = 0; s < g.seconds; s += g.interval) {
    const Point o = e.track.at[s];
    const Point w = whale_at(g, e.whale, s);
    e.whale_last = w;
    double bearing, nm;
    inverse(o, w, bearing, nm);
    const double rel = fold180(bearing - e.track.axis[s]);
    // The device gives the cone, not the side: the horizontal angle tilted
    // by the whale's depth below the array.
    const double dz = g.depth_below_array_m / 1853.0;
    const double cone = std::acos(std::cos(rel * M_PI / 180) * nm / std::hypot(nm, dz)) * 180 / M_PI;
    const double measured = std::clamp(cone + error(random), 0.0, 180.0);
    FixBearing b;
    b.lat = o.lat;
    b.lon = o.lon;
    b.axis = e.track.axis[s];
    b.cone = measured;
    b.time = s;
    b.bear1 = e.track.axis[s] - measured;
    if (b.bear1 < 0) b.bear1 += 360;
    b.bear2 = e.track.axis[s] + measured;
    if (b.bear2 > 360) b.bear2 -= 360;
    e.request.bearings.push_back(b);
    e.origins.push_back(o);
    e.true_line.push_back(rel < 0 ? 1 : 2);
  }
  e.request.sigma = g.sigma;
  e.request.depth_min_m = e.request.depth_max_m = 0;
  e.request.swim_mps = 0;
  e.request.array_depth_m = 0;
  return e;
}

// Cramer-Rao bound of the position, trace of the inverse Fisher information
// in square nautical miles, from the origins, the ranges and the bearing
// error: each bearing informs only across its line, 1 / (range * sigma) a mile.
inline double cramer_rao_trace(const Encounter& e) {
  const double sigma = e.geometry.sigma * M_PI / 180.0;
  double f11 = 0, f12 = 0, f22 = 0;
  for (const Point& o : e.origins) {
    double bearing, range;
    inverse(o, e.whale, bearing, range);
    const double ge = std::cos(bearing * M_PI / 180) / range, gn = -std::sin(bearing * M_PI / 180) / range;
    f11 += ge * ge / (sigma * sigma);
    f12 += ge * gn / (sigma * sigma);
    f22 += gn * gn / (sigma * sigma);
  }
  return (f11 + f22) / (f11 * f22 - f12 * f12);
}

}  // namespace encounter
