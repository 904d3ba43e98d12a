// Reading the command line of the offline tools (bronvelt-locate,
// bronvelt-export) the same way: a wrong argument is named on standard error
// and ends the tool with status 2.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The tool's own name, for its messages; each tool defines it.
extern const char* const TOOL_NAME;

[[noreturn]] inline void usage_error(const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", TOOL_NAME, message.c_str());
  std::exit(2);
}

// A finite number written in full (nothing after it).
inline bool parse_double(std::string_view s, double& v) {
  if (s.empty()) return false;
  std::string text(s);
  char* end = nullptr;
  errno = 0;
  v = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno == 0 && std::isfinite(v);
}

// A time of day HHMM as minutes after midnight; `name` is the option's.
inline int parse_hhmm(const std::string& name, std::string_view s) {
  bool digits = !s.empty() && s.size() <= 4;
  for (char c : s) digits = digits && c >= '0' && c <= '9';
  int v = digits ? std::atoi(std::string(s).c_str()) : -1;
  if (v < 0 || v / 100 > 23 || v % 100 > 59)
    usage_error(name + " wants a time of day HHMM (0000 to 2359), not '" + std::string(s) + "'");
  return v / 100 * 60 + v % 100;
}
