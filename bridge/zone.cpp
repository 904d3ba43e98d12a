#include "bridge/zone.h"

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
