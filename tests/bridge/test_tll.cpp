// Target sentences for the bridge, read back by an NMEA 0183 decoder we did
// not write (Debian's python3-nmea2), and the exclusion zone's test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/tll.h"
#include "bridge/zone.h"
#include "geo/units.h"
#include "geo/greatcircle.h"

namespace {

// Decodes sentences with pynmea2 (the system's python, where Debian puts
// it): one line "target,lat,lon,name,time,status,reference" per sentence.
std::string decode_with_pynmea2(const std::string& sentences) {
  char path[] = "/tmp/tll-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  FILE* f = fdopen(fd, "w");
  std::fputs(sentences.c_str(), f);
  std::fclose(f);
  std::string command = std::string("/usr/bin/python3 -c '") +
                        "import sys, pynmea2\n"
                        "for line in open(sys.argv[1], newline=\"\"):\n"
                        "  assert line.endswith(\"\\r\\n\"), repr(line)\n"
                        "  m = pynmea2.parse(line.strip(), check=True)\n"
                        "  print(\"%d,%.7f,%.7f,%s,%s,%s,%s\" % (m.target_number, m.latitude, m.longitude, "
                        "m.target_name, m.timestamp.strftime(\"%H:%M:%S.%f\"), m.target_status, m.reference))\n"
                        "' " + path + " 2>&1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  char buffer[512];
  while (p && std::fgets(buffer, sizeof buffer, p)) out += buffer;
  if (p) pclose(p);
  std::remove(path);
  return out;
}

TEST(TargetSentence, ExactTextOfOneFix) {
  EXPECT_EQ(TLL_SENTENCE("II", 7, 57.50205666666667, -6.997941666666667, 9 * 3600 + 12 * 60 + 3),
            "$IITLL,07,5730.1234,N,00659.8765,W,WHALE 7,091203.00,T,*66\r\n");
}

TEST(TargetSentence, DecodedByAnIndependentReaderToTheSentencesResolution) {
  struct Case {
    const char* name;
    int fix;
    double lat, lon, utc;
    char status;
    bool mirror;
    int target;
    const char* target_name;
  } cases[] = {
      {"north west", 1, 57.5512345, -6.8493, 34323.5, 'T', false, 1, "WHALE 1"},
      {"south east", 42, -33.91, 151.25, 0, 'T', false, 42, "WHALE 42"},
      {"whale 49 is the last of the first round", 49, 0.00001, -0.00001, 86399.99, 'T', false, 49, "WHALE 49"},
      {"whale 50 reuses target 1", 50, 10.5, 179.99999, 3600, 'T', false, 1, "WHALE 50"},
      {"minute rounding carries into the degree", 5, 12.9999999, -45.9999999, 60, 'T', false, 5, "WHALE 5"},
      {"an ambiguous fix: the fix as a query", 3, 57.51, -6.91, 60, 'Q', false, 3, "WHALE 3"},
      {"and its mirror: target plus 50, named as the mirror", 3, 57.49, -6.92, 60, 'Q', true, 53, "WHALE 3 MIRROR"},
      {"whale 49's mirror: the last target", 49, 57.49, -6.92, 60, 'Q', true, 99, "WHALE 49 MIRROR"},
      {"whale 99's mirror: whale 50 and 99 are target 1", 99, 57.49, -6.92, 60, 'Q', true, 51, "WHALE 99 MIRROR"},
      {"a withdrawn fix: lost", 7, 57.5, -6.9, 60, 'L', false, 7, "WHALE 7"},
  };
  std::string sentences;
  for (const auto& c : cases) sentences += TLL_SENTENCE("WH", c.fix, c.lat, c.lon, c.utc, c.status, c.mirror);
  std::istringstream decoded(decode_with_pynmea2(sentences));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line;
    ASSERT_TRUE(std::getline(decoded, line)) << "the decoder gave nothing more";
    int target = 0;
    double lat = 0, lon = 0;
    char name[32] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf,%31[^,]", &target, &lat, &lon, name), 4) << line;
    EXPECT_EQ(target, c.target);
    // A ten-thousandth of a minute: 1.7e-6 degree, 0.2 metres.
    EXPECT_NEAR(lat, c.lat, 0.5e-4 / 60 + 1e-12);
    EXPECT_NEAR(lon, c.lon, 0.5e-4 / 60 + 1e-12);
    EXPECT_EQ(std::string(name), c.target_name);
    EXPECT_NE(line.find(std::string(",") + c.status + ","), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 1), ",") << "the reference field must be empty: " << line;
  }
}

