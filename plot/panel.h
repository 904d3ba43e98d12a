// The control panel down the plot's left edge and the two status lines across
// its top, drawn by REDRAW right after it clears the window.
#pragma once

// Draws the zoom buttons, the ten action boxes with their labels and the two
// status lines in pixel coordinates, forming LATTEXT, LONGTEXT, HDGTEXT,
// SPDTEXT and DEADTEXT from the current values. Leaves colour 5 selected.
void DRAW_PANEL();
