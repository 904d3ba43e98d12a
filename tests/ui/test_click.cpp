// The click's two coordinates cross from the window layer's event thread to
// the main loop as one pair.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ui/click.h"

namespace {

// The event thread writes clicks whose x and y are equal while the main loop
// reads: every pair read must be one click's, never the x of one click and
// the y of the next.
TEST(ClickPoint, CoordinatesAreReadAsOnePair) {
  std::atomic<bool> done{false};
  std::thread event_thread([&] {
    for (int32_t i = 1; i <= 200000; ++i) store_click(i, i);
    done = true;
  });
  long torn = 0;
  while (!done) {
    const ClickPoint click = latest_click();
    if (click.x != click.y) ++torn;
  }
  event_thread.join();
  EXPECT_EQ(torn, 0);
  const ClickPoint last = latest_click();
  EXPECT_EQ(last.x, 200000);
  EXPECT_EQ(last.y, 200000);
}

}  // namespace
