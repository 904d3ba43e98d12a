// Clicks as the window layer delivers them, and what the operator then sees
// in the plot window: the registered mouse events, the redraw that ends every
// left click, the readout in the status line and a red dot for a mark.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/window.h"
#include "ui/mouse.h"

namespace {

using uitest::UiTest;

class OnScreen : public UiTest {};

TEST_F(OnScreen, RegisteredEventsRaiseTheirFlagWithThePosition) {
  const struct {
    const char* name;
    int32_t event;
    int x, y;
    bool left;
  } cases[] = {
      {"left button down", MOUSE_LEFT_DOWN, 30, 40, true},
      {"right button down", MOUSE_RIGHT_DOWN, 31, 41, false},
      {"left double click", MOUSE_LEFT_DOUBLE, 32, 42, true},
      {"right double click", MOUSE_RIGHT_DOUBLE, 33, 43, false},
  };
  // Before registration the layer calls nothing.
  inject_mouse(MOUSE_LEFT_DOWN, 5, 5);
  EXPECT_FALSE(LEFTFLAG.load());

  REGISTER_MOUSE_CALLBACKS();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LEFTFLAG = false;
    RIGHTFLAG = false;
    inject_mouse(c.event, c.x, c.y);
    EXPECT_EQ(LEFTFLAG.load(), c.left);
    EXPECT_EQ(RIGHTFLAG.load(), !c.left);
    EXPECT_EQ(CLICKX.load(), c.x);
    EXPECT_EQ(CLICKY.load(), c.y);
  }
}

// Every left click ends with a redraw, also one that hits no button.
TEST_F(OnScreen, LeftClickInTheGapOnlyRedraws) {
  EXPECT_NE(frame_pixel_index(5, 5), PURPLE);  // no frame yet
  CLICKX = 10;
  CLICKY = 50;
  LEFTCLICK();
  EXPECT_EQ(frame_pixel_index(5, 5), PURPLE) << "the zoom-out button of a new frame";
  EXPECT_TRUE(records().empty());
}

}  // namespace
