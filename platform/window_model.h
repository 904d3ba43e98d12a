// Inside the window layer: what the main program's thread and the GUI thread
// share. The program side changes `shared` under its mutex and asks for a
// sync; the GUI side (window_widgets.cpp) brings its widgets up to date from
// it. The GUI thread never waits for the main program's thread; the main
// program's thread waits only for typed lines. No Qt type appears here.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace window_internal {

// Lines kept per window: enough to scroll back through a replay's last legs,
// few enough that a burst of tens of thousands stays cheap.
constexpr size_t KEPT_LINES = 3000;

struct TextWindow {
  bool open = false;
  std::string name, title;
  std::vector<std::string> lines;    // written by the program while open (the latest)
  std::deque<std::string> pending;   // lines and echoes the screen has not shown yet
  std::deque<std::string> typed;     // entered, waiting for a read
  uint64_t generation = 0;           // changes at every open and close
  bool has_geometry = false;
  WindowGeometry geometry;
  bool geometry_dirty = false;
  bool focus_request = false;
};

struct Shared {
  std::mutex mutex;
  std::condition_variable typed_cv;
  std::map<int, TextWindow> windows;  // 0: the message area of the frame
  int main_reads = 0;                 // reads waiting on window 0
  bool main_pause = false;            // one of them is a pause
  std::string title, about;
  bool title_dirty = false;
  int cell_w = 8, cell_h = 15;        // character cell of the frame's font
  bool maximise_request = false;
  bool frame_geometry_request = false;
  WindowGeometry frame_geometry;
  bool main_geometry_set = false;
  WindowGeometry main_geometry;
};

extern Shared shared;

// Mouse callbacks of window 0, by event code.
struct MouseRegistry {
  std::mutex mutex;
  std::map<int32_t, MouseCallback> callbacks;
};
extern MouseRegistry mouse;

// Whether the GUI thread is up and taking work.
extern std::atomic<bool> gui_running;

// Times ring_bell was called in this run.
extern std::atomic<int> bells_rung;

// Asks the GUI to bring its widgets up to date with `shared` (any thread).
void request_sync();

// A title as the system passes it: up to its NUL, without trailing blanks.
std::string title_text(std::string_view s);

// Hands a typed line over: queued for the window's read and echoed. The
// message area takes a line only while a read or pause waits on it, so an
// Enter pressed by mistake cannot skip a later pause.
void enter_line(int unit, const std::string& text);

// Runs the callback registered for the event, if any (GUI thread).
void dispatch_mouse(int32_t event, int32_t state, int32_t x, int32_t y);

// Makes the text windows of textio.h the ones of this layer (window_text.cpp).
void install_window_text_backend();

}  // namespace window_internal
