// The window layer's shared model and the operations of window.h that only
// change it: titles, sizes, focus requests and mouse registrations. The GUI
// picks the changes up at its next sync.
#include "platform/window_model.h"

#include "platform/textio.h"

namespace window_internal {

// Records what the program asks for and leaves the widgets alone. Each operation checks its
// arguments, changes the shared state under a mutex and, where the screen must follow, calls
// request_sync once the lock is released. Typed lines and clicks come the other way: enter_line
// queues text and wakes waiting reads, while dispatch_mouse looks up the callback
// REGISTERMOUSEEVENT stored.
Shared shared;
MouseRegistry mouse;
std::atomic<bool> gui_running{false};
std::atomic<int> bells_rung{0};

std::string title_text(std::string_view s) {
  // Without a NUL, find gives npos and substr keeps the whole view.
  s = s.substr(0, s.find('\0'));
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

void enter_line(int unit, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    if (unit == MAIN_WINDOW) {
      if (shared.main_reads == 0) return;
    } else if (it == shared.windows.end() || !it->second.open) {
      return;
    }
    // May create window 0's entry; any other unit was found open above.
    TextWindow& w = shared.windows[unit];
    w.typed.push_back(text);
    // A bare Enter is queued, so it can end a pause, but not echoed.
    if (!text.empty()) w.pending.push_back(text);
  }
  // Reads on all windows share this condition variable, so each must wake and check its own queue.
  shared.typed_cv.notify_all();
  request_sync();
}

void dispatch_mouse(int32_t event, int32_t state, int32_t x, int32_t y) {
  MouseCallback callback = nullptr;
  {
    std::lock_guard<std::mutex> lock(mouse.mutex);
    auto it = mouse.callbacks.find(event);
    if (it != mouse.callbacks.end()) callback = it->second;
  }
  // The mutex is already released here, so a callback may itself register callbacks without
  // deadlock.
  if (!callback) return;
  int32_t unit = MAIN_WINDOW;
  callback(unit, event, state, x, y);
}

}  // namespace window_internal

using namespace window_internal;

void QWINSetAboutString(std::string_view text) {
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.about = std::string(text.substr(0, text.find('\0')));
}

bool SETWINDOWCONFIG(const WindowConfig& config) {
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.title = title_text(std::string_view(config.title, sizeof config.title));
    shared.title_dirty = true;
    // Width is in the high 16 bits, height in the low: 0x0008000F gives 8 by 15. A zero in either
    // keeps the old cell.
    const int w = (config.font_size >> 16) & 0xFFFF, h = config.font_size & 0xFFFF;
    if (w > 0 && h > 0) {
      shared.cell_w = w;
      shared.cell_h = h;
    }
  }
  request_sync();
  return true;
}

int32_t SETWSIZEQQ(int32_t unit, const WindowGeometry& geometry) {
  if (geometry.kind != 2 && geometry.kind != 4) return 0;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (unit == FRAME_UNIT) {
      if (geometry.kind == 2) {
        shared.maximise_request = true;
      } else {
        shared.frame_geometry = geometry;
        shared.frame_geometry_request = true;
      }
    } else if (unit == MAIN_WINDOW) {
      shared.main_geometry = geometry;
      shared.main_geometry_set = true;
    } else {
      auto it = shared.windows.find(unit);
      if (it == shared.windows.end() || !it->second.open) return 0;
      it->second.geometry = geometry;
      it->second.has_geometry = true;
      it->second.geometry_dirty = true;
    }
  }
  request_sync();
  return 1;
}

int32_t FOCUSQQ(int32_t unit) {
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    // Window 0 passes even before it has an entry.
    if (unit != MAIN_WINDOW && (it == shared.windows.end() || !it->second.open)) return 0;
    shared.windows[unit].focus_request = true;
  }
  request_sync();
  return 1;
}

int32_t REGISTERMOUSEEVENT(int32_t unit, int32_t event, MouseCallback callback) {
  if (unit != MAIN_WINDOW) return 0;
  const int32_t known = MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE | MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE;
  if (event == 0 || (event & ~known) != 0) return 0;
  std::lock_guard<std::mutex> lock(mouse.mutex);
  // One call may combine events; each bit gets its own entry because dispatch_mouse looks up a
  // single code. A null callback switches the event off.
  for (int32_t bit = 1; bit <= MOUSE_RIGHT_DOUBLE; bit <<= 1)
    if (event & bit) mouse.callbacks[bit] = callback;
  return 1;
}
