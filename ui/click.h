// The latest click's pixel position, written by the window layer's event
// thread and read by the main loop. The two coordinates are written and read
// together under a lock, so that a second click arriving while the main loop
// reads the first never gives it the x of one and the y of the other.
#pragma once

#include <cstdint>
#include <mutex>

#include "core/state.h"

struct ClickPoint {
  int32_t x = 0;
  int32_t y = 0;
};

inline std::mutex& click_lock() {
  static std::mutex lock;
  return lock;
}

inline void store_click(int32_t x, int32_t y) {
  std::lock_guard<std::mutex> hold(click_lock());
  CLICKX.store(x, std::memory_order_relaxed);
  CLICKY.store(y, std::memory_order_relaxed);
}

inline ClickPoint latest_click() {
  std::lock_guard<std::mutex> hold(click_lock());
  return {CLICKX.load(std::memory_order_relaxed), CLICKY.load(std::memory_order_relaxed)};
}
