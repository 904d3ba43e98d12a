// Taking back a whale fix: a fix made by mistake (F pressed twice at one
// crossing, a click on the wrong lines) is withdrawn by the operator with
// a key or the Whale menu (ui/keys.h), the cursor on it.
#pragma once

// Withdraws fix WHALEXX[I] (1..NWHALE): recorded in the fix file (code W)
// first, then the bridge told the target is lost, one line in the message
// area, and the fix taken off the plot, the zone alarm's list and the
// bridge's resends. The caller redraws.
void WITHDRAW_WHALE_FIX(long I);

// Withdraws the newest fix on the plot whose cross, or mirror diamond, lies
// within the fix's capture distance (FIX_CAPTURE_NM) of the cursor, as
// WITHDRAW_WHALE_FIX. No fix there: one line says so and nothing changes.
void WITHDRAW_FIX_AT_CURSOR();
