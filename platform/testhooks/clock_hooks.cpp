#include <mutex>

#include "platform/clock_test.h"

namespace {

std::mutex fixed_mutex;
// Kept once set: a read already on its way to fixed_time() while the machine's
// clock is set back still finds a time.
std::optional<LocalTime> fixed;

LocalTime fixed_time() {
  std::lock_guard<std::mutex> lock(fixed_mutex);
  return *fixed;
}

}  // namespace

void set_test_clock(std::optional<LocalTime> time) {
  if (!time) {
    set_time_source(nullptr);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(fixed_mutex);
    fixed = time;
  }
  set_time_source(fixed_time);
}
