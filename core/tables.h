// Appending to the full tables. The track and the bearing lines keep going
// when their tables fill: the oldest entry is dropped so that the newest can
// be stored, and the operator is told once per run.
#pragma once

// Adds 1 to NFIX, first dropping fix 1 when all MAXFIX entries are used.
// Entry NFIX is then free for the new fix.
void MAKE_ROOM_FOR_FIX();

// Adds 1 to NBEAR, first dropping bearing line 1 when all MAXBEAR are used (in
// constant time: the bearing tables are rings), and gives the new entry the
// run's next bearing number (XNUMXX[NBEAR] = LASTBEAR).
void MAKE_ROOM_FOR_BEARING();

// Adds 1 to NWHALE, first dropping whale fix 1 when all MAXWHALE are used.
void MAKE_ROOM_FOR_WHALE();

// Forgets that the operator was told (a new run, or a test).
void reset_table_warnings();
