// Mouse callbacks, prompt windows, typed lines and pauses, across the GUI
// thread and the main program's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <thread>

#include "platform/textio.h"
#include "platform/window.h"
#include "platform/window_test.h"

namespace {

using namespace std::chrono_literals;

// Plays the operator's mouse and keyboard while other threads read and draw as the main program
// would. The tests of clicks register record_click, which leaves what it was given in the shared
// `seen`, and look there once inject_mouse returns. Because `seen` outlives a test, each of them
// calls reset_seen first. A read that waits for Enter has its own thread, which is joined before
// the prompt is closed.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_window_layer(1152, 645);
    reset_test_window_layer();
  }
};

// Atomic because the callback writes on the GUI thread while the test reads on its own. The -1
// cannot be mistaken for a click at pixel (0, 0).
struct Seen {
  std::atomic<int> calls{0};
  std::atomic<bool> on_gui{false};
  std::atomic<int32_t> unit{-1}, event{-1}, x{-1}, y{-1};
  std::atomic<bool> focus_prompt{false};
};
Seen seen;

void record_click(int32_t& unit, int32_t& event, int32_t&, int32_t& x, int32_t& y) {
  seen.on_gui = on_gui_thread();
  seen.unit = unit;
  seen.event = event;
  seen.x = x;
  seen.y = y;
  // Counted after the fields are stored, so whoever sees the new count also sees the click that
  // belongs to it.
  ++seen.calls;
  if (seen.focus_prompt) FOCUSQQ(PROMPT_WINDOW);
}

