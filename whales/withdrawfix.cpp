// Withdrawing a whale fix at the cursor. The fix leaves WHALEXX, so the plot,
// the zone alarm and the bridge's resends forget it in one place; its
// number is not given again, so the records and the bridge never confuse
// two whales.
#include "whales/withdrawfix.h"

#include <cmath>
#include <string>

#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/textio.h"
#include "record/fixfile.h"
#include "whales/bridgefeed.h"
#include "whales/whalefix.h"
#include "whales/zonealarm.h"

namespace {

double nm_between(double lat1, double lon1, double lat2, double lon2) {
  double bearing = -1.0, distance = 0.0;
  GREATCIRCLE(lat1, lon1, lat2, lon2, bearing, distance);
  return distance;
}

// The newest fix at the cursor, or 0.
long fix_at_cursor() {
  const double reach = FIX_CAPTURE_NM();
  for (long i = NWHALE; i >= 1; --i) {
    const WhaleMark& w = WHALEXX[i];
    if (nm_between(CURSLAT, CURSLONG, w.lat, w.lon) <= reach) return i;
    if (w.ambiguous && nm_between(CURSLAT, CURSLONG, w.mirror_lat, w.mirror_lon) <= reach) return i;
  }
  return 0;
}

}  // namespace

void WITHDRAW_WHALE_FIX(long I) {
  const WhaleMark mark = WHALEXX[I];

  // Recorded first, as a fix is: a record that cannot be written stops the
  // program before anyone is told.
  FixRecord record;
  record.code = WITHDRAWN_CODE;
  record.number = mark.number;
  RECORD_WHALE_FIX(record);

  FEED_WITHDRAWN_FIX(mark);
  write_line(MAIN_WINDOW, " WHALE FIX " + std::to_string(mark.number) + " WITHDRAWN");
  for (long k = I; k < NWHALE; ++k) WHALEXX[k] = WHALEXX[k + 1];
  WHALEXX[NWHALE] = WhaleMark{};
  NWHALE -= 1;
  ZONE_CHECK();  // the banner's list without it
}

void WITHDRAW_FIX_AT_CURSOR() {
  const long i = CURSSET ? fix_at_cursor() : 0;
  if (i == 0) {
    write_line(MAIN_WINDOW, " WITHDRAW FIX: NO FIX NEAR THE CURSOR: LEFT-CLICK ON THE FIX FIRST");
    return;
  }
  WITHDRAW_WHALE_FIX(i);
}
