/*
 * Each append routine adds one to its table's count so that the caller can write the new entry at
 * that index. At the limit, the parallel tables first drop their oldest entry together and the
 * count steps back one, so the increment lands on the last index again. Flags shared with the
 * reset routine hold each notice to one showing until they are cleared.
 */
#include "core/tables.h"

#include "core/state.h"
#include "platform/textio.h"

namespace {
bool told_fixes_full = false;
bool told_bearings_full = false;
bool told_whales_full = false;
}  // namespace

void MAKE_ROOM_FOR_FIX() {
  if (NFIX >= MAXFIX) {
    // Entry MAXFIX keeps its old value until overwritten.
    LATXX.drop_first(MAXFIX);
    LONGXX.drop_first(MAXFIX);
    TIMEXX.drop_first(MAXFIX);
    NFIX = MAXFIX - 1;
    if (!told_fixes_full) {
      told_fixes_full = true;
      write_line(MAIN_WINDOW, " TRACK TABLE FULL (30000 FIXES): THE OLDEST FIXES ARE DROPPED FROM THE PLOT.");
    }
  }
  NFIX = static_cast<int16_t>(NFIX + 1);
}

void MAKE_ROOM_FOR_BEARING() {
  if (NBEAR >= MAXBEAR) {
    XLATXX.drop_first();
    XLONGXX.drop_first();
    XTIMEXX.drop_first();
    XPACKXX.drop_first();
    XBEAR1.drop_first();
    XBEAR2.drop_first();
    XCONE.drop_first();
    XSECXX.drop_first();
    XNUMXX.drop_first();
    NBEAR = MAXBEAR - 1;
    if (!told_bearings_full) {
      told_bearings_full = true;
      write_line(MAIN_WINDOW,
                 " BEARING TABLE FULL (10000 LINES): THE OLDEST BEARING LINES ARE DROPPED FROM THE PLOT.");
    }
  }
  NBEAR += 1;
  LASTBEAR += 1;
  // Numbers keep rising after drops, while NBEAR stays at MAXBEAR once full.
  XNUMXX[NBEAR] = LASTBEAR;
}

void MAKE_ROOM_FOR_WHALE() {
  if (NWHALE >= MAXWHALE) {
    WHALEXX.drop_first(MAXWHALE);
    NWHALE = MAXWHALE - 1;
    if (!told_whales_full) {
      told_whales_full = true;
      write_line(MAIN_WINDOW, " WHALE FIX TABLE FULL (1000 FIXES): THE OLDEST FIXES ARE DROPPED FROM THE PLOT.");
    }
  }
  NWHALE += 1;
}

void reset_table_warnings() {
  told_fixes_full = false;
  told_bearings_full = false;
  told_whales_full = false;
}
