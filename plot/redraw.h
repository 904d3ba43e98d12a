// The plot window: redraw, bearing lines and the control panel.
#pragma once

#include <cstdint>

// Repaints the whole plot from the shared state and presents the frame.
void REDRAW();

// Age in minutes of bearing line IBEAR at the packed time NOW, by the time
// elapsed since it was taken (minutes_elapsed): what the plot compares with
// OLDTIME and DEADTIME, and what decides which bearings a whale fix takes.
double BEARING_AGE(long IBEAR, int32_t NOW);

// Degrees of latitude one pixel of the drawing area spans at the zoom SCALE
// (60 times that in nautical miles).
double DEGREES_PER_PIXEL();

// Draws bearing-line pair IBEAR (10 nautical miles along XBEAR1 and XBEAR2)
// in palette colour ICOLOR.
void DRAWLINES(int32_t IBEAR, int16_t ICOLOR);

// Outline arrow in the pixel rectangle (IX1, IY1)-(IX2, IY2); IDIR 1 up,
// 2 left, 3 down, 4 right.
void TRIANGLE(int32_t IX1, int32_t IY1, int32_t IX2, int32_t IY2, int32_t IDIR);
