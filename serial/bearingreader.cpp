// GETBEARING: looks at the bearing device's port on every pass of the main
// loop and takes a bearing when a whole message "$<bearing>#" is waiting.
// It never waits. Everything it takes from the port goes to the device log
// GPS.ERR first, so the acoustician's messages can be checked afterwards.
#include "serial/bearingreader.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "core/devicelog.h"
#include "core/freeform.h"
#include "core/text.h"
#include "platform/serial.h"
#include "serial/comport.h"

namespace {

constexpr int32_t MAXBCHR = 10;  // more bytes than this waiting at once is a burst or noise

// The shortest text that reads back as exactly the same double.
std::string full_precision(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "?";
  return std::string(buf, end);
}

// Reads the bearing from the text between the marks. An empty text, or one
// that does not start with a number (a leading comma or slash included), fails.
bool read_bearing(std::string_view text, double& bearing) {
  double value = NAN;  // a number read never leaves NaN behind
  if (read_free(text, {&value}) != FreeResult::ok || std::isnan(value)) return false;
  bearing = value;
  return true;
}

uint64_t messages = 0;

}  // namespace

uint64_t bearing_messages_read() { return messages; }

BearingMessage read_bearing_message(std::string_view bytes) {
  BearingMessage message;
  const Text<10> BBUF(bytes);
  const int32_t n = static_cast<int32_t>(bytes.size() < BBUF.size() ? bytes.size() : BBUF.size());
  for (int32_t i = 1; i <= n; ++i) {
    if (BBUF.at(i) != '$') continue;
    for (int32_t j = i + 2; j <= n; ++j) {
      if (BBUF.at(j) != '#') continue;
      Text<10> BSTR(BBUF.sub(i + 1, j - 1));
      message.found = true;
      message.text = BSTR.trimmed();
      message.readable = read_bearing(BSTR.raw(), message.bearing);
      return message;  // anything after the first message is dropped
    }
  }
  return message;
}

void GETBEARING(double& BEARING, int32_t PORT) {
  bool present = false;
  int32_t count = 0;
  if (SPORT_PEEK_DATA(PORT, present, count) != 0 || !present) return;

  if (count > MAXBCHR) {
    FLUSHCOMPORT(PORT);
    return;
  }

  Text<10> BBUF;
  int32_t n = 0;
  if (SPORT_READ_DATA(PORT, BBUF.data(), BBUF.size(), n) != 0) n = 0;
  if (n < 0) n = 0;
  if (n > MAXBCHR) n = MAXBCHR;
  device_log_line(BBUF.sub(1, static_cast<std::size_t>(n)));

  BearingMessage message = read_bearing_message(BBUF.sub(1, static_cast<std::size_t>(n)));
  if (!message.found) return;
  ++messages;
  device_log_line(" " + message.text);
  if (message.readable) BEARING = message.bearing;
  device_log_line(" " + full_precision(BEARING));
  if (!message.readable) BEARING = -999.0;
}
