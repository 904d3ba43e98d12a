// The text backend of textio.h on the window layer: lines written to the
// message area or a child window, reads and pauses waiting for the operator's
// Enter, child windows opened and closed. It works on the shared model only;
// the GUI shows the changes at its next sync.
#include <cstdio>

#include "platform/textio.h"
#include "platform/window_model.h"

namespace window_internal {

namespace {

// The line goes into two lists under one lock: lines is the history, pending is what the next sync
// moves to the screen. A unit with no open window falls back to the main window, so its text is
// not lost.
void backend_write_line(int unit, std::string_view text) {
  bool to_main;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    to_main = unit == MAIN_WINDOW || it == shared.windows.end() || !it->second.open;
    TextWindow& w = shared.windows[to_main ? MAIN_WINDOW : unit];
    w.lines.emplace_back(text);
    // The history may grow to twice KEPT_LINES before it is cut to the newest KEPT_LINES, so the
    // costly erase at the front is rare. With a limit of 1000, the 2001st line leaves 1000.
    if (w.lines.size() > 2 * KEPT_LINES) w.lines.erase(w.lines.begin(), w.lines.end() - KEPT_LINES);
    w.pending.emplace_back(text);
    if (w.pending.size() > KEPT_LINES) w.pending.pop_front();
  }
  if (to_main) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
  request_sync();
}

// Blocks until a line is typed; returns false, with line untouched, when the window is closed or
// reopened meanwhile or the GUI stops.
bool backend_read_line(int unit, std::string& line, bool pause) {
  std::unique_lock<std::mutex> lock(shared.mutex);
  auto it = shared.windows.find(unit);
  const int u = (unit != MAIN_WINDOW && it != shared.windows.end() && it->second.open) ? unit : MAIN_WINDOW;
  const uint64_t generation = shared.windows[u].generation;
  if (u == MAIN_WINDOW) {
    ++shared.main_reads;
    shared.main_pause = pause;
    // Lines entered before this read must not answer it. One typed while the lock is released
    // below still counts, because the wait checks typed before it sleeps.
    shared.windows[MAIN_WINDOW].typed.clear();
    lock.unlock();
    request_sync();
    lock.lock();
  }
  shared.typed_cv.wait(lock, [&] {
    const TextWindow& w = shared.windows[u];
    return !w.typed.empty() || w.generation != generation || !gui_running;
  });
  TextWindow& w = shared.windows[u];
  bool got = false;
  // After a reopening, a typed line belongs to the new window's reader and stays queued.
  if (!w.typed.empty() && w.generation == generation) {
    line = std::move(w.typed.front());
    w.typed.pop_front();
    got = true;
  }
  if (u == MAIN_WINDOW) {
    --shared.main_reads;
    if (shared.main_reads == 0) shared.main_pause = false;
    lock.unlock();
    request_sync();
  }
  return got;
}

bool backend_open_window(int unit, std::string_view name, std::string_view title) {
  if (unit == MAIN_WINDOW) return true;  // the frame's own window is always there
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    TextWindow& w = shared.windows[unit];
    w.open = true;
    w.name = std::string(name);
    w.title = title_text(title);
    w.lines.clear();
    w.pending.clear();
    w.typed.clear();
    w.has_geometry = w.geometry_dirty = false;
    w.focus_request = true;
    // The new number ends reads begun on the previous window and makes the sync replace its
    // widget.
    ++w.generation;
  }
  shared.typed_cv.notify_all();
  request_sync();
  return true;
}

void backend_close_window(int unit) {
  if (unit == MAIN_WINDOW) return;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    if (it == shared.windows.end() || !it->second.open) return;
    // The entry stays in the map, so its lines remain until the unit is opened again.
    it->second.open = false;
    it->second.typed.clear();
    it->second.pending.clear();
    ++it->second.generation;
  }
  shared.typed_cv.notify_all();
  request_sync();
}

}  // namespace

void install_window_text_backend() {
  TextBackend b;
  b.write_line = backend_write_line;
  b.read_line = [](int unit, std::string& line) { return backend_read_line(unit, line, false); };
  // The notice is written as an ordinary line, and whatever is typed before Enter is dropped.
  b.pause = [](std::string_view notice) {
    write_line(MAIN_WINDOW, notice);
    std::string ignored;
    backend_read_line(MAIN_WINDOW, ignored, true);
  };
  b.open_window = backend_open_window;
  b.close_window = backend_close_window;
  install_text_backend(std::move(b));
}

}  // namespace window_internal
