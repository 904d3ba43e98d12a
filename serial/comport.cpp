// Opening and setting up the ports of the GPS receiver and the bearing
// device. A port that fails is reported to the operator, who confirms with
// Enter; the run goes on without that device, whose reader then finds
// nothing waiting.
#include "serial/comport.h"

#include <string>

#include "platform/serial.h"
#include "platform/textio.h"

namespace {

constexpr const char* GO_ON_NOTICE = "PRESS ENTER TO GO ON.";
// The notice of the pause after the warning about an untested port: the two
// warning lines above it already tell the operator to press Enter, and the
// bare "123" is the text operators have always seen there.
constexpr const char* UNTESTED_PORT_NOTICE = "123";

void report(const char* text, int32_t PORT) {
  write_line(MAIN_WINDOW, std::string(" ") + text + " " + std::to_string(PORT));
  PAUSE(GO_ON_NOTICE);
}

}  // namespace

void OPEN_COMPORT(bool OPENPORT, int32_t PORT, int32_t BAUD) {
  if (PORT > 4) {
    write_line(MAIN_WINDOW, " WARNING: COM PORTS GREATER THAN 4 HAVE NOT BEEN TESTED.");
    write_line(MAIN_WINDOW, "    HIT ENTER TO TRY.  GOOD LUCK.");
    PAUSE(UNTESTED_PORT_NOTICE);
  }
  if (!OPENPORT) {
    SPORT_RELEASE(PORT);
    return;
  }
  if (SPORT_CONNECT(PORT) != 0) report("ERROR OPENING COM PORT:", PORT);
  int32_t cancelled = SPORT_CANCEL_IO(PORT);
  int32_t set_up = SPORT_SET_STATE(PORT, BAUD, 0, 8, 0);
  if (cancelled != 0 || set_up != 0) report("ERROR SETTING UP COM PORT:", PORT);
}

void FLUSHCOMPORT(int32_t PORT) { SPORT_PURGE(PORT, 3); }
