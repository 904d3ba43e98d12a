// Test hook of the clock (built into the test library only): while set, every
// read returns this time instead of the machine's.
#pragma once

#include <optional>

#include "platform/clock.h"

void set_test_clock(std::optional<LocalTime> time);
