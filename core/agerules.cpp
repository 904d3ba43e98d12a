/*
 * Ages a stored packed time against NOW; exactly DEADTIME minutes still counts as young.
 */
#include "core/agerules.h"

#include "core/packedclock.h"

double BEARING_AGE(long IBEAR, int32_t NOW) { return minutes_elapsed(XPACKXX[IBEAR], NOW); }

bool WHALE_FIX_YOUNG(const WhaleMark& fix, int32_t NOW) { return minutes_elapsed(fix.pack, NOW) <= DEADTIME; }
