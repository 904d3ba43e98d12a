// The panel on the keyboard and in the menu bar. The window layer calls
// KEYCK on its event thread for a key pressed on the plot, a menu item or a
// wheel notch, as it calls the mouse callbacks for a click: KEYCK only notes
// the key. The click step (app/steps.cpp) then runs KEYPRESS or ZOOM_STEPS
// on the main program's thread, which press the button through the same
// routine as a click in its box (ui/panel.cpp).
#include "ui/keys.h"

#include <atomic>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "plot/redraw.h"
#include "ui/panel.h"
#include "ui/readout.h"
#include "whales/candidates.h"
#include "whales/whalefix.h"
#include "whales/withdrawfix.h"
#include "whales/zonealarm.h"

void KEYCK(int32_t&, int32_t& key) {
  const PanelBox box = PANEL_BOX_FOR_KEY(key);
  if (box == PanelBox::zoom_in || box == PanelBox::zoom_out) {
    // Counted, not stored: a quick turn of the wheel gives several notches
    // before the loop comes round, and each is one step.
    ZOOMSTEPS.fetch_add(box == PanelBox::zoom_in ? 1 : -1, std::memory_order_release);
  } else {
    // The key first, then the flag (release), as a click's position.
    KEYCODE.store(key, std::memory_order_relaxed);
    KEYFLAG.store(true, std::memory_order_release);
  }
  // A menu item picked while a prompt waits: the prompt keeps the focus and
  // the action comes once it has closed, as for a click.
  if (PROMPTOPEN.load()) FOCUSQQ(PROMPT_WINDOW);
}

void REGISTER_KEYS() {
  register_key_callback(MAIN_WINDOW, KEYCK);
  std::vector<MenuItem> items;
  for (const PanelEntry& entry : PANEL_ENTRIES) {
    items.push_back({entry.label, entry.key});
    if (entry.box == PanelBox::zoom_in) items.push_back({});  // the zoom buttons apart from the boxes
  }
  add_menu("&Panel", items);
  add_menu("&Whale", {{"&Fix whale at cursor", WHALE_FIX_KEY},
                      {"&Withdraw fix at cursor", WITHDRAW_FIX_KEY},
                      {"&Acknowledge alarm", ACKNOWLEDGE_KEY},
                      {},
                      {"&Next candidate", NEXT_CANDIDATE_KEY},
                      {"&Confirm candidate", CONFIRM_CANDIDATE_KEY},
                      {"&Reject candidate", REJECT_CANDIDATE_KEY}});
}

namespace {

// N: the readout on the next candidate, and what it is on the main window.
void step_to_next_candidate() {
  const CandidateMark* c = NEXT_CANDIDATE();
  if (c == nullptr) {
    write_line(MAIN_WINDOW, " NEXT CANDIDATE: NO CANDIDATES ON THE PLOT");
    return;
  }
  CURSOR_READOUT_AT(c->fit.lat, c->fit.lon);
  write_line(MAIN_WINDOW, " CANDIDATE " + std::to_string(c->fit.number) + ": " + std::to_string(c->members) +
                              " BEARINGS, " + std::string(CLATTEXT.trimmed()) + " " +
                              std::string(CLONGTEXT.trimmed()) + (c->fit.ambiguous ? ", AMBIGUOUS" : "") +
                              "  (Y CONFIRMS, X REJECTS)");
}

}  // namespace


void KEYPRESS() {
  const int32_t key = KEYCODE.load(std::memory_order_relaxed);
  if (key == WHALE_FIX_KEY) {
    FIX_WHALE_AT_CURSOR();  // redraws when there is a fix to show
    return;
  }
  if (key == WITHDRAW_FIX_KEY) {
    WITHDRAW_FIX_AT_CURSOR();
    REDRAW();
    return;
  }
  if (key == ACKNOWLEDGE_KEY) {
    ACKNOWLEDGE_ALARM();
    REDRAW();
    return;
  }
  if (key == NEXT_CANDIDATE_KEY || key == CONFIRM_CANDIDATE_KEY || key == REJECT_CANDIDATE_KEY) {
    if (key == NEXT_CANDIDATE_KEY) step_to_next_candidate();
    if (key == CONFIRM_CANDIDATE_KEY) CONFIRM_CANDIDATE();  // adopting the fix redraws
    if (key == REJECT_CANDIDATE_KEY) REJECT_CANDIDATE();
    REDRAW();
    return;
  }
  const PanelBox box = PANEL_BOX_FOR_KEY(key);
  if (box == PanelBox::none) return;
  PRESS_PANEL(box);
  REDRAW();
}

void ZOOM_STEPS(int32_t STEPS) {
  for (; STEPS > 0; --STEPS) PRESS_PANEL(PanelBox::zoom_in);
  for (; STEPS < 0; ++STEPS) PRESS_PANEL(PanelBox::zoom_out);
  REDRAW();
}