// Focus moves through the window system's events: give it a moment.
bool eventually_focused(int unit) {
  // 200 looks 10 ms apart allow about two seconds before the answer is false.
  for (int i = 0; i < 200; ++i) {
    if (window_has_focus(unit)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

void reset_seen() {
  seen.calls = 0;
  seen.on_gui = false;
  // Assigning to an atomic yields the plain value, which is what lets the -1 pass along the chain.
  seen.unit = seen.event = seen.x = seen.y = -1;
  seen.focus_prompt = false;
}

TEST_F(Input, CallbackRunsOnTheGuiThreadWithTheClickedPixel) {
  reset_seen();
  for (int32_t event : {MOUSE_LEFT_DOWN, MOUSE_RIGHT_DOWN, MOUSE_LEFT_DOUBLE, MOUSE_RIGHT_DOUBLE})
    ASSERT_NE(REGISTERMOUSEEVENT(MAIN_WINDOW, event, record_click), 0);
  struct Case {
    int32_t event;
    int x, y;
  };
  // Includes both extreme corners: in a 1152 x 645 area the last pixel is (1151, 644).
  const Case cases[] = {{MOUSE_LEFT_DOWN, 19, 359}, {MOUSE_RIGHT_DOWN, 0, 0},
                        {MOUSE_LEFT_DOUBLE, 1151, 644}, {MOUSE_RIGHT_DOUBLE, 576, 20}};
  int calls = 0;
  for (const Case& c : cases) {
    inject_mouse(c.event, c.x, c.y);
    // Reading the count straight away relies on inject_mouse returning only after the callback has
    // run.
    EXPECT_EQ(seen.calls, ++calls);
    EXPECT_TRUE(seen.on_gui);
    EXPECT_EQ(seen.unit, MAIN_WINDOW);
    EXPECT_EQ(seen.event, c.event);
    EXPECT_EQ(seen.x, c.x);
    EXPECT_EQ(seen.y, c.y);
  }
}

TEST_F(Input, UnregisteredEventsCallNothing) {
  reset_seen();
  ASSERT_NE(REGISTERMOUSEEVENT(MAIN_WINDOW, MOUSE_LEFT_DOWN, record_click), 0);
  EXPECT_EQ(REGISTERMOUSEEVENT(PROMPT_WINDOW, MOUSE_LEFT_DOWN, record_click), 0);
  EXPECT_EQ(REGISTERMOUSEEVENT(MAIN_WINDOW, 2, record_click), 0);
  inject_mouse(MOUSE_RIGHT_DOWN, 5, 5);
  EXPECT_EQ(seen.calls, 0);
  // The registered event still arrives, so the silence before it was not a mouse path that
  // delivers nothing.
  inject_mouse(MOUSE_LEFT_DOWN, 5, 5);
  EXPECT_EQ(seen.calls, 1);
}

// The operator resizes the window, the next repaint comes at the new size,
// and the very next click falls on that frame: it must map to the world point
// drawn under the pointer, not to one worked out for the old size.
TEST_F(Input, ClickRightAfterAResizeMapsOnTheFrameTheOperatorSees) {
  reset_seen();
  ASSERT_NE(REGISTERMOUSEEVENT(MAIN_WINDOW, MOUSE_RIGHT_DOWN, record_click), 0);
  const double west = -117.4, north = 32.9, east = -116.6, south = 32.3;
  const WorldPoint whale{-116.9, 32.45};
  auto repaint = [&](bool with_whale) {
    ASSERT_NE(SETWINDOW(true, west, north, east, south), 0);
    CLEARSCREEN();
    if (with_whale) {
      SETCOLOR(RED);
      MOVETO_W(whale.x, whale.y);
      LINETO_W(whale.x, whale.y);
    }
    present_frame();
  };
  struct Size {
    int width, height;
  };
  for (const Size to : {Size{1400, 900}, Size{800, 500}}) {
    SCOPED_TRACE(std::to_string(to.width) + " x " + std::to_string(to.height));
    // Goes back to the first size, so that the second pass also starts from 1152 x 645 and not
    // from 1400 x 900.
    start_test_window_layer(1152, 645);
    repaint(false);
    repaint(false);
    start_test_window_layer(to.width, to.height);
    repaint(true);
    // The box's edges lie on the first and last pixel, hence the size less one. At 1400 x 900 the
    // whale is at x = 0.5 * 1399 / 0.8 = 874 and y = 0.45 * 899 / 0.6 = 674, rounded. Worked out
    // for the old width, x would be 719.
    const double xpix = (east - west) / (to.width - 1), ypix = (north - south) / (to.height - 1);
    const int px = static_cast<int>(std::lround((whale.x - west) / xpix));
    const int py = static_cast<int>(std::lround((north - whale.y) / ypix));
    // Makes sure the click lands on the drawn whale before the mapping is judged.
    ASSERT_EQ(frame_pixel_index(px, py), RED);
    inject_mouse(MOUSE_RIGHT_DOWN, px, py);
    const WorldPoint clicked = GETWINDOWCOORD(seen.x, seen.y);
    // Rounding to a whole pixel moves the point by at most half a pixel, so that is all the error
    // allowed.
    EXPECT_NEAR(clicked.x, whale.x, xpix / 2);
    EXPECT_NEAR(clicked.y, whale.y, ypix / 2);
  }
}

TEST_F(Input, TypedLineReachesABlockedReadWhileAnotherThreadDraws) {
  ASSERT_TRUE(open_window(PROMPT_WINDOW, "", "Input hydrophone spacing distance"));
  std::promise<std::string> got;
  std::thread reader([&] {
    std::string line;
    bool ok = read_line(PROMPT_WINDOW, line);
    got.set_value(ok ? line : "(no line)");
  });
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread drawer([&] {
    while (!stop) {
      CLEARSCREEN();
      SETCOLOR(RED);
      RECTANGLE(SHAPE_FILLED, 0, 0, 100, 100);
      present_frame();
      ++frames;
    }
  });
  auto answer = got.get_future();
  EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout) << "the read waits for Enter";
  ASSERT_TRUE(inject_typed_line(PROMPT_WINDOW, "2.5"));
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer.get(), "2.5");
  reader.join();
  stop = true;
  // The drawer looks at `stop` only between frames, so after the join the last frame is a finished
  // one and its red square can be checked.
  drawer.join();
  EXPECT_GT(frames, 0);
  EXPECT_EQ(frame_pixel_index(50, 50), RED);
  close_window(PROMPT_WINDOW);
}

TEST_F(Input, ClickDuringAPromptReachesItsCallbackAndFocusGoesBack) {
  reset_seen();
  ASSERT_NE(REGISTERMOUSEEVENT(MAIN_WINDOW, MOUSE_LEFT_DOWN, record_click), 0);
  ASSERT_TRUE(open_window(PROMPT_WINDOW, "", "Input comment"));
  std::promise<std::string> got;
  std::thread reader([&] {
    std::string line;
    got.set_value(read_line(PROMPT_WINDOW, line) ? line : "(no line)");
  });
  // Without this wait the later check that the prompt has lost the focus could pass merely because
  // it never had it.
  EXPECT_TRUE(eventually_focused(PROMPT_WINDOW)) << "a new prompt takes the focus";
  // The operator clicks the plot: the frame becomes the active window...
  inject_mouse(MOUSE_LEFT_DOWN, 310, 210);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_FALSE(window_has_focus(PROMPT_WINDOW));
  // ...unless the callback sends the focus back, as the system's do.
  seen.focus_prompt = true;
  inject_mouse(MOUSE_LEFT_DOWN, 300, 200);
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.x, 300);
  EXPECT_EQ(seen.y, 200);
  EXPECT_TRUE(eventually_focused(PROMPT_WINDOW));
  // The read began before both clicks and must still be waiting for this line.
  ASSERT_TRUE(inject_typed_line(PROMPT_WINDOW, "whales to the north"));
  auto answer = got.get_future();
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  reader.join();
  close_window(PROMPT_WINDOW);
}

}  // namespace
