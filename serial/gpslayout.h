// Reading a position out of one GPS sentence: the configured column layout of
// its fields, the NMEA checksum, and the six values the ship's position is made
// of. Pure text work, no port: GETLATLONGXX (gpsreader.h) drains the port and
// calls these for every line.
//
//   $GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53
//   1234567 fields start at character 8 -> "225308,4527.458,S,16709.165,E,1,05,2.1,"
//   layout (7X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1): skip the time, then
//   45 | 27.458 | S | 167 | 09.165 | E
#pragma once

#include <cstdint>
#include <string_view>

#include "core/text.h"

// The six values a layout takes from the fields, in this order.
struct GpsFields {
  int32_t lat_degrees = 0;
  double lat_minutes = 0;
  char ns = ' ';  // hemisphere letter of the latitude: S is south, anything else north
  int32_t long_degrees = 0;
  double long_minutes = 0;
  char ew = ' ';  // hemisphere letter of the longitude: E or W, anything else is no position
  bool signed_number = false;  // one of the four numbers carried a + or - (a receiver never sends one)
};

// Applies LAYOUT to the 40 columns of FIELDS (columns past them read blank)
// and takes the six values. A layout is a parenthesised, comma-separated list
// of items, upper or lower case, blanks ignored:
//   Iw    an integer in the next w columns (degrees)
//   Fw.d  a real number in the next w columns (minutes); without a decimal
//         point in the field, its last d digits are decimals
//   Aw, A w columns (one for A alone); the letter is the last of them
//   nX, X skip n columns (one for X alone)
// Numbers may carry a leading sign; blanks inside them are ignored and an
// all-blank field reads 0. Widths and counts run from 1 to 40, and d from 0 to
// w. The items for the six values must be, in order, I, F, A, I, F, A; items
// after the sixth value are checked but not applied.
// Returns false, with out unchanged, when the layout is not such a list (no
// parentheses, unknown item, width out of range, fewer than six values, an
// item of the wrong kind) or a field does not fit its item (a letter, a comma
// or a second point in a number; an integer beyond 32 bits).
bool read_gps_fields(std::string_view LAYOUT, std::string_view FIELDS, GpsFields& out);

// Whether LAYOUT is a layout read_gps_fields can apply.
bool gps_layout_valid(std::string_view LAYOUT);

// False when the sentence ends (trailing blanks aside) in an NMEA checksum, a
// '*' and two hexadecimal digits, that is not the exclusive-or of the
// characters between the leading '$' (or '!') and the '*'. A sentence without
// one, or with an incomplete one, passes.
bool nmea_checksum_ok(std::string_view line);

// True when the receiver itself marks the sentence's position as not valid:
// GGA with fix quality 0, RMC or GLL with status V. The field is found by the
// sentence type in characters 4 to 6 of the line and by counting its commas,
// whatever the configured layout. A sentence without that field (an older GLL,
// a cut line), or with it empty, is not marked.
bool receiver_marks_invalid(std::string_view line);

// Why a sentence of the accepted type gave no position.
enum class GpsRefusal {
  none,            // it gave a position
  checksum,        // garbled on the way: its checksum does not match
  layout,          // its fields do not fit the layout
  receiver,        // the receiver marks it not valid (no fix)
  hemisphere,      // a hemisphere letter other than N or S, E or W (blank: empty fields)
  out_of_range,    // a sign in a number, minutes of 60 or more, beyond 90 or 180 degrees
};

// What one line from the receiver gives the reader.
struct GpsLineResult {
  bool accepted_type = false;  // characters 4 to 6 are the accepted type
  Text<40> fields;             // characters 8 to 47 (accepted type only)
  bool checksum_ok = true;     // no checksum, or a matching one
  bool marked_invalid = false; // the receiver marks it not valid (receiver_marks_invalid), checksum matching
  bool read_failed = false;    // the layout could not be applied: no position from this line
  bool has_position = false;   // lat, lon hold a position
  GpsRefusal refusal = GpsRefusal::none;  // accepted type without a position: why
  double lat = 0, lon = 0;     // decimal degrees, north and east positive
};

// Takes one line as delivered by the port (without its line end) the way the
// GPS reader does. Only a position the ship can have comes out: a garbled
// sentence, one the receiver marks not valid, and one whose letters or numbers
// cannot be a position give none, and none of them stops the reader.
GpsLineResult read_gps_line(std::string_view line, const Text<3>& SENTID, const Text<40>& LAYOUT);
