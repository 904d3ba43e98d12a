// A whale fix at the cursor: the operator left-clicks where bearing lines
// cross, then asks for a fix (key F, or "Fix whale at cursor" in the Whale
// menu); the fix is reported, drawn and recorded.
#pragma once

// Fits the whale's position from the bearings young enough to be drawn whose
// lines pass near the cursor's point (CURSLAT, CURSLONG), each from where the
// hydrophones were when it was taken. Reports one line on the main window
// (and standard output); a fix is added to WHALEXX, recorded in the fix file
// (unless replaying) and drawn by the REDRAW that ends the call. NO FIX is
// reported with its reason and changes nothing else.
void FIX_WHALE_AT_CURSOR();

// Where the towed hydrophones were T seconds after the first fix (the
// TIMEXX scale): the ship's track interpolated at T, then followed back along
// the track for TOWDIST nautical miles. The track is the stored fixes and
// the latest position (ITNOW). Before the track's start: its first point.
void HYDROPHONES_AT(double T, double& LAT, double& LON);

// How near the cursor a bearing line must pass to take part: the configured
// capture distance (nautical miles), or less when zoomed in, so that only the
// lines the operator sees near the pointer count.
double FIX_CAPTURE_NM();
