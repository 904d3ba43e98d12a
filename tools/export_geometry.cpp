#include "tools/export_geometry.h"

#include <algorithm>
#include <cmath>

double wrap_longitude(double lon) {
  if (lon >= -180.0 && lon <= 180.0) return lon;
  double w = std::fmod(lon + 180.0, 360.0);
  if (w < 0) w += 360.0;
  return w - 180.0;
}

std::vector<LonLat> continuous(const std::vector<LonLat>& points) {
  std::vector<LonLat> out;
  for (LonLat p : points) {
    if (!out.empty()) {
      while (p.lon - out.back().lon > 180.0) p.lon -= 360.0;
      while (p.lon - out.back().lon < -180.0) p.lon += 360.0;
    }
    out.push_back(p);
  }
  return out;
}

namespace {

// Which copy of the globe a continuous longitude lies on: 0 for -180..180
// (180 itself counts with the copy to the west of it, so that a line ending
// on the meridian from the west stays in one part).
long copy_of(double lon) { return static_cast<long>(std::ceil((lon - 180.0) / 360.0)); }

}  // namespace

std::vector<std::vector<LonLat>> split_at_meridian(const std::vector<LonLat>& points) {
  std::vector<std::vector<LonLat>> parts;
  const std::vector<LonLat> line = continuous(points);
  if (line.empty()) return parts;
  std::vector<LonLat> part;
  long copy = copy_of(line.front().lon);
  auto flush = [&] {
    if (part.size() >= 2) parts.push_back(part);
    part.clear();
  };
  part.push_back({line.front().lon - 360.0 * copy, line.front().lat});
  for (std::size_t i = 1; i < line.size(); ++i) {
    const LonLat a = line[i - 1], b = line[i];
    const long next = copy_of(b.lon);
    if (next != copy) {
      // The meridian between them, at 360 * k + 180 on the continuous scale.
      const double meridian = 360.0 * std::max(copy, next) - 180.0;
      const double t = (meridian - a.lon) / (b.lon - a.lon);
      const double lat = a.lat + t * (b.lat - a.lat);
      part.push_back({meridian - 360.0 * copy, lat});
      flush();
      copy = next;
      part.push_back({meridian - 360.0 * copy, lat});
    }
    part.push_back({b.lon - 360.0 * copy, b.lat});
  }
  flush();
  // A point on the meridian itself repeats the crossing: drop the double.
  for (auto& p : parts) {
    std::vector<LonLat> unique;
    for (const LonLat& q : p)
      if (unique.empty() || unique.back().lon != q.lon || unique.back().lat != q.lat) unique.push_back(q);
    p = unique;
  }
  std::vector<std::vector<LonLat>> kept;
  for (auto& p : parts)
    if (p.size() >= 2) kept.push_back(p);
  return kept;
}

namespace {

// The part of a convex ring on one side of the line lon = meridian (west or
// east of it): the ring cut by a half-plane, with the crossing points added.
std::vector<LonLat> clip(const std::vector<LonLat>& ring, double meridian, bool west) {
  std::vector<LonLat> out;
  auto inside = [&](const LonLat& p) { return west ? p.lon <= meridian : p.lon >= meridian; };
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const LonLat a = ring[i], b = ring[(i + 1) % ring.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      const double t = (meridian - a.lon) / (b.lon - a.lon);
      out.push_back({meridian, a.lat + t * (b.lat - a.lat)});
    }
  }
  return out;
}

}  // namespace

std::vector<std::vector<LonLat>> split_ring_at_meridian(const std::vector<LonLat>& ring) {
  std::vector<LonLat> open = continuous(ring);
  if (open.size() > 1 && open.front().lon == open.back().lon && open.front().lat == open.back().lat) open.pop_back();
  std::vector<std::vector<LonLat>> pieces;
  if (open.size() < 3) return pieces;
  double low = open.front().lon, high = low;
  for (const LonLat& p : open) low = std::min(low, p.lon), high = std::max(high, p.lon);
  // Brought round so that its west end lies in -180..180.
  const double shift = wrap_longitude(low) - low;
  for (LonLat& p : open) p.lon += shift;
  high += shift;
  std::vector<std::vector<LonLat>> sides;
  if (high <= 180.0) {
    sides.push_back(open);
  } else {
    sides.push_back(clip(open, 180.0, true));
    std::vector<LonLat> east = clip(open, 180.0, false);
    for (LonLat& p : east) p.lon -= 360.0;
    sides.push_back(east);
  }
  for (auto& side : sides) {
    if (side.size() < 3) continue;
    side.push_back(side.front());
    pieces.push_back(side);
  }
  return pieces;
}
