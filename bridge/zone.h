// The exclusion zone: a circle of a set radius around the ship, or around a
// source towed astern of it (a seismic source, a sonar). A whale fix inside
// it must reach the bridge at once.
#pragma once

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
