// Geometry of the export near the 180 degree meridian. A GIS draws a line
// from longitude 179.99 to -179.99 the long way round the globe, so every
// longitude written lies in -180..180 and a line that crosses the meridian
// is cut there into parts, one each side (as GeoJSON's standard asks).
#pragma once

#include <vector>

struct LonLat {
  double lon, lat;  // degrees, east and north positive
};

// The longitude in -180..180 (180 itself stays 180).
double wrap_longitude(double lon);

// A line through `points` in order, each step shorter than half the globe
// (longitudes may run past 180, as a bearing line's end can): its parts
// between crossings of the 180 meridian, each with longitudes in -180..180
// and ending or beginning on the meridian itself. Parts of fewer than two
// points are left out.
std::vector<std::vector<LonLat>> split_at_meridian(const std::vector<LonLat>& points);

// The same points with each longitude within 180 degrees of the one before
// it, the first taken as it is: a ring or line round a point near the
// meridian made continuous before it is cut.
std::vector<LonLat> continuous(const std::vector<LonLat>& points);

// A convex ring (a whale fix's error ellipse) near the 180 meridian: the
// ring itself with longitudes in -180..180 when it lies on one side, else its
// two pieces either side, each closed. Convex, so cutting it by the meridian
// leaves one piece a side.
std::vector<std::vector<LonLat>> split_ring_at_meridian(const std::vector<LonLat>& ring);
