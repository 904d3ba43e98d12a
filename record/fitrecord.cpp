/*
 * Turns a whale fit into a fix file record, computing range and bearing from the ship and copying
 * the rest.
 */
#include "record/fitrecord.h"

#include "geo/greatcircle.h"

FixRecord fix_record_of(const WhaleFix& fix, double SHIP_LAT, double SHIP_LON) {
  FixRecord record;
  double ship_lat = SHIP_LAT, ship_lon = SHIP_LON, fix_lat = fix.lat, fix_lon = LONG_SEEN_FROM(fix.lon, SHIP_LON);
  record.bearing = -1.0;
  GREATCIRCLE(ship_lat, ship_lon, fix_lat, fix_lon, record.bearing, record.range);
  record.lat = fix.lat;
  // Stored from the fit, not from fix_lon, since read_fix_record refuses longitudes outside -180
  // to 180.
  record.lon = fix.lon;
  record.n = fix.n;
  record.rms = fix.rms;
  record.major = fix.major;
  record.minor = fix.minor;
  record.orient = fix.orient;
  record.verdict = FIX_VERDICT_NAME(fix.verdict);
  record.mirror = fix.mirror;
  record.mirror_lat = fix.mirror_lat;
  record.mirror_lon = fix.mirror_lon;
  record.mirror_rms = fix.mirror_rms;
  // Makes fix_record_line pad to column 135 and write the depth, even with no mirror solution.
  record.has_depth = true;
  record.depth = fix.depth;
  record.depth_lo = fix.depth_lo;
  record.depth_hi = fix.depth_hi;
  record.poor = fix.poor;
  return record;
}
