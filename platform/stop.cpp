/*
 * Ends the program by an exception that unwinds the main program's thread, and keeps the list of
 * end routines.
 */
#include "platform/stop.h"

#include <string>
#include <vector>

#include "platform/textio.h"

std::mutex& record_write_mutex() {
  static std::mutex m;
  return m;
}

void stop_program(std::string_view message) {
  write_line(MAIN_WINDOW, message);
  throw ProgramStop(std::string(message));
}

namespace {
std::mutex end_routines_mutex;
std::vector<void (*)()>& end_routines() {
  static std::vector<void (*)()> routines;
  return routines;
}
}  // namespace

void at_program_end(void (*routine)()) {
  std::lock_guard lock(end_routines_mutex);
  end_routines().push_back(routine);
}

void run_program_end_routines() {
  // The list is taken under the lock but run outside it, so a routine may itself call
  // at_program_end.
  std::vector<void (*)()> routines;
  {
    std::lock_guard lock(end_routines_mutex);
    routines.swap(end_routines());
  }
  for (auto it = routines.rbegin(); it != routines.rend(); ++it) (*it)();
}
