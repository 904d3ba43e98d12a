// Test hook of the serial layer (built into the test library only): the wait
// between attempts to reopen a device that went away, one second otherwise.
#pragma once

#include <chrono>

void serial_set_retry_interval(std::chrono::milliseconds interval);
