// Adopting a whale fix: what happens to every fix the operator makes, however
// it was made. The fix is recorded, numbered, kept for the plot, reported,
// sent to the bridge, checked against the exclusion zone and drawn, in that
// order: the record comes first so that nobody is told of a fix the fix file
// does not hold, and the alarm comes before the plot shows the whale.
#pragma once

#include <cstdint>

#include "locate/whalefix.h"

// How a fix was made: each way of making one reports it in its own words.
enum class FixMade {
  AT_CURSOR,  // the operator clicked a crossing and pressed F (or the menu item)
};

// Adopts FIX (the fit's result, not NO_FIX) made as HOW: records it in the
// fix file (unless replaying), gives it the next fix number, adds it to
// WHALEXX, reports it on the main window and standard output, sends it to the
// bridge, runs the zone check and redraws. An OTHER_SIDE verdict (the click
// was on the mirror crossing, the fix made on the side that fits) is recorded
// and sent as RESOLVED. Returns the fix's number.
int32_t ADOPT_WHALE_FIX(WhaleFix fix, FixMade HOW);
