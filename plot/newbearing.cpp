// New bearings: PLOT_NEW_BEARING turns a bearing relative to the ship's
// heading into a pair of candidate true bearings drawn from where the towed
// hydrophones were.
#include "plot/newbearing.h"

#include "core/packedclock.h"
#include "core/state.h"
#include "core/tables.h"
#include "plot/redraw.h"

void PLOT_NEW_BEARING() {
  MAKE_ROOM_FOR_BEARING();

  // A speed from a ship at rest or from a bad pair of fixes would put the
  // hydrophones absurdly far astern; 10 knots stands in until the next
  // course computation, and the status line shows it.
  if (SPEED < 1.0 || SPEED > 13.0) SPEED = 10.0;

  // Seconds the ship needs to cover the tow distance.
  double lag = TOWDIST / SPEED * 3600.0;

  // The hydrophones are at the newest stored fix lying more than the lag
  // behind the newest one (fix 1 when none does: a short track, or no speed).
  long i = NFIX - 1;
  while (i >= 1 && !(TIMEXX[NFIX] - TIMEXX[i] > lag)) --i;
  if (i < 1) i = 1;

  XLATXX[NBEAR] = LATXX[i];
  XLONGXX[NBEAR] = LONGXX[i];
  XTIMEXX[NBEAR] = 60.0 * IHR + IMIN;
  XPACKXX[NBEAR] = packed_clock_now();  // the line ages from this moment
  XSECXX[NBEAR] = XPACKXX[NBEAR];       // the fit places it on the towed track at this moment
  XCONE[NBEAR] = BEAR;

  // A towed pair cannot tell port from starboard: one line each side.
  XBEAR1[NBEAR] = HEADING - BEAR;
  if (XBEAR1[NBEAR] < 0.0) XBEAR1[NBEAR] += 360.0;
  XBEAR2[NBEAR] = HEADING + BEAR;
  if (XBEAR2[NBEAR] > 360.0) XBEAR2[NBEAR] -= 360.0;

  REDRAW();
}
