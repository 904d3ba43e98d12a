// The main loop's steps that act on the operator and the bearing device.
#pragma once

#include <cstdint>

// The click step of each pass of the main loop: at most one click handled,
// a left click before a right one.
void CLICK_STEP();

// The bearing step of each pass of the main loop (nothing in replay mode):
// a bearing waiting at the device is stored, drawn and recorded ("D").
void BEARING_STEP(int32_t BEARPORT);
