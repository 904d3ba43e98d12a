// The plot window: redraw, bearing lines and the control panel.
#pragma once

#include <cstdint>
#include <string>

#include "core/state.h"

// Repaints the whole plot from the shared state and presents the frame.
void REDRAW();

// A longitude as the plot draws it: taken from the ship, within 180 degrees
// of CURLONG either way, so that across the 180 degree meridian a point
// just east of it lies just right of a ship just west of it (179.98 E and
// 179.97 W give 180.03). Every longitude drawn goes through it.
double PLOT_LONG(double LON);

// A longitude of the plot (a click, the world coordinate of a pixel) as a
// position: brought back into -180 to 180 degrees.
double TRUE_LONG(double X);

// Degrees of latitude one pixel of the drawing area spans at the zoom SCALE
// (60 times that in nautical miles).
double DEGREES_PER_PIXEL();

// Draws bearing-line pair IBEAR (10 nautical miles along XBEAR1 and XBEAR2)
// in palette colour ICOLOR.
void DRAWLINES(int32_t IBEAR, int16_t ICOLOR);

// The exclusion-zone alarm's banner, drawn while the alarm is up: a red band
// across the plot under the status lines, between the zoom buttons and the
// first action box, from the panel's column to the right edge.
constexpr int32_t ZONE_BANNER_LEFT = 20, ZONE_BANNER_TOP = 38, ZONE_BANNER_BOTTOM = 58;

// Whether a click at pixel (X, Y) falls on the banner as it is shown now.
bool IN_ZONE_BANNER(int32_t X, int32_t Y);

// What the alarm says of one whale: "WHALE 3 INSIDE 500 M ZONE: RANGE 420 M"
// when its likely position is inside, "WHALE 3 MAY BE INSIDE 500 M ZONE:
// NEAREST 380 M, LIKELY 610 M" when only its 95 % region meets the zone; a
// candidate whale is named "CANDIDATE 4".
std::string ZONE_HIT_TEXT(int32_t NUMBER, bool CANDIDATE, bool INSIDE, double RANGE_M, double NEAREST_M);

// The banner's one line, at most COLUMNS characters: the closest whale inside
// the zone in full, then the others while they fit; when none is inside any
// more, the whale that raised the alarm and when.
std::string ZONE_BANNER_TEXT(int COLUMNS);

// Outline arrow in the pixel rectangle (IX1, IY1)-(IX2, IY2); IDIR 1 up,
// 2 left, 3 down, 4 right.
void TRIANGLE(int32_t IX1, int32_t IY1, int32_t IX2, int32_t IY2, int32_t IDIR);
