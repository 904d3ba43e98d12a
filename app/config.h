// The configuration file BRONVELT2.INP: twelve lines in fixed order, read
// once at start-up in free form (line 8 by column).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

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

// The twelve lines' values, as read from the file (the tow distance still in
// metres). A value left empty in the file stays zero or blank.
struct ConfigValues {
  int32_t BEARPORT = 0;
  int32_t GPSPORT = 0;
  int32_t FIXINT = 0;
  int32_t LOGINT = 0;
  double OLDTIME = 0;
  double DEADTIME = 0;
  double TOWDIST = 0;
  Text<3> GPSID;
  Text<40> GPSFMT;
  int32_t LOGGPS = 0;
  bool TESTMODE = false;
  double SPEED = 0;
  bool REPLAY = false;
};

// What stops start-up: the 1-based line and what is wrong, in the operator's
// words (without the file's name).
struct ConfigProblem {
  int line = 0;
  std::string text;
};

struct ConfigReading {
  ConfigValues values;                  // complete only when there is no error
  std::optional<ConfigProblem> error;   // the first fault met
};

// Reads the text of a configuration file: the twelve values in their order,
// each checked against its line's range (listed in the README). A short
// text, a value of the wrong type or one outside its range is the error.
ConfigReading read_configuration_text(std::string_view text);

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
