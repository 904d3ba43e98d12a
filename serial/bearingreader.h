// The bearing reader: messages "$<bearing>#" from the bearing device.
#pragma once

#include <cstdint>

// Leaves BEARING unchanged when no complete message waits; sets it to the
// bearing read (degrees relative to the heading), or -999.0 when the
// message's text is not a number.
void GETBEARING(double& BEARING, int32_t PORT);

// Messages found since the start, a bearing or not: the health strip tells
// from it how long the device has been quiet. Kept by the main program's thread.
uint64_t bearing_messages_read();
