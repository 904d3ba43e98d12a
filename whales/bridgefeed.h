// The bridge feed: every whale fix made in this run goes to the bridge's chart
// plotter as a target sentence over UDP ([bridge] udp in bronvelt.conf), once
// when it is made and again each minute while it is young enough to be drawn,
// so a plotter started late, or one that lost a datagram, catches up. A
// replay sends nothing: its fixes are old whales, not targets for the bridge.
#pragma once

#include <cstdint>

#include "core/state.h"

// Starts the feed at start-up when [bridge] udp is set (not in a replay), and
// has it send what it holds when the program ends.
void START_BRIDGE_FEED();

// Keeps the computer clock's UTC time with the fix just made (every resend is
// then the same sentence) and sends it when the feed is on: one target with
// status T, or the fix and its mirror solution with status Q while the side
// is not known. Called only for a fix already recorded.
void FEED_WHALE_FIX(const WhaleMark& mark);

// The UTC time, seconds of the day, fix `mark` was first sent with (kept
// whether the feed is on or not); -1 for a fix not made in this run (read
// back in a replay).
double FEED_UTC_OF_DAY(const WhaleMark& mark);

// Tells the bridge that the fix (and its mirror solution) the operator
// withdrew is lost; only a fix sent in this run is told.
void FEED_WITHDRAWN_FIX(const WhaleMark& mark);

// Whether fix `mark` is sent again at the packed local time NOW: it was made
// in this run (it carries its UTC time) and is no older than DEADTIME by the
// plot's ageing rule.
bool FEED_RESENDS(const WhaleMark& mark, int32_t NOW);

// Sends again, oldest first, every fix FEED_RESENDS picks. The main loop calls
// it when the clock's minute changes; it queues and returns at once.
void FEED_RESEND_FIXES(int32_t NOW);
