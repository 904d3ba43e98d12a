#include "bridge/zone.h"

#include <algorithm>

#include "geo/greatcircle.h"

ZoneCentre ZONE_CENTRE(double ship_latitude, double ship_longitude, double heading, double astern_nm) {
  ZoneCentre centre{ship_latitude, ship_longitude};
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

std::vector<ZoneHit> ZONE_ALARMS(const std::vector<ZoneFix>& fixes, const ZoneCentre& centre, double radius_nm) {
  std::vector<ZoneHit> hits;
  if (radius_nm <= 0) return hits;
  for (const ZoneFix& f : fixes) {
    const double range = ZONE_RANGE(centre, f.lat, f.lon);
    ZoneHit hit{f.number, range, false, f.lat, f.lon};
    bool inside = IN_ZONE(range, radius_nm);
    if (f.has_mirror) {
      const double mirror_range = ZONE_RANGE(centre, f.mirror_lat, f.mirror_lon);
      if (IN_ZONE(mirror_range, radius_nm) && (!inside || mirror_range < range)) {
        hit = ZoneHit{f.number, mirror_range, true, f.mirror_lat, f.mirror_lon};
        inside = true;
      }
    }
    if (inside) hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const ZoneHit& a, const ZoneHit& b) {
    return a.range_nm != b.range_nm ? a.range_nm < b.range_nm : a.number < b.number;
  });
  return hits;
}
