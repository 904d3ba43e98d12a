// Great-circle navigation on a spherical earth measured in nautical miles (one
// nautical mile is one minute of arc, 21600 to the full circle).
#pragma once

// Degree trigonometry, exact at the quadrant points: COS_DEG is exactly 0 at
// odd multiples of 90 and exactly +-1 at multiples of 180; SIN_DEG exactly 0 at
// multiples of 180. ACOS_DEG returns degrees in [0, 180].
double COS_DEG(double degrees);
double SIN_DEG(double degrees);
double ACOS_DEG(double y);

// Longitude LON (degrees) as it lies from longitude FROM: within 180 degrees of
// FROM either way (179.98 E seen from 179.97 W is 180.03), so that GREATCIRCLE,
// which takes longitudes as plain numbers, goes the short way across the 180
// degree meridian. A longitude already within 180 degrees is returned as it is.
double LONG_SEEN_FROM(double LON, double FROM);

// LAT1, LONG1: start, decimal degrees, north and east positive.
// BEARING exactly -1.0: inverse problem. LAT2, LONG2 in; BEARING out (degrees
//   true from position 1 to position 2, 0 to 360), DISTANCE out (nautical miles).
// Any other BEARING: direct problem. BEARING (degrees true) and DISTANCE
//   (nautical miles, negative travels the reversed bearing) in; LAT2, LONG2 out;
//   BEARING written back after its one-step normalisation.
void GREATCIRCLE(double& LAT1, double& LONG1, double& LAT2, double& LONG2, double& BEARING, double& DISTANCE);
