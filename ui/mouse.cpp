// Mouse handling and the control panel.
//
// The window layer calls MOUSELEFTCK and MOUSERIGHTCK on its own event
// thread; they only note where the click was and raise a flag. The main
// loop's click step (app/steps.cpp) picks the click up and runs LEFTCLICK or
// RIGHTCLICK on the main program's thread. A left click in the 20-pixel
// column at the left edge presses a panel button (ui/panel.cpp); one on the
// zone alarm's banner acknowledges the alarm; anywhere else it reads out the
// clicked point. Every left click ends with a full
// redraw, so the panel shows the new state.
#include "ui/mouse.h"

#include <atomic>
#include <string>

#include "core/state.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "plot/redraw.h"
#include "ui/click.h"
#include "ui/panel.h"
#include "ui/readout.h"
#include "whales/zonealarm.h"

namespace {

// Stores the position first and then publishes the flag (release), so that
// the main loop, reading the flag with acquire, never sees a raised flag
// with the position of an earlier click.
void note_click(std::atomic<bool>& flag, int32_t x, int32_t y) {
  store_click(x, y);
  flag.store(true, std::memory_order_release);
  // The operator clicked the plot while a prompt waits: give it the focus
  // back; the click itself is handled once the prompt has closed.
  if (PROMPTOPEN.load()) FOCUSQQ(PROMPT_WINDOW);
}

}  // namespace

void MOUSELEFTCK(int32_t&, int32_t&, int32_t&, int32_t& x, int32_t& y) { note_click(LEFTFLAG, x, y); }

void MOUSERIGHTCK(int32_t&, int32_t&, int32_t&, int32_t& x, int32_t& y) { note_click(RIGHTFLAG, x, y); }

void REGISTER_MOUSE_CALLBACKS() {
  REGISTERMOUSEEVENT(0, MOUSE_LEFT_DOWN, MOUSELEFTCK);
  REGISTERMOUSEEVENT(0, MOUSE_RIGHT_DOWN, MOUSERIGHTCK);
  REGISTERMOUSEEVENT(0, MOUSE_LEFT_DOUBLE, MOUSELEFTCK);
  REGISTERMOUSEEVENT(0, MOUSE_RIGHT_DOUBLE, MOUSERIGHTCK);
}

void LEFTCLICK() {
  const auto [x, y] = latest_click();
  if (IN_ZONE_BANNER(x, y)) {
    ACKNOWLEDGE_ALARM();  // the banner covers the plot there: no readout under it
  } else if (x >= 20) {
    CURSOR_READOUT(2);
  } else {
    PRESS_PANEL(PANEL_BOX_AT(y));
  }
  REDRAW();
}
