// The fix file's record of a whale fit: what the live program records when
// the operator makes a fix and what the offline locate tool writes for each
// point it is asked about, filled in one place so both hold the same values.
#pragma once

#include "locate/whalefix.h"
#include "record/fixfile.h"

// The F record of FIX (not NO_FIX) as seen from the ship at (SHIP_LAT,
// SHIP_LON), degrees: the fix, its range (nautical miles) and bearing
// (degrees true) from the ship, its region, verdict, mirror solution and
// depth. Number, time and the ship's position are the caller's to stamp.
FixRecord fix_record_of(const WhaleFix& fix, double SHIP_LAT, double SHIP_LON);
