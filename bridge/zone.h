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

// Metres in a nautical mile of the plot's sphere (a minute of arc of the
// great-circle routine's earth), for the settings given in metres.
constexpr double ZONE_METRES_PER_NM = 1853.0;

// A whale fix as the zone sees it: where it is and, for a fix that cannot
// yet tell its side (ambiguous), where its mirror solution is.
struct ZoneFix {
  int32_t number = 0;
  double lat = 0, lon = 0;  // degrees, north and east positive
  bool has_mirror = false;
  double mirror_lat = 0, mirror_lon = 0;
};

// A fix found inside the zone: its range from the centre (nautical miles)
// and the position that lies inside (the mirror solution when only it does).
struct ZoneHit {
  int32_t number = 0;
  double range_nm = 0;
  bool mirror = false;
  double lat = 0, lon = 0;
};

// The fixes of FIXES inside the zone of RADIUS_NM around CENTRE, closest
// first (equal ranges by fix number). An ambiguous fix is inside when either
// of its solutions is, at the range of the nearer one inside. Which fixes
// are young enough to count is the caller's choice.
std::vector<ZoneHit> ZONE_ALARMS(const std::vector<ZoneFix>& fixes, const ZoneCentre& centre, double radius_nm);
