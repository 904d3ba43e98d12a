// The harness's own checks: a value a reader hands on that the program could
// not use stops the fuzzing run as a crash would, with what was wrong.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                  \
  do {                                                                         \
    if (!(condition)) {                                                        \
      std::fprintf(stderr, "harness check failed: %s (%s:%d)\n", #condition, \
                   __FILE__, __LINE__);                                        \
      std::abort();                                                            \
    }                                                                          \
  } while (0)

inline bool within(double value, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high;
}

inline bool no_value_or_within(double value, double low, double high) {
  return std::isnan(value) || within(value, low, high);
}
