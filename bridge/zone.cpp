/*
 * Finds the whale fixes whose regions reach into a circle around the ship or a point astern of it.
 * ZONE_CENTRE places the circle, and ZONE_ALARMS measures each fix's position and ellipse against
 * it, keeps the nearer solution and sorts the hits. Distances rest on GREATCIRCLE, which is given
 * a bearing of -1 where bearing and distance are to be read back from its arguments.
 */
#include "bridge/zone.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "geo/greatcircle.h"

ZoneCentre ZONE_CENTRE(double ship_latitude, double ship_longitude, double heading, double astern_nm) {
  ZoneCentre centre{ship_latitude, ship_longitude};
  // Zero or negative leaves the zone centred on the ship itself.
  if (astern_nm <= 0) return centre;
  double bearing = heading, distance = -astern_nm;  // negative: along the reversed heading
  GREATCIRCLE(ship_latitude, ship_longitude, centre.latitude, centre.longitude, bearing, distance);
  return centre;
}

double ZONE_RANGE(const ZoneCentre& centre, double latitude, double longitude) {
  double lat1 = centre.latitude, long1 = centre.longitude, bearing = -1.0, distance = 0;
  GREATCIRCLE(lat1, long1, latitude, longitude, bearing, distance);
  return distance;
}

bool IN_ZONE(double range_nm, double radius_nm) { return radius_nm > 0 && range_nm <= radius_nm; }

double ZONE_REGION_DISTANCE(double lat, double lon, double centre_lat, double centre_lon, double major,
                            double minor, double orient) {
  double lat1 = centre_lat, lon1 = centre_lon, lat2 = lat, lon2 = lon, bearing = -1.0, distance = 0;
  GREATCIRCLE(lat1, lon1, lat2, lon2, bearing, distance);
  // Without a major axis the region is a point. The negated test also sends a NaN axis this way.
  if (!(major > 0)) return distance;
  // The point in the ellipse's axes.
  const double b = (bearing - orient) * std::numbers::pi / 180;
  // u runs along the major axis and v across it: with orient 30, a point 2 miles off on bearing
  // 120 has u = 0, v = 2.
  const double u = distance * std::cos(b), v = distance * std::sin(b);
  const double a_ = major, b_ = std::max(minor, 0.0);
  // A zero minor axis would divide by zero here; such a flat region goes on to the search below.
  if (b_ > 0 && (u / a_) * (u / a_) + (v / b_) * (v / b_) <= 1) return 0;
  // The nearest point of the boundary: a scan round it, then a golden-section
  // search in the best step (the distance has one minimum there).
  auto gap = [&](double t) { return std::hypot(a_ * std::cos(t) - u, b_ * std::sin(t) - v); };
  constexpr int STEPS = 720;
  const double step = 2 * std::numbers::pi / STEPS;
  int best = 0;
  for (int k = 1; k < STEPS; ++k)
    if (gap(k * step) < gap(best * step)) best = k;
  // With best at 0, lo is negative, which does no harm as sine and cosine are periodic.
  double lo = (best - 1) * step, hi = (best + 1) * step;
  const double g = (std::sqrt(5.0) - 1) / 2;
  // Each round keeps about 0.618 of the bracket, so 40 rounds shrink its one degree to a few
  // billionths.
  for (int i = 0; i < 40; ++i) {
    const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    (gap(m1) < gap(m2) ? hi : lo) = gap(m1) < gap(m2) ? m2 : m1;
  }
  return gap((lo + hi) / 2);
}

std::vector<ZoneHit> ZONE_ALARMS(const std::vector<ZoneFix>& fixes, const ZoneCentre& centre, double radius_nm) {
  std::vector<ZoneHit> hits;
  if (radius_nm <= 0) return hits;
  for (const ZoneFix& f : fixes) {
    std::optional<ZoneHit> hit;
    // The main solution goes first and is replaced only by a strictly better one, so a full tie
    // stays with it.
    for (bool mirror : {false, true}) {
      if (mirror && !f.has_mirror) continue;
      ZoneHit h;
      h.number = f.number;
      h.mirror = mirror;
      h.lat = mirror ? f.mirror_lat : f.lat;
      h.lon = mirror ? f.mirror_lon : f.lon;
      h.range_nm = ZONE_RANGE(centre, h.lat, h.lon);
      h.likely_inside = IN_ZONE(h.range_nm, radius_nm);
      // The ellipse lies round the fix and the zone's centre is the point measured. Taking the
      // minimum keeps nearest_nm from exceeding range_nm, so a position inside the zone always
      // counts.
      h.nearest_nm = std::min(h.range_nm, mirror ? ZONE_REGION_DISTANCE(centre.latitude, centre.longitude, h.lat, h.lon,
                                                                         f.mirror_major, f.mirror_minor, f.mirror_orient)
                                                  : ZONE_REGION_DISTANCE(centre.latitude, centre.longitude, h.lat, h.lon,
                                                                         f.major, f.minor, f.orient));
      // With radius 0.5, a fix 0.8 off whose region reaches 0.4 towards the centre is kept, with
      // likely_inside false.
      if (!IN_ZONE(h.nearest_nm, radius_nm)) continue;
      if (!hit || h.nearest_nm < hit->nearest_nm ||
          (h.nearest_nm == hit->nearest_nm && h.range_nm < hit->range_nm))
        hit = h;
    }
    if (hit) hits.push_back(*hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const ZoneHit& a, const ZoneHit& b) {
    // Regions that hold the centre all have 0 here, so the position's range decides between them.
    if (a.nearest_nm != b.nearest_nm) return a.nearest_nm < b.nearest_nm;
    return a.range_nm != b.range_nm ? a.range_nm < b.range_nm : a.number < b.number;
  });
  return hits;
}
