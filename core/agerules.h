// How old a bearing line or a whale fix is, and whether a fix is still
// young: the rules the plot, the whale fix, the zone alarm and the bridge feed
// all age things by, so that what is drawn is what counts.
#pragma once

#include <cstdint>

#include "core/state.h"

// Age in minutes of bearing line IBEAR at the packed time NOW, by the time
// elapsed since it was taken (minutes_elapsed): what the plot compares with
// OLDTIME and DEADTIME, and what decides which bearings a whale fix takes.
double BEARING_AGE(long IBEAR, int32_t NOW);

// Whether a whale fix is young at the packed time NOW: no older than DEADTIME
// by the same ageing rule as the lines. A young fix is drawn, counts for the
// zone alarm and is sent to the bridge again each minute.
bool WHALE_FIX_YOUNG(const WhaleMark& fix, int32_t NOW);
