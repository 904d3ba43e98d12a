// Test hooks of the window layer, for unit tests that draw the plot, click
// on it or answer prompts without a real screen.
//
// start_test_window_layer() starts the layer inside the test process: the GUI
// (with Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise) runs
// on a thread of its own, the drawing area has a fixed size, and the text
// backend is installed. The test's own thread then plays the main program:
// it draws through window.h, writes and reads lines through textio.h. Clicks
// and typed lines are delivered to the same widget handlers that real input
// reaches, on the GUI thread.
//
//   #include "platform/window_test.h"
//
//   TEST(Plot, ShipDotIsBlue) {
//     start_test_window_layer(800, 600);   // once per process; later calls resize
//     reset_test_window_layer();           // fresh colours, windows, callbacks
//     REDRAW();                            // draws and presents a frame
//     EXPECT_EQ(frame_pixel_index(400, 300), BLUE);
//     save_frame_png("/tmp/plot.png");     // to look at it when a test fails
//   }
//
//   TEST(Prompts, SpacingIsRead) {
//     start_test_window_layer(800, 600);
//     reset_test_window_layer();
//     std::thread prompt([] { GET_HPSPACE(); });      // blocks in read_line(20)
//     ASSERT_TRUE(inject_typed_line(PROMPT_WINDOW, "abc"));   // waits for the window
//     ASSERT_TRUE(inject_typed_line(PROMPT_WINDOW, "2.5"));
//     prompt.join();
//     EXPECT_FALSE(window_is_open(PROMPT_WINDOW));
//     // written_lines(PROMPT_WINDOW) (textio.h) holds every line written to it.
//   }
//
//   inject_mouse(MOUSE_LEFT_DOWN, 100, 200);  // returns after the callbacks ran
//
// A frame is what present_frame() handed over last: frame_pixel_* read that,
// not a drawing in progress. All hooks may be called from any thread but the
// GUI thread, unless said otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Starts the layer (first call) with a drawing area of width x height pixels;
// a later call only changes the size. Returns once the GUI is running.
void start_test_window_layer(int width = 800, int height = 600);

// Ends the GUI thread. GoogleTest programs get this at the end of the run
// (see the end of this header); other programs (benchmarks) call it before
// main returns, so that the GUI is gone before the process's exit handlers
// tear down what it uses. The layer cannot be started again afterwards. A
// program that returns from main without it ends at once with main's status
// (no further exit handlers run).
void stop_test_window_layer();

// Closes every child window, drops typed and written lines and mouse
// registrations, restores the default colours, font and world window, and
// forgets the last frame. Call at the start of each test.
void reset_test_window_layer();

// The last presented frame: its size, a pixel as a palette index (-1 when the
// colour is none of the sixteen, or outside the frame) or as 0xRRGGBB.
int frame_width();
int frame_height();
int frame_pixel_index(int x, int y);
uint32_t frame_pixel_rgb(int x, int y);
// Counts the pixels of a palette colour inside a rectangle (corners included).
int count_frame_pixels(int index, int x1, int y1, int x2, int y2);
// Times the program rang the bell (ring_bell) since the layer started.
int bell_rings();
// Writes the last frame as a PNG file; false when it cannot.
bool save_frame_png(const std::string& path);

// A mouse event on window 0's drawing area, as the operator's button gives
// it: MOUSE_LEFT_DOWN, MOUSE_LEFT_DOUBLE, MOUSE_RIGHT_DOWN or
// MOUSE_RIGHT_DOUBLE at pixel (x, y). Returns after the registered callback
// has run (on the GUI thread).
void inject_mouse(int32_t event, int x, int y);

// Types the line into the window's input line and presses Enter. For a child
// window it first waits (up to timeout_ms) until the window is open; for
// window 0 until a read or pause waits on it. False when that never happens.
bool inject_typed_line(int unit, std::string_view text, int timeout_ms = 5000);

// The number of the open child window with this name (e.g. "USER"), waiting
// up to timeout_ms for it to open; -1 when none opens.
int wait_window_named(std::string_view name, int timeout_ms = 5000);

// Child windows and the main window's messages: whether the number is open,
// the title on its screen window ("" when not open; for window 0 the
// frame's), the lines the program wrote to it while (last) open (window 0:
// the latest few thousand), and the lines its screen window shows now, typed
// lines echoed included.
bool window_is_open(int unit);
std::string window_title(int unit);
std::vector<std::string> window_lines(int unit);
std::vector<std::string> window_shown_lines(int unit);

// How many lines the window's text pane shows whole (cut neither at its top
// nor at its bottom edge), scrolled as it is now.
int window_whole_lines_shown(int unit);

// Whether the window's input line has the keyboard focus (window 0: the
// message area's input line).
bool window_has_focus(int unit);

// Where a child window is on the screen, and the screen's usable area, in
// pixels.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};
ScreenRect window_screen_rect(int unit);
ScreenRect available_screen_rect();

// The About text as the Help menu's About item shows it (the item is
// triggered and its box closed again).
std::string about_text();

// Runs fn on the GUI thread and returns when it is done; and whether the
// calling thread is the GUI thread.
void run_on_gui_thread(const std::function<void()>& fn);
bool on_gui_thread();

// With GoogleTest (included before this header), the GUI thread ends when
// the tests have run.
#ifdef GOOGLETEST_INCLUDE_GTEST_GTEST_H_
namespace window_test_detail {
struct StopWindowLayer : ::testing::Environment {
  void TearDown() override { stop_test_window_layer(); }
};
inline ::testing::Environment* const stop_window_layer =
    ::testing::AddGlobalTestEnvironment(new StopWindowLayer);
}  // namespace window_test_detail
#endif