TEST(Zone, InsideOutsideAndOnTheEdge) {
  const double ship_lat = 57.5, ship_lon = -7.0, heading = 90;
  auto at = [&](double bearing, double distance_nm) {
    double lat1 = ship_lat, lon1 = ship_lon, lat2 = 0, lon2 = 0;
    GREATCIRCLE(lat1, lon1, lat2, lon2, bearing, distance_nm);
    return std::pair{lat2, lon2};
  };
  const double m = 1.0 / 1853.0;  // nautical miles in a metre
  struct Case {
    const char* name;
    double radius_m, astern_m, bearing, distance_m;
    bool inside;
  } cases[] = {
      {"well inside", 500, 0, 10, 420, true},
      {"well outside", 500, 0, 10, 600, false},
      {"a metre inside the edge", 500, 0, 200, 499, true},
      {"a metre outside the edge", 500, 0, 200, 501, false},
      {"ahead of the ship, outside a zone round a source astern", 500, 200, 90, 400, false},
      {"astern of the ship, inside a zone round a source astern", 500, 200, 270, 650, true},
      {"abeam of the source", 500, 200, 225, 400, true},
      {"radius 0: no zone", 0, 0, 10, 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [lat, lon] = at(c.bearing, c.distance_m * m);
    ZoneCentre centre = ZONE_CENTRE(ship_lat, ship_lon, heading, c.astern_m * m);
    EXPECT_EQ(IN_ZONE(ZONE_RANGE(centre, lat, lon), c.radius_m * m), c.inside);
  }
  // Exactly on the edge counts as inside; the centre itself is range 0.
  EXPECT_TRUE(IN_ZONE(0.25, 0.25));
  ZoneCentre ship = ZONE_CENTRE(ship_lat, ship_lon, heading, 0);
  // (The great-circle formulas read coincident points to within a metre.)
  EXPECT_NEAR(ZONE_RANGE(ship, ship_lat, ship_lon), 0.0, 1e-3);
  // The centre of a zone round a source 200 m astern lies 200 m astern.
  ZoneCentre source = ZONE_CENTRE(ship_lat, ship_lon, heading, 200 * m);
  EXPECT_NEAR(ZONE_RANGE(ship, source.latitude, source.longitude), 200 * m, 1e-6);
  EXPECT_LT(source.longitude, ship_lon);
}

// The decision itself: fixes in, the ones inside out with their range and
// the solution that lies inside.
TEST(Zone, AlarmsForFixesAndTheirMirrorSolutions) {
  const double ship_lat = 57.5, ship_lon = -7.0, heading = 90;
  const double m = 1.0 / METRES_PER_NM;
  auto at = [&](double bearing, double distance_m) {
    double lat1 = ship_lat, lon1 = ship_lon, lat2 = 0, lon2 = 0, d = distance_m * m;
    GREATCIRCLE(lat1, lon1, lat2, lon2, bearing, d);
    return std::pair{lat2, lon2};
  };
  struct Case {
    const char* name;
    double radius_m, astern_m;
    double fix_bearing, fix_m;
    bool ambiguous;
    double mirror_bearing, mirror_m;
    bool inside, by_mirror;
    double range_m;  // from the zone's centre, of the solution inside
  } cases[] = {
      {"resolved fix inside", 500, 0, 10, 420, false, 0, 0, true, false, 420},
      {"resolved fix outside", 500, 0, 10, 600, false, 0, 0, false, false, 0},
      {"ambiguous, mirror inside, fix outside", 500, 0, 20, 900, true, 160, 300, true, true, 300},
      {"ambiguous, fix inside, mirror outside", 500, 0, 20, 300, true, 160, 900, true, false, 300},
      {"ambiguous, both inside: the nearer counts", 500, 0, 20, 450, true, 160, 250, true, true, 250},
      {"ambiguous, both outside", 500, 0, 20, 900, true, 160, 800, false, false, 0},
      {"a resolved fix's mirror does not count", 500, 0, 20, 900, false, 160, 100, false, false, 0},
      {"astern, inside a zone round a source 200 m astern", 500, 200, 270, 650, false, 0, 0, true, false, 450},
      {"ahead, outside a zone round a source 200 m astern", 500, 200, 90, 400, false, 0, 0, false, false, 0},
      {"radius 0: no zone", 0, 0, 10, 1, true, 160, 1, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneFix fix;
    fix.number = 7;
    std::tie(fix.lat, fix.lon) = at(c.fix_bearing, c.fix_m);
    fix.has_mirror = c.ambiguous;
    std::tie(fix.mirror_lat, fix.mirror_lon) = at(c.mirror_bearing, c.mirror_m);
    const ZoneCentre centre = ZONE_CENTRE(ship_lat, ship_lon, heading, c.astern_m * m);
    const std::vector<ZoneHit> hits = ZONE_ALARMS({fix}, centre, c.radius_m * m);
    ASSERT_EQ(hits.size(), c.inside ? 1u : 0u);
    if (!c.inside) continue;
    EXPECT_EQ(hits[0].number, 7);
    EXPECT_EQ(hits[0].mirror, c.by_mirror);
    EXPECT_NEAR(hits[0].range_nm / m, c.range_m, 1.0);
    EXPECT_DOUBLE_EQ(hits[0].lat, c.by_mirror ? fix.mirror_lat : fix.lat);
  }
}

// The distance from a point to a fix's 95 % region, on its axes and off
// them, against hand sums on the ellipse.
TEST(Zone, DistanceToTheRegion) {
  const double lat = 57.5, lon = -7.0;
  auto from = [&](double bearing, double nm) {
    double lat1 = lat, lon1 = lon, lat2 = 0, lon2 = 0;
    GREATCIRCLE(lat1, lon1, lat2, lon2, bearing, nm);
    return std::pair{lat2, lon2};
  };
  const struct {
    const char* name;
    double bearing, nm, major, minor, orient, want;
  } cases[] = {
      {"along the major axis", 40, 0.5, 0.3, 0.1, 40, 0.2},
      {"along it the other way", 220, 0.5, 0.3, 0.1, 40, 0.2},
      {"along the minor axis", 130, 0.5, 0.3, 0.1, 40, 0.4},
      {"inside", 60, 0.2, 0.3, 0.1, 40, 0.0},
      {"a point region", 300, 0.7, 0, 0, 0, 0.7},
      // Off the axes: the point (0.6, 0.3) in the axes of an ellipse 0.5 x
      // 0.2; the nearest boundary point, from a scan of two million steps
      // round it, is (0.4426, 0.0931), 0.26001 away.
      {"off the axes", 90 - std::atan2(0.3, 0.6) * 180 / M_PI, std::hypot(0.6, 0.3), 0.5, 0.2, 90, 0.26001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [plat, plon] = from(c.bearing, c.nm);
    EXPECT_NEAR(ZONE_REGION_DISTANCE(plat, plon, lat, lon, c.major, c.minor, c.orient), c.want, 2e-4);
  }
}

// A whale whose likely position is outside the zone but whose region meets
// it may be inside: it rings, saying so; a region that stops short does not.
TEST(Zone, RegionThatMeetsTheZone) {
  const ZoneCentre centre{57.5, -7.0};
  const double m = 1 / METRES_PER_NM;
  auto north = [&](int32_t number, double metres, double major_m, double minor_m, double orient) {
    ZoneFix f{number, 57.5 + metres * m / 60.0, -7.0, false, 0, 0};
    f.major = major_m * m, f.minor = minor_m * m, f.orient = orient;
    return f;
  };
  // Fix 610 m north, its region 230 m along the line to the centre: it
  // reaches to 380 m.
  std::vector<ZoneHit> hits = ZONE_ALARMS({north(3, 610, 230, 60, 0)}, centre, 500 * m);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FALSE(hits[0].likely_inside);
  EXPECT_NEAR(hits[0].nearest_nm / m, 380, 1);
  EXPECT_NEAR(hits[0].range_nm / m, 610, 1);
  // The same region turned across the line stops 550 m off: no alarm.
  EXPECT_TRUE(ZONE_ALARMS({north(3, 610, 230, 60, 90)}, centre, 500 * m).empty());
  // Inside by its position: the region holds the centre's side, nearest 0
  // when it holds the centre itself.
  hits = ZONE_ALARMS({north(4, 300, 400, 100, 0), north(5, 200, 50, 50, 0)}, centre, 500 * m);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].number, 4) << "the region that holds the centre comes first";
  EXPECT_DOUBLE_EQ(hits[0].nearest_nm, 0);
  EXPECT_TRUE(hits[0].likely_inside);
  EXPECT_NEAR(hits[1].nearest_nm / m, 150, 1);
  // An ambiguous fix: the mirror's region meets the zone, the fix's does not.
  ZoneFix ambiguous = north(6, 900, 100, 50, 0);
  ambiguous.has_mirror = true;
  ambiguous.mirror_lat = 57.5 - 700 * m / 60.0;
  ambiguous.mirror_lon = -7.0;
  ambiguous.mirror_major = 250 * m, ambiguous.mirror_minor = 50 * m, ambiguous.mirror_orient = 180;
  hits = ZONE_ALARMS({ambiguous}, centre, 500 * m);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0].mirror);
  EXPECT_NEAR(hits[0].nearest_nm / m, 450, 1);
}

TEST(Zone, ClosestWhaleFirst) {
  const ZoneCentre centre{57.5, -7.0};
  auto north = [](int32_t number, double metres) {
    return ZoneFix{number, 57.5 + metres / METRES_PER_NM / 60.0, -7.0, false, 0, 0};
  };
  const std::vector<ZoneHit> hits =
      ZONE_ALARMS({north(1, 480), north(2, 900), north(3, 120), north(4, 300), north(5, 300)}, centre,
                  500 / METRES_PER_NM);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].number, 3);
  EXPECT_EQ(hits[1].number, 4);  // equal ranges: the older fix first
  EXPECT_EQ(hits[2].number, 5);
  EXPECT_EQ(hits[3].number, 1);
  EXPECT_TRUE(ZONE_ALARMS({}, centre, 1.0).empty());
}

}  // namespace
