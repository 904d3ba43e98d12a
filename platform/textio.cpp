/*
 * Routes text lines and typed input to the installed backend, using standard output and input
 * where it supplies no function. Calls copy the tap or backend under one mutex and run the copy
 * after releasing it, so a read waiting for the operator doesn't block writers.
 */
#include "platform/textio.h"

#include <cstdio>
#include <iostream>
#include <mutex>

namespace {

std::mutex mutex;
TextBackend backend;
bool have_backend = false;
constinit TextTap tap;

TextTap current_tap() {
  std::lock_guard<std::mutex> lock(mutex);
  return tap;
}

TextBackend current() {
  std::lock_guard<std::mutex> lock(mutex);
  return have_backend ? backend : TextBackend{};
}

}  // namespace

void install_text_backend(TextBackend b) {
  std::lock_guard<std::mutex> lock(mutex);
  backend = std::move(b);
  have_backend = true;
}

// A call that copied the backend earlier may still be running in it after this returns, so
// whatever its functions capture must outlive such calls.
void remove_text_backend() {
  std::lock_guard<std::mutex> lock(mutex);
  backend = TextBackend{};
  have_backend = false;
}

void write_line(int unit, std::string_view text) {
  if (auto written = current_tap().written) written(unit, text);
  TextBackend b = current();
  if (b.write_line) {
    b.write_line(unit, text);
    return;
  }
  std::cout << text << '\n' << std::flush;
}

bool read_line(int unit, std::string& line) {
  // A tap that returns false passes the read on.
  if (auto typed = current_tap().typed; typed && typed(line)) return true;
  TextBackend b = current();
  if (b.read_line) return b.read_line(unit, line);
  if (!std::getline(std::cin, line)) return false;
  // Input ending in CRLF keeps its '\r' after getline: "12\r" becomes "12".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void PAUSE(std::string_view notice) {
  TextBackend b = current();
  if (b.pause) {
    b.pause(notice);
    return;
  }
  // Using the calls above lets the tap see the notice and supply the Enter.
  write_line(MAIN_WINDOW, notice);
  std::string ignored;
  read_line(MAIN_WINDOW, ignored);
}

bool open_window(int unit, std::string_view name, std::string_view title) {
  TextBackend b = current();
  if (b.open_window) return b.open_window(unit, name, title);
  return true;
}

void close_window(int unit) {
  TextBackend b = current();
  if (b.close_window) b.close_window(unit);
}

void set_text_tap(TextTap t) {
  std::lock_guard<std::mutex> lock(mutex);
  tap = t;
}
