// The control panel's buttons: where each lies, and what each does. Each
// button's action is a routine of its own; a click in the box, the key and
// the menu item reach it through PRESS_PANEL, so all three give the same
// prompt and the same record.
#include "ui/panel.h"

#include <iterator>
#include <string>

#include "core/devicelog.h"
#include "core/numfmt.h"
#include "core/state.h"
#include "plot/newbearing.h"
#include "record/dataout.h"
#include "ui/prompt_outcome.h"
#include "ui/prompts.h"
#include "whales/candidates.h"

namespace {

// Pixel rows of the buttons: the zoom-out button down to y = 20, the zoom-in
// button to 40, then the ten 30-pixel boxes from y = 60 to 360.
constexpr int32_t ZOOM_OUT_BOTTOM = 20, ZOOM_IN_BOTTOM = 40, FIRST_BOX_TOP = 60, BOX_HEIGHT = 30, BOXES = 10;
static_assert(std::size(PANEL_ENTRIES) == 2 + BOXES, "two zoom buttons and the boxes");

void ZOOM_OUT() { SCALE = SCALE + SCALE; }

void ZOOM_IN() { SCALE = SCALE / 2; }

// Every press records, whether or not the ship was already turning.
void TURN_MARK() {
  RecordText text;
  TURNFLAG = true;
  RECORD_EVENT(TRACK_AND_BACKUP, 'T', text);
}

void HYDROPHONE_SPACING() {
  GET_HPSPACE();
  if (!prompt_was_answered()) return;
  // -1 (or anything not above 0) is the operator's "ignore".
  if (HPSPACE > 0) {
    RecordText text;
    HPTEXT = fixed_field(HPSPACE, 5, 1);
    text.set(HPTEXT.raw());
    RECORD_EVENT(TRACK_AND_BACKUP, 'H', text);
  }
}

void OPERATOR_COMMENT() {
  GET_COMMENT();
  if (!prompt_was_answered()) return;
  device_log_line(" " + std::string(COMMENT.raw()));
  RecordText text;
  text.set(COMMENT.raw());
  RECORD_EVENT(TRACK_AND_BACKUP, 'C', text);
}

void OPERATOR_INITIALS() {
  GET_OPERATOR();
  if (!prompt_was_answered()) return;
  RecordText text;
  text.set(OPERATOR.raw());
  RECORD_EVENT(TRACK_AND_BACKUP, 'O', text);
}

// The flag changes first, so the record carries the new effort mark.
void EFFORT_ON_OFF() {
  RecordText text;
  EFFORT = !EFFORT;
  if (EFFORT)
    RECORD_EVENT(TRACK_AND_BACKUP, 'R', text);
  else
    RECORD_EVENT(TRACK_AND_BACKUP, 'E', text);
}

void KEYBOARD_BEARING() {
  GET_BEARING(BEAR);
  if (prompt_was_answered() && BEAR > 0) {
    PLOT_NEW_BEARING();
    XSECXX[NBEAR] = NEWEST_RECORD_MOMENT();  // its record's time, as for a device's bearing
    ASSOCIATE_NEW_BEARING();
  }
}

void CLICK_TIMER() {
  GET_CLICKINTERVAL();
  if (CLICKINT > 0 && CLICKINT <= 999) {
    RecordText text;
    CLKTEXT = fixed_field(CLICKINT, 5, 1);
    text.set(CLKTEXT.raw());
    RECORD_EVENT(TRACK_AND_BACKUP, 'I', text);
  }
}

}  // namespace

PanelBox PANEL_BOX_AT(int32_t y) {
  if (y <= ZOOM_OUT_BOTTOM) return PANEL_ENTRIES[0].box;
  if (y <= ZOOM_IN_BOTTOM) return PANEL_ENTRIES[1].box;
  if (y < FIRST_BOX_TOP || y >= FIRST_BOX_TOP + BOXES * BOX_HEIGHT) return PanelBox::none;
  return PANEL_ENTRIES[2 + (y - FIRST_BOX_TOP) / BOX_HEIGHT].box;
}

PanelBox PANEL_BOX_FOR_KEY(int32_t key) {
  for (const PanelEntry& entry : PANEL_ENTRIES)
    if (entry.key == key) return entry.box;
  return PanelBox::none;
}

void PRESS_PANEL(PanelBox box) {
  switch (box) {
    case PanelBox::none: break;
    case PanelBox::zoom_out: ZOOM_OUT(); break;
    case PanelBox::zoom_in: ZOOM_IN(); break;
    case PanelBox::turn: TURN_MARK(); break;
    case PanelBox::hydrophones: HYDROPHONE_SPACING(); break;
    case PanelBox::comment: OPERATOR_COMMENT(); break;
    case PanelBox::operator_initials: OPERATOR_INITIALS(); break;
    case PanelBox::effort: EFFORT_ON_OFF(); break;
    case PanelBox::bearing: KEYBOARD_BEARING(); break;
    case PanelBox::stopwatch: CLICK_TIMER(); break;
    case PanelBox::age_limit: GET_NEW_DEADTIME(); break;
    case PanelBox::recording: GET_START_END_RECORD(); break;
    case PanelBox::timed_update: GET_TIMED_UPDATE(); break;
  }
}
