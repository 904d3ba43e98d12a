// New bearings: the main loop's bearing step and PLOT_NEW_BEARING.
#pragma once

#include <cstdint>

// Appends a bearing-line entry for BEAR (relative to HEADING) and redraws.
void PLOT_NEW_BEARING();

// The bearing step of each pass of the main loop (nothing in replay mode):
// a bearing waiting at the device is stored, drawn and recorded ("D").
void BEARING_STEP(int32_t BEARPORT);
