// A whale fix at the cursor: the operator left-clicks where bearing lines
// cross, then asks for a fix (key F, or "Fix whale at cursor" in the Whale
// menu); the fix is reported, drawn and recorded.
#pragma once

#include "locate/towed.h"
#include "locate/whalefix.h"

// Fits the whale's position from the bearings young enough to be drawn whose
// lines pass near the cursor's point (CURSLAT, CURSLONG), each from where the
// hydrophones were when it was taken, and adopts the fix (ADOPT_WHALE_FIX:
// recorded, kept, reported, sent, zone-checked, drawn). NO FIX is reported
// with its reason in one line and changes nothing else.
void FIX_WHALE_AT_CURSOR();

// The ship's track as the towed array's model sees it in a live run: every
// GPS position as it arrives, at its packed local time (ITNOW).
extern TowedTrack SHIPTRACK;

// Appends the ship's latest position (CURLAT, CURLONG at ITNOW) to SHIPTRACK;
// nothing in a replay or before the first position.
void TRACK_SHIP_POSITION();

// How near the cursor a bearing line must pass to take part: the configured
// capture distance (nautical miles), or less when zoomed in, so that only the
// lines the operator sees near the pointer count.
double FIX_CAPTURE_NM();

// Bearing line IBEAR of a live run as every fit takes it: placed on SHIPTRACK
// where the towed array was when it was taken, and marked stale when the
// ship's position then was stale. False in a replay, and when the track
// cannot place it yet.
bool PLACE_LIVE_BEARING(long IBEAR, FixBearing& BEARING);
