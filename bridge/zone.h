// The exclusion zone: a circle of a set radius around the ship, or around a
// source towed astern of it (a seismic source, a sonar). A whale fix inside
// it must reach the bridge at once.
#pragma once

#include <cstdint>
#include <vector>

struct ZoneCentre {
  double latitude = 0;   // decimal degrees, north positive
  double longitude = 0;  // decimal degrees, east positive
};

// The centre of the zone: `astern_nm` nautical miles astern of the ship at
// (ship_latitude, ship_longitude) on `heading` (degrees true).
ZoneCentre ZONE_CENTRE(double ship_latitude, double ship_longitude, double heading, double astern_nm);

// Distance from the centre to a position, nautical miles.
double ZONE_RANGE(const ZoneCentre& centre, double latitude, double longitude);

// A position lies inside the zone when its range is at most the radius (a
// whale exactly on the edge counts as inside: the zone protects it). A radius
// of 0 is no zone: nothing is ever inside.
bool IN_ZONE(double range_nm, double radius_nm);

// A whale fix as the zone sees it: where it is and how sure (its 95 % region,
// an ellipse) and, for a fix that cannot yet tell its side (ambiguous), the
// same of its mirror solution. A region of zero axes is the point alone.
struct ZoneFix {
  int32_t number = 0;
  double lat = 0, lon = 0;  // degrees, north and east positive
  bool has_mirror = false;
  double mirror_lat = 0, mirror_lon = 0;
  double major = 0, minor = 0, orient = 0;  // semi-axes, nautical miles; major axis, degrees true
  double mirror_major = 0, mirror_minor = 0, mirror_orient = 0;
};

// A fix whose region meets the zone: the position's range from the centre
// (nautical miles; the likely one), the nearest point of its region to the
// centre (0 when the region holds the centre), whether the position itself
// lies inside, and which solution (the mirror's when only its region meets
// the zone, or when it comes nearer).
struct ZoneHit {
  int32_t number = 0;
  double range_nm = 0;
  bool mirror = false;
  double lat = 0, lon = 0;
  double nearest_nm = 0;
  bool likely_inside = false;
};

// Distance from the point (LAT, LON) to the nearest point of the ellipse of
// semi-axes MAJOR and MINOR (nautical miles, major axis ORIENT degrees true)
// round (CENTRE_LAT, CENTRE_LON): 0 inside it. Laid off on the plane at the
// ellipse's centre (a region spans a few miles at most).
double ZONE_REGION_DISTANCE(double lat, double lon, double centre_lat, double centre_lon, double major,
                            double minor, double orient);

// The fixes of FIXES whose 95 % region meets the zone of RADIUS_NM around
// CENTRE, nearest region first (then the position's range, then the fix
// number). A whale outside the zone by its likely position but not by its
// region may be inside: the alarm must ring for it too, or it misses whales
// that are inside whenever the fix lies a little too far. An ambiguous fix
// meets the zone when either solution's region does (the nearer region
// counts). Which fixes are young enough to count is the caller's choice.
std::vector<ZoneHit> ZONE_ALARMS(const std::vector<ZoneFix>& fixes, const ZoneCentre& centre, double radius_nm);
