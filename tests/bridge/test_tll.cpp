// Target sentences for the bridge, read back by an NMEA 0183 decoder we did
// not write (Debian's python3-nmea2), and the exclusion zone's test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "bridge/tll.h"
#include "bridge/zone.h"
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
    int target;
  } cases[] = {
      {"north west", 1, 57.5512345, -6.8493, 34323.5, 1},
      {"south east", 42, -33.91, 151.25, 0, 42},
      {"near the equator and the meridian", 99, 0.00001, -0.00001, 86399.99, 99},
      {"fix 100 reuses target 1", 100, 10.5, 179.99999, 3600, 1},
      {"minute rounding carries into the degree", 5, 12.9999999, -45.9999999, 60, 5},
  };
  std::string sentences;
  for (const auto& c : cases) sentences += TLL_SENTENCE("WH", c.fix, c.lat, c.lon, c.utc);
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
    EXPECT_EQ(std::string(name), "WHALE " + std::to_string(c.fix));
    EXPECT_NE(line.find(",T,"), std::string::npos) << line;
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

}  // namespace
