// Mouse handling and the control panel.
#pragma once

#include <cstdint>

// Callbacks of the window layer: store the click, raise the flag.
void MOUSELEFTCK(int32_t& unit, int32_t& event, int32_t& keystate, int32_t& x, int32_t& y);
void MOUSERIGHTCK(int32_t& unit, int32_t& event, int32_t& keystate, int32_t& x, int32_t& y);

// Registers the four mouse events on window 0.
void REGISTER_MOUSE_CALLBACKS();

// The click step of each pass of the main loop: at most one click handled,
// a left click before a right one.
void CLICK_STEP();

void LEFTCLICK();
void RIGHTCLICK();
