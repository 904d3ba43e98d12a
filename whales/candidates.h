// Candidate whales in the live program. Every bearing is handed, as it
// arrives, to the grouping (associate/): what it proposes or grows is
// recorded in the fix file (P), kept for the plot (CANDXX) and checked
// against the exclusion zone; what it absorbs or forgets is recorded (M, O)
// and taken off the plot. The operator steps through the candidates (N),
// confirms one (Y: an ordinary whale fix from its bearings, adopted as a fix
// at the cursor is) or rejects it (X). A replay shows the recorded
// candidates instead (record/replay.cpp): it groups nothing.
#pragma once

#include <cstdint>

#include "core/state.h"

// The keys of the Whale menu's candidate items.
constexpr int32_t NEXT_CANDIDATE_KEY = 'N', CONFIRM_CANDIDATE_KEY = 'Y', REJECT_CANDIDATE_KEY = 'X';

// Hands the newest bearing line (NBEAR) to the grouping, placed where the
// towed array was when it was taken, and records and keeps what changed.
// Nothing in a replay.
void ASSOCIATE_NEW_BEARING();

// The main loop's step: once a clock second, the grouping lets go of the
// candidates whose bearings have all left its window (recorded, taken off
// the plot, redrawn).
void CANDIDATE_STEP();

// The candidate after the one chosen last, the newest grown first and round
// again: it becomes the chosen one (CANDSEL). None when there is none.
const CandidateMark* NEXT_CANDIDATE();

// Confirms the chosen candidate: its bearings leave the grouping and make an
// ordinary whale fix (ADOPT_WHALE_FIX). Recorded (C, after the fix's F). Told
// on the main window when no candidate is chosen.
void CONFIRM_CANDIDATE();

// Rejects the chosen candidate: it leaves the plot, and its bearings form no
// candidate again. Recorded (R).
void REJECT_CANDIDATE();

// A new grouping with the settings of now (start-up, a test).
void RESET_CANDIDATES();
