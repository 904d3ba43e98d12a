// Limits of the serial layer, and the wait between attempts to reopen a
// device that went away.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

// Most bytes a port keeps waiting for the system (CR and LF included). A GPS
// receiver at 4800 baud fills this in about two minutes, far more than the
// main loop ever leaves between two polls.
constexpr std::size_t SERIAL_RECEIVE_CAPACITY = 64 * 1024;

// A line read waits for the carriage return at most this long after the last
// byte came, and at most SERIAL_LINE_WAIT_TOTAL in all, then delivers what
// has come: a device that dies in mid-line does not hold the ship's plot.
constexpr std::chrono::milliseconds SERIAL_LINE_WAIT_IDLE{2000};
constexpr std::chrono::milliseconds SERIAL_LINE_WAIT_TOTAL{5000};

// How often a port whose device went away tries to open it again, and how
// often an open port checks that its device node is still the one it opened.
// One second, in milliseconds (tests shorten it through serial_test.h).
extern std::atomic<int> serial_retry_ms;
