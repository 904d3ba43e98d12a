// Cursor readout of a clicked point, and the right click that marks it.
#pragma once

// Shows the position of the clicked point (CLICKX, CLICKY) and its bearing and
// distance from the ship in the status texts; `distance_decimals` is 2 for a
// left click and 1 for a right click. Returns the distance shown (nm). The
// point is kept as the cursor's (CURSLAT, CURSLONG) for a whale fix.
double CURSOR_READOUT(int distance_decimals);

// The readout of a position chosen by other means than a click (a candidate
// whale stepped to with N): kept as the cursor's point, as a left click's is.
void CURSOR_READOUT_AT(double LAT, double LON);

// A right click: the readout, a red mark on the plot and an "S" record.
void RIGHTCLICK();
