// The configuration file BRONVELT2.INP: twelve lines in fixed order, read
// once at start-up in free form (line 8 by column).
#pragma once

#include <cstdint>

// The configuration file, in the working directory.
constexpr const char* CONFIG_FILE = "BRONVELT2.INP";

// The configuration values that live in the main program alone.
struct MainLocals {
  int32_t BEARPORT = 0;  // serial port of the bearing device
  int32_t GPSPORT = 0;   // serial port of the GPS receiver
  int32_t LOGGPS = 0;    // odd: copy every GPS line into GPS.ERR
  bool TESTMODE = false; // simulated ship
};
const MainLocals& main_locals();

// Reads BRONVELT2.INP in the working directory into the shared state and the
// main program's locals. A missing or short file, a value of the wrong type,
// or a fix or log interval below 1 stops the program with a message naming
// the file and the line.
void READ_CONFIGURATION();

// Start-up's check of the GPS field layout just read: a layout the reader
// cannot apply gives no position from any sentence, and without a warning the
// operator would only see "INVALID GPS POSITION". Nothing to check in test or
// replay mode, where no receiver is read.
void CHECK_GPS_LAYOUT();

// Reads the optional bronvelt.conf in the working directory into SETTINGS:
// no file leaves the defaults; an unknown section or key is one warning line
// naming the file and the line; a value that cannot be used stops the program
// with a message naming the file, the line and what is expected.
void READ_SETTINGS();
