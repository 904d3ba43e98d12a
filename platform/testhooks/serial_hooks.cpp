/*
 * Stores the interval as whole milliseconds in the shared atomic.
 */
#include "platform/serial_internal.h"
#include "platform/serial_test.h"

void serial_set_retry_interval(std::chrono::milliseconds interval) {
  serial_retry_ms = static_cast<int>(interval.count());
}
