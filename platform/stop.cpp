#include "platform/stop.h"

#include <string>

#include "platform/textio.h"

std::mutex& record_write_mutex() {
  static std::mutex m;
  return m;
}

void stop_program(std::string_view message) {
  write_line(MAIN_WINDOW, message);
  throw ProgramStop(std::string(message));
}
