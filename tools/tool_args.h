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

#include "core/version.h"

// The tool's own name, for its messages; each tool defines it.
extern const char* const TOOL_NAME;

[[noreturn]] inline void usage_error(const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", TOOL_NAME, message.c_str());
  std::exit(2);
}

// --help prints USAGE and --version the tool's version: either ends the tool
// with status 0; any other argument is left to the tool.
inline void answer_help_or_version(const std::string& arg, const char* usage) {
  if (arg == "--help" || arg == "-h") {
    std::fputs(usage, stdout);
    std::exit(0);
  }
  if (arg == "--version") {
    std::printf("%s %s\n", TOOL_NAME, BRONVELT_VERSION);
    std::exit(0);
  }
}

// An option as given: "--name=value", or "--name" whose value is the next
// argument.
struct OptionArg {
  std::string name, value;
  bool has_value = false;  // given with "="
};
inline OptionArg split_option(const std::string& arg) {
  OptionArg a{arg, "", false};
  if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
    a.name = arg.substr(0, eq);
    a.value = arg.substr(eq + 1);
    a.has_value = true;
  }
  return a;
}
// The option's value: given with "=", else the next argument (I moves on).
inline std::string option_value(const OptionArg& a, int argc, char** argv, int& i) {
  if (a.has_value) return a.value;
  if (i + 1 >= argc) usage_error(a.name + " wants a value");
  return argv[++i];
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
