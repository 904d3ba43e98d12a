// Adopting a whale fix: what happens to every fix the operator makes, however
// it was made. The fix is recorded, numbered, kept for the plot, reported,
// sent to the bridge, checked against the exclusion zone and drawn, in that
// order: the record comes first so that nobody is told of a fix the fix file
// does not hold, and the alarm comes before the plot shows the whale.
#pragma once

#include <cstdint>

#include "core/state.h"
#include "locate/whalefix.h"

// How a fix was made: each way of making one reports it in its own words.
enum class FixMade {
  AT_CURSOR,  // the operator clicked a crossing and pressed F (or the menu item)
  CONFIRMED,  // the operator confirmed a candidate whale (Y): the fit of its bearings
};

// Adopts FIX (the fit's result, not NO_FIX) made as HOW: records it in the
// fix file (unless replaying), gives it the next fix number (or, in a live
// run, when it lies inside the 95 % region of a young fix, that fix's number:
// the same whale fixed again, which takes the new place on the plot and on
// the bridge's plotter), adds it to WHALEXX, reports it on the main window and
// standard output, sends it to the bridge, runs the zone check and redraws.
// An OTHER_SIDE verdict (the click was on the mirror crossing, the fix made on
// the side that fits) is recorded and sent as RESOLVED. Returns the fix's
// number.
int32_t ADOPT_WHALE_FIX(WhaleFix fix, FixMade HOW);

// The fix as the plot draws it, numbered NUMBER, made at the packed local
// time NOW (0 in a replay). A candidate whale is drawn from its fit the same way.
WhaleMark WHALE_MARK_OF(const WhaleFix& FIX, int32_t NUMBER, int32_t NOW);
