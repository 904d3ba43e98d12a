// The GPS sentence reader.
#pragma once

#include <cstdint>

#include "core/text.h"

// Drains every line waiting on PORT; the last usable sentence of type SENTID,
// read by LAYOUT, sets XLAT, XLONG (decimal degrees, north and east positive).
// An odd LOGSW copies every line read into the device log.
void GETLATLONGXX(double& XLAT, double& XLONG, const Text<3>& SENTID, const Text<40>& LAYOUT, int32_t LOGSW,
                  int32_t PORT);
