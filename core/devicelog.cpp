#include "core/devicelog.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex mutex;
std::FILE* log_file = nullptr;
}  // namespace

bool open_device_log() {
  std::lock_guard<std::mutex> lock(mutex);
  if (log_file) std::fclose(log_file);
  log_file = std::fopen("GPS.ERR", "w");
  return log_file != nullptr;
}

void device_log_line(std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!log_file) return;  // no log (a unit test, or it could not be created)
  // An empty text may have no storage at all (a device that sent only a line
  // end): the C library is never handed its null pointer.
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), log_file);
  std::fputc('\n', log_file);
  std::fflush(log_file);
}

void close_device_log() {
  std::lock_guard<std::mutex> lock(mutex);
  if (log_file) std::fclose(log_file);
  log_file = nullptr;
}
