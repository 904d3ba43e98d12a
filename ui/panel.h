// The control panel down the left edge of the plot: two zoom buttons and ten
// action boxes. One table gives their order, their menu labels and their
// keys; a click in a box (ui/mouse.cpp), its key and its menu item
// (ui/keys.cpp) all press it through PRESS_PANEL.
#pragma once

#include <cstdint>

enum class PanelBox {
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

// A button of the panel, top to bottom: the label of its menu item ("&"
// before the letter that picks it in the open menu) and its key.
struct PanelEntry {
  PanelBox box;
  const char* label;
  char key;
};

// The zoom-out and zoom-in buttons, then boxes 1 to 10. The letters stay
// clear of F and W (the whale fix and its withdrawal) and A (the alarms).
inline constexpr PanelEntry PANEL_ENTRIES[] = {
    {PanelBox::zoom_out, "Zoom out (span doubled)", '-'},
    {PanelBox::zoom_in, "Zoom in (span halved)", '+'},
    {PanelBox::turn, "&Turn", 'T'},
    {PanelBox::hydrophones, "&Hydrophone spacing...", 'H'},
    {PanelBox::comment, "&Comment...", 'C'},
    {PanelBox::operator_initials, "&Operator...", 'O'},
    {PanelBox::effort, "&Effort on/off", 'E'},
    {PanelBox::bearing, "Input &bearing...", 'B'},
    {PanelBox::stopwatch, "Clic&k timer", 'K'},
    {PanelBox::age_limit, "Erase &lines after...", 'L'},
    {PanelBox::recording, "Start/end &recording...", 'R'},
    {PanelBox::timed_update, "Timed &update...", 'U'},
};

// The button under a click in the panel's column (x < 20) at pixel row y;
// none in the gap below the zoom buttons and below the last box.
PanelBox PANEL_BOX_AT(int32_t y);
// The button of a key; none for a key of no button.
PanelBox PANEL_BOX_FOR_KEY(int32_t key);

// Does what the button does: zoom, turn mark, effort, stopwatch, or a
// prompt, with its records. No redraw: the caller redraws.
void PRESS_PANEL(PanelBox box);
