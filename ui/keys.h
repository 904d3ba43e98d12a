// The panel's keys and its menu: a key pressed on the plot, an item of the
// "Panel" menu or a notch of the mouse wheel does what a left click in the
// button's box does.
#pragma once

#include <cstdint>

// The keys of the Whale menu's items: "Fix whale at cursor", "Withdraw fix
// at cursor" and "Acknowledge alarm".
constexpr int32_t WHALE_FIX_KEY = 'F';
constexpr int32_t WITHDRAW_FIX_KEY = 'W';
constexpr int32_t ACKNOWLEDGE_KEY = 'A';

// Callback of the window layer for keys, menu items and wheel notches: a
// zoom key adds a zoom step, any other key is stored and its flag raised.
void KEYCK(int32_t& unit, int32_t& key);

// Registers the key callback and the "Panel" and "Whale" menus.
void REGISTER_KEYS();

// The click step's: the action of the waiting key (KEYCODE), then a full
// redraw; F makes a whale fix at the cursor, W withdraws the fix there, A
// acknowledges the zone alarm, N steps the readout to the next candidate
// whale, Y confirms that candidate and X rejects it;
// a key of no action does nothing.
void KEYPRESS();
// The click step's: STEPS zoom steps, in (positive) or out (negative), each
// one press of a zoom button, then one redraw.
void ZOOM_STEPS(int32_t STEPS);
