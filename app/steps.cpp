// The click step and the bearing step of the main loop. A click, key or
// wheel notch is noted by the window layer's event thread (ui/mouse.cpp,
// ui/keys.cpp) and handled here on the main program's thread; a bearing is
// read from the device, drawn, recorded and handed to the grouping of
// candidate whales.
#include "app/steps.h"

#include "core/state.h"
#include "plot/newbearing.h"
#include "record/dataout.h"
#include "record/recordtexts.h"
#include "serial/bearingreader.h"
#include "ui/keys.h"
#include "ui/mouse.h"
#include "ui/readout.h"
#include "whales/candidates.h"

// At most one click, key or batch of zoom steps per pass: a left click
// first, then a right one, a key, the zoom steps. The flag is cleared (the
// steps taken) before the handler runs, so what arrives meanwhile waits for
// the next pass.
void CLICK_STEP() {
  int32_t steps = 0;
  if (LEFTFLAG.exchange(false, std::memory_order_acquire)) {
    LEFTCLICK();
  } else if (RIGHTFLAG.exchange(false, std::memory_order_acquire)) {
    RIGHTCLICK();
  } else if (KEYFLAG.exchange(false, std::memory_order_acquire)) {
    KEYPRESS();
  } else if ((steps = ZOOMSTEPS.exchange(0, std::memory_order_acquire)) != 0) {
    ZOOM_STEPS(steps);
  }
}

void BEARING_STEP(int32_t BEARPORT) {
  if (REPLAY) return;  // the bearing port is not open in replay mode

  BEAR = -999.0;
  GETBEARING(BEAR, BEARPORT);
  if (BEAR == -999.0) return;  // nothing waiting, or a text that is not a number

  PLOT_NEW_BEARING();
  RecordText OUTLINE;
  OUTLINE = BEARING_TEXT(BEAR);
  RECORD_EVENT(TRACK_AND_BACKUP, 'D', OUTLINE);
  // The bearing's time is its record's: the live candidates list their
  // bearings by it, and the replay and the offline tools know no other (the
  // drawing's moment can fall a second earlier).
  XSECXX[NBEAR] = NEWEST_RECORD_MOMENT();
  ASSOCIATE_NEW_BEARING();
}
