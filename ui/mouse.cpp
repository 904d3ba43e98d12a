// Mouse handling and the control panel.
//
// The window layer calls MOUSELEFTCK and MOUSERIGHTCK on its own event
// thread; they only note where the click was and raise a flag. The main
// loop's click step (app/steps.cpp) picks the click up and runs LEFTCLICK or
// RIGHTCLICK on the main program's thread. A left click in the 20-pixel column at the left
// edge presses a panel button; anywhere else it reads out the clicked point.
// Every left click ends with a full redraw, so the panel shows the new state.
#include "ui/mouse.h"

#include <atomic>
#include <string>

#include "core/devicelog.h"
#include "core/numfmt.h"
#include "core/state.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "plot/newbearing.h"
#include "plot/redraw.h"
#include "record/dataout.h"
#include "ui/prompt_outcome.h"
#include "ui/click.h"
#include "ui/prompts.h"
#include "ui/readout.h"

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

enum class Button {
  none,
  zoom_out,
  zoom_in,
  turn,
  hydrophones,
  comment,
  operator_initials,
  effort,
  bearing,
  stopwatch,
  age_limit,
  recording,
  timed_update,
};

// The panel's hit regions (x < 20), first match wins: the two zoom buttons
// at the top, then ten 30-pixel boxes from y = 60 to 360.
Button panel_button(int32_t y) {
  if (y <= 20) return Button::zoom_out;
  if (y <= 40) return Button::zoom_in;
  if (y < 60 || y >= 360) return Button::none;
  static constexpr Button boxes[] = {Button::turn,    Button::hydrophones, Button::comment,   Button::operator_initials,
                                     Button::effort,  Button::bearing,     Button::stopwatch, Button::age_limit,
                                     Button::recording, Button::timed_update};
  return boxes[(y - 60) / 30];
}

void press(Button button) {
  RecordText text;
  switch (button) {
    case Button::none:
      break;
    case Button::zoom_out:
      SCALE = SCALE + SCALE;
      break;
    case Button::zoom_in:
      SCALE = SCALE / 2;
      break;
    case Button::turn:
      TURNFLAG = true;
      RECORD_EVENT(TRACK_AND_BACKUP, 'T', text);
      break;
    case Button::hydrophones:
      GET_HPSPACE();
      if (!prompt_was_answered()) break;
      // -1 (or anything not above 0) is the operator's "ignore".
      if (HPSPACE > 0) {
        HPTEXT = fixed_field(HPSPACE, 5, 1);
        text.set(HPTEXT.raw());
        RECORD_EVENT(TRACK_AND_BACKUP, 'H', text);
      }
      break;
    case Button::comment:
      GET_COMMENT();
      if (!prompt_was_answered()) break;
      device_log_line(" " + std::string(COMMENT.raw()));
      text.set(COMMENT.raw());
      RECORD_EVENT(TRACK_AND_BACKUP, 'C', text);
      break;
    case Button::operator_initials:
      GET_OPERATOR();
      if (!prompt_was_answered()) break;
      text.set(OPERATOR.raw());
      RECORD_EVENT(TRACK_AND_BACKUP, 'O', text);
      break;
    case Button::effort:
      // The flag changes first, so the record carries the new effort mark.
      EFFORT = !EFFORT;
      RECORD_EVENT(TRACK_AND_BACKUP, EFFORT ? 'R' : 'E', text);
      break;
    case Button::bearing:
      GET_BEARING(BEAR);
      if (prompt_was_answered() && BEAR > 0) PLOT_NEW_BEARING();
      break;
    case Button::stopwatch:
      GET_CLICKINTERVAL();
      if (CLICKINT > 0 && CLICKINT <= 999) {
        CLKTEXT = fixed_field(CLICKINT, 5, 1);
        text.set(CLKTEXT.raw());
        RECORD_EVENT(TRACK_AND_BACKUP, 'I', text);
      }
      break;
    case Button::age_limit:
      GET_NEW_DEADTIME();
      break;
    case Button::recording:
      GET_START_END_RECORD();
      break;
    case Button::timed_update:
      GET_TIMED_UPDATE();
      break;
  }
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
  if (x >= 20) {
    CURSOR_READOUT(2);
  } else {
    press(panel_button(y));
  }
  REDRAW();
}
