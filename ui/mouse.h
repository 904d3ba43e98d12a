// Mouse handling and the control panel.
#pragma once

#include <cstdint>

// Callbacks of the window layer: store the click, raise the flag.
void MOUSELEFTCK(int32_t& unit, int32_t& event, int32_t& keystate, int32_t& x, int32_t& y);
void MOUSERIGHTCK(int32_t& unit, int32_t& event, int32_t& keystate, int32_t& x, int32_t& y);

// Registers the four mouse events on window 0.
void REGISTER_MOUSE_CALLBACKS();

// A left click: a panel button in the column at the left edge, elsewhere a
// readout of the clicked point; then a full redraw.
void LEFTCLICK();
