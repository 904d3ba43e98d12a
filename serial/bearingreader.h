// The bearing reader: messages "$<bearing>#" from the bearing device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The first message "$<text>#" found in the bytes taken from the port (at
// least one character between the marks).
struct BearingMessage {
  bool found = false;    // a whole message was there
  std::string text;      // the characters between the marks, as the device log shows them
  bool readable = false; // the text starts with a number
  double bearing = 0;    // the number read, when readable (always finite)
};

// Finds and reads the first message in `bytes`; later messages are ignored.
BearingMessage read_bearing_message(std::string_view bytes);

// Leaves BEARING unchanged when no complete message waits; sets it to the
// bearing read (degrees relative to the heading), or -999.0 when the
// message's text is not a number.
void GETBEARING(double& BEARING, int32_t PORT);

// Messages found since the start, a bearing or not: the health strip tells
// from it how long the device has been quiet. Kept by the main program's thread.
uint64_t bearing_messages_read();
