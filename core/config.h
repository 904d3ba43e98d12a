// The configuration file BRONVELT2.INP: twelve lines in fixed order, read
// in free form (line 8 by column). The live program reads it at start-up;
// the offline tools read the tow distance of a survey's own file with the
// same reader, so both take and refuse the same values. Pure: text in,
// values out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

// The configuration file, in the survey's directory.
constexpr const char* CONFIG_FILE = "BRONVELT2.INP";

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

// The tow distance's line among the twelve: the offline tools need no other.
constexpr int TOW_DISTANCE_SETTING = 7;

// What stops start-up: the 1-based line and what is wrong, in the operator's
// words (without the file's name).
struct ConfigProblem {
  int line = 0;     // line of the file
  int setting = 0;  // which of the twelve lines' values (1-12); those before it were read and are in range
  std::string text;
};

struct ConfigReading {
  ConfigValues values;                  // complete only when there is no error (see ConfigProblem::setting)
  std::optional<ConfigProblem> error;   // the first fault met
};

// Reads the text of a configuration file: the twelve values in their order,
// each checked against its line's range (the table in config.cpp). A short
// text, a value of the wrong type or one outside its range is the error.
ConfigReading read_configuration_text(std::string_view text);
