// Start-up's reading of the configuration: BRONVELT2.INP in the working
// directory (read by core/config.h) into the shared state, and the optional
// bronvelt.conf.
#pragma once

#include <cstdint>

#include "core/config.h"

// The configuration values that live in the main program alone.
struct MainLocals {
  int32_t BEARPORT = 0;  // serial port of the bearing device
  int32_t GPSPORT = 0;   // serial port of the GPS receiver
  int32_t LOGGPS = 0;    // odd: copy every GPS line into GPS.ERR
  bool TESTMODE = false; // simulated ship
};
const MainLocals& main_locals();

// Started where there is no BRONVELT2.INP (from the desktop menu, in the home
// directory): the operator is told so and offered a survey folder to open
// (the program then works there, as if started there, and remembers it for
// the next time) or the demo in ~/bronvelt-demo (this program then ends and
// the demo starts its own). Quit stops the program with the message. Without
// message boxes nothing is asked and READ_CONFIGURATION stops as before.
void CHOOSE_SURVEY_FOLDER();

// Reads BRONVELT2.INP in the working directory into the shared state and the
// main program's locals. A missing file or any fault read_configuration_text
// reports stops the program with a message naming the file and the line.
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
