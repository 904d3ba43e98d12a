// One record line of the output files, composed from plain values: the one
// place the layout is written. DATAOUT fills it from the clock and the shared
// state; the device simulator's batch mode writes whole surveys with it, so
// its files carry exactly the rounding the program's do.
#pragma once

#include <string>
#include <string_view>

struct RecordFields {
  long number = 0;                  // sequence number, 0..999
  char code = ' ';                  // kind code, column 4
  bool effort = false;              // "." in column 5
  int year = 2000, month = 1, day = 1;  // local date (four-digit year)
  int hour = 0, minute = 0, second = 0;  // local time
  double lat = 0, lon = 0;          // degrees, north and east positive; written with 4 decimals
  std::string text;                 // from column 40; trailing blanks are dropped
};

// The line, without its line end:
//   ....:....1....:....2....:....3....:....4....:
//    14D.091203 031505   32.6968 -117.2791  45.0
std::string RECORD_LINE(const RecordFields& FIELDS);

// The text of a record line: column 40 on, as RECORD_LINE puts it (empty
// when the line ends before).
std::string_view record_text(std::string_view line);

// A record line read back without the trailing blanks and carriage returns
// that writing, or a copy through another system, may have left on it.
std::string_view record_line_trimmed(std::string_view line);
