// Opening, setting up and releasing a serial port for one of the devices.
#pragma once

#include <cstdint>

// OPENPORT true: open port PORT and set it to BAUD, 8 data bits, no parity,
// 1 stop bit, telling the operator (and pausing) when that fails. false: release it.
void OPEN_COMPORT(bool OPENPORT, int32_t PORT, int32_t BAUD);

// Throws away what the port has received and not yet delivered.
void FLUSHCOMPORT(int32_t PORT);
