// The device log GPS.ERR in the working directory: rewritten at start-up and
// kept open for the run. The GPS and bearing readers, the comment action and
// the stopwatch append lines. Each line is written exactly as given (a caller
// that writes a plain line puts its leading blank in itself) and reaches the
// file at once, so the log survives a crash.
#pragma once

#include <string_view>

// Creates or rewrites GPS.ERR. Returns false when it cannot be created.
bool open_device_log();
// An empty line (of any origin, a view without storage included) is written as
// an empty line.
void device_log_line(std::string_view line);
void close_device_log();
