// The F record of a whale fit, as the live fix and the locate tool fill it:
// range and bearing from the ship, the short way across the 180 degree
// meridian, and the fit's values carried over.
#include <gtest/gtest.h>

#include "locate/whalefix.h"
#include "record/fitrecord.h"

namespace {

TEST(FitRecord, RangeAndBearingFromTheShip) {
  const struct {
    const char* what;
    double ship_lat, ship_lon, fix_lat, fix_lon;
    double range_nm, bearing_deg;
  } cases[] = {
      {"one mile north", 57.0, -7.0, 57.0 + 1.0 / 60.0, -7.0, 1.0, 0.0},
      {"across the meridian, east of the ship", 0.0, 179.99, 0.0, -179.99, 1.2, 90.0},
      {"across the meridian, west of the ship", 0.0, -179.99, 0.0, 179.99, 1.2, 270.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WhaleFix fix;
    fix.verdict = FixVerdict::RESOLVED;
    fix.lat = c.fix_lat;
    fix.lon = c.fix_lon;
    const FixRecord r = fix_record_of(fix, c.ship_lat, c.ship_lon);
    EXPECT_NEAR(r.range, c.range_nm, 1e-6);
    EXPECT_NEAR(r.bearing, c.bearing_deg, 0.05);  // due north reads a few hundredths east (GREATCIRCLE)
    EXPECT_EQ(r.lon, c.fix_lon) << "the record keeps the fix's own longitude";
  }
}

TEST(FitRecord, CarriesTheFitsValues) {
  WhaleFix fix;
  fix.verdict = FixVerdict::AMBIGUOUS;
  fix.lat = 57.5;
  fix.lon = -6.9;
  fix.n = 14;
  fix.rms = 1.84;
  fix.major = 0.292;
  fix.minor = 0.071;
  fix.orient = 48;
  fix.mirror = true;
  fix.mirror_lat = 57.47;
  fix.mirror_lon = -6.86;
  fix.mirror_rms = 9.41;
  fix.depth = 420;
  fix.depth_lo = 200;
  fix.depth_hi = 700;
  fix.poor = true;
  const FixRecord r = fix_record_of(fix, 57.498, -6.91);
  EXPECT_EQ(r.code, FIX_CODE);
  EXPECT_EQ(r.verdict, "AMBIGUOUS");
  EXPECT_EQ(r.n, 14);
  EXPECT_EQ(r.rms, 1.84);
  EXPECT_EQ(r.major, 0.292);
  EXPECT_EQ(r.minor, 0.071);
  EXPECT_EQ(r.orient, 48);
  EXPECT_TRUE(r.mirror);
  EXPECT_EQ(r.mirror_lat, 57.47);
  EXPECT_EQ(r.mirror_lon, -6.86);
  EXPECT_EQ(r.mirror_rms, 9.41);
  EXPECT_TRUE(r.has_depth);
  EXPECT_EQ(r.depth, 420);
  EXPECT_EQ(r.depth_lo, 200);
  EXPECT_EQ(r.depth_hi, 700);
  EXPECT_TRUE(r.poor);
}

}  // namespace
