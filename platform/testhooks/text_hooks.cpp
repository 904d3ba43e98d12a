/*
 * Records what the program writes, by unit, and feeds it queued typed lines. A static initializer
 * installs both callbacks; it stands below the containers because statics in one file are built in
 * order. One mutex guards both containers.
 */
#include <deque>
#include <map>
#include <mutex>

#include "platform/textio.h"
#include "platform/textio_test.h"

namespace {

std::mutex mutex;
std::map<int, std::vector<std::string>> written;
std::deque<std::string> typed;

void record_written(int unit, std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex);
  auto& lines = written[unit];
  lines.emplace_back(text);
  if (lines.size() > 100000) lines.erase(lines.begin(), lines.begin() + 50000);
}

bool take_typed(std::string& line) {
  std::lock_guard<std::mutex> lock(mutex);
  if (typed.empty()) return false;
  line = std::move(typed.front());
  typed.pop_front();
  return true;
}

// A test program that uses these hooks links this file, and watches the
// lines from its start on.
[[maybe_unused]] const bool tap_set = (set_text_tap({record_written, take_typed}), true);

}  // namespace

std::vector<std::string> written_lines(int unit) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = written.find(unit);
  return it == written.end() ? std::vector<std::string>{} : it->second;
}

void clear_written_lines() {
  std::lock_guard<std::mutex> lock(mutex);
  written.clear();
  typed.clear();
}

void queue_typed_line(std::string line) {
  std::lock_guard<std::mutex> lock(mutex);
  typed.push_back(std::move(line));
}
