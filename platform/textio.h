// Lines of text and typed entries: the main window's messages (window 0), the
// operator prompt (window 20) and the replay's "USER" window. The window layer
// installs its backend when it starts; until then (and in unit tests that run
// without it) lines go to standard output and typed lines come from a test
// queue or standard input.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int MAIN_WINDOW = 0;
constexpr int PROMPT_WINDOW = 20;

// Writes one line to a window (and to standard output for the main window).
void write_line(int unit, std::string_view text);

// Waits for the operator to type a line in the window and press Enter.
// Returns false when no line can come any more (the program is closing, or
// standard input ended).
bool read_line(int unit, std::string& line);

// Shows the notice on the main window and waits for Enter.
void PAUSE(std::string_view notice);

// Opens a child text window under the number with a name and a title; the
// replay's window is named "USER". Closing frees the number.
bool open_window(int unit, std::string_view name, std::string_view title);
void close_window(int unit);

// What the window layer supplies.
struct TextBackend {
  std::function<void(int, std::string_view)> write_line;
  std::function<bool(int, std::string&)> read_line;
  std::function<void(std::string_view)> pause;
  std::function<bool(int, std::string_view, std::string_view)> open_window;
  std::function<void(int)> close_window;
};
void install_text_backend(TextBackend backend);
void remove_text_backend();

// An observer of every line written, and a source of typed lines that the
// next reads take before the backend or standard input (tests use these
// through textio_test.h).
struct TextTap {
  void (*written)(int unit, std::string_view text) = nullptr;
  bool (*typed)(std::string& line) = nullptr;
};
void set_text_tap(TextTap tap);
