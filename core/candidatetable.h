// The table of candidate whales on the plot (CANDXX[1..NCAND]): the live
// grouping and the replay of a fix file keep it through these two, so that
// the candidate grown last is always drawn last, on top of the others.
#pragma once

#include <cstdint>

#include "core/state.h"

// Puts CANDIDATE at the end of the table, replacing the entry of the same
// number. When all MAXCAND are used, the one that has gone longest without
// growing (entry 1) makes room.
void KEEP_CANDIDATE(const CandidateMark& CANDIDATE);

// Takes candidate NUMBER off the plot; nothing when it is not there.
void DROP_CANDIDATE(int32_t NUMBER);

// The entry of candidate NUMBER in CANDXX, 0 when it is not there.
long FIND_CANDIDATE(int32_t NUMBER);
