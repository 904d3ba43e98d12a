// The plot window: redraw, bearing lines and the control panel.
#pragma once

#include <cstdint>

// Repaints the whole plot from the shared state and presents the frame.
void REDRAW();

// Draws bearing-line pair IBEAR (10 nautical miles along XBEAR1 and XBEAR2)
// in palette colour ICOLOR.
void DRAWLINES(int32_t IBEAR, int16_t ICOLOR);

// Outline arrow in the pixel rectangle (IX1, IY1)-(IX2, IY2); IDIR 1 up,
// 2 left, 3 down, 4 right.
void TRIANGLE(int32_t IX1, int32_t IY1, int32_t IX2, int32_t IY2, int32_t IDIR);
