// bronvelt.conf is parsed by libinih (Debian's libinih); this file knows the
// keys, their ranges and the words of the messages.
#include "core/settings.h"

#include <ini.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "core/textfile.h"
#include "platform/serial.h"

Settings SETTINGS;

namespace {

// A check of one value: true when it can be used, the value stored.
using ValueReader = std::function<bool(Settings&, std::string_view)>;

bool parse_number(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

ValueReader number_in(double Settings::*field, double low, double high, bool low_open = false) {
  return [=](Settings& s, std::string_view text) {
    double v = 0;
    if (!parse_number(text, v) || v > high || v < low || (low_open && v == low)) return false;
    s.*field = v;
    return true;
  };
}

ValueReader whole_in(int32_t Settings::*field, int32_t low, int32_t high) {
  return [=](Settings& s, std::string_view text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < low || v > high) return false;
    s.*field = v;
    return true;
  };
}

ValueReader baud(int32_t Settings::*field) {
  return [=](Settings& s, std::string_view text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !serial_speed_supported(v)) return false;
    s.*field = v;
    return true;
  };
}

// HOST:PORT, the host a name or an IPv4 address (a broadcast or multicast
// address is allowed), the port 1-65535; empty turns the feed off.
bool read_udp_target(Settings& s, std::string_view text) {
  if (text.empty()) {
    s.bridge_udp.clear();
    return true;
  }
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  int p = 0;
  auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
  if (ec != std::errc() || ptr != port.data() + port.size() || p < 1 || p > 65535) return false;
  s.bridge_udp = std::string(text);
  return true;
}

// A talker beginning with P marks a maker's own (proprietary) sentence: a
// plotter would read the target sentence as something else.
bool read_talker(Settings& s, std::string_view text) {
  if (text.size() != 2 || !std::isupper(static_cast<unsigned char>(text[0])) ||
      !std::isupper(static_cast<unsigned char>(text[1])) || text[0] == 'P')
    return false;
  s.bridge_talker = std::string(text);
  return true;
}

struct KeyRule {
  SettingsKey key;
  ValueReader read;
};

const std::vector<KeyRule>& rules() {
  static const std::vector<KeyRule> table = {
      {{"zone", "radius_m", "A DISTANCE IN METRES FROM 0 (NO ZONE) TO 100000"},
       number_in(&Settings::zone_radius_m, 0, 100000)},
      {{"zone", "centre_astern_m", "A DISTANCE IN METRES FROM 0 TO 20000"},
       number_in(&Settings::zone_centre_astern_m, 0, 20000)},
      {{"bridge", "udp", "HOST:PORT (A PORT FROM 1 TO 65535), OR NOTHING FOR NO FEED"}, read_udp_target},
      {{"bridge", "talker", "TWO CAPITAL LETTERS, NOT BEGINNING WITH P (P MARKS A MAKER'S OWN SENTENCES)"},
       read_talker},
      {{"health", "gps_age_amber_s", "A NUMBER OF SECONDS ABOVE 0, AT MOST 86400"},
       number_in(&Settings::gps_age_amber_s, 0, 86400, true)},
      {{"health", "gps_age_red_s", "A NUMBER OF SECONDS ABOVE 0, AT MOST 86400"},
       number_in(&Settings::gps_age_red_s, 0, 86400, true)},
      {{"health", "bearing_quiet_amber_min", "A NUMBER OF MINUTES ABOVE 0, AT MOST 1440"},
       number_in(&Settings::bearing_quiet_amber_min, 0, 1440, true)},
      {{"health", "clock_amber_s", "A NUMBER OF SECONDS ABOVE 0, AT MOST 86400"},
       number_in(&Settings::clock_amber_s, 0, 86400, true)},
      {{"health", "clock_red_s", "A NUMBER OF SECONDS ABOVE 0, AT MOST 86400"},
       number_in(&Settings::clock_red_s, 0, 86400, true)},
      {{"ports", "gps_baud", "A LINE SPEED THE SERIAL PORTS OFFER (4800, 9600, 38400, ...)"},
       baud(&Settings::gps_baud)},
      {{"ports", "bearing_baud", "A LINE SPEED THE SERIAL PORTS OFFER (4800, 9600, 38400, ...)"},
       baud(&Settings::bearing_baud)},
      {{"fix", "capture_nm", "A DISTANCE IN NAUTICAL MILES ABOVE 0, AT MOST 50"},
       number_in(&Settings::fix_capture_nm, 0, 50, true)},
      {{"fix", "sigma_deg", "A NUMBER OF DEGREES ABOVE 0, AT MOST 45"},
       number_in(&Settings::fix_sigma_deg, 0, 45, true)},
      {{"fix", "depth_min_m", "A DEPTH IN METRES FROM 0 TO 3000"}, number_in(&Settings::fix_depth_min_m, 0, 3000)},
      {{"fix", "depth_max_m", "A DEPTH IN METRES FROM 0 TO 3000"}, number_in(&Settings::fix_depth_max_m, 0, 3000)},
      {{"fix", "swim_mps", "A SPEED IN METRES A SECOND FROM 0 (A STILL WHALE) TO 10"},
       number_in(&Settings::fix_swim_mps, 0, 10)},
      {{"fix", "array_depth_m", "A DEPTH IN METRES FROM 0 TO 1000"}, number_in(&Settings::fix_array_depth_m, 0, 1000)},
      {{"associate", "window_min", "A NUMBER OF MINUTES ABOVE 0, AT MOST 1440"},
       number_in(&Settings::associate_window_min, 0, 1440, true)},
      {{"associate", "propose_at", "A WHOLE NUMBER OF BEARINGS FROM 3 TO 1000"},
       whole_in(&Settings::associate_propose_at, 3, 1000)},
  };
  return table;
}

// The text fed to libinih a line at a time, counting lines so that every
// value handed back can be named by its line. Debian's libinih is a shared
// library built to read lines of at most 199 characters (its INI_MAX_LINE
// is fixed when it is built); a longer line it would cut in two and read
// its tail as a line of its own, so that a long comment could end in a
// setting. Each line is therefore handed over whole or not at all: a long
// comment goes in cut short (still a comment), any other long line is
// refused here with its own line number.
struct TextStream {
  std::string_view rest;
  int current_line = 0;  // line of the chunk handed out last
  std::optional<SettingsProblem> too_long;
};

constexpr const char* INI_COMMENT_STARTS = ";#";  // libinih's comment prefixes at the start of a line

char* next_chunk(char* out, int size, void* stream) {
  auto& s = *static_cast<TextStream*>(stream);
  if (s.rest.empty() || size < 3 || s.too_long) return nullptr;
  const std::size_t end = std::min(s.rest.find('\n'), s.rest.size());
  std::string_view line = s.rest.substr(0, end);
  s.rest.remove_prefix(std::min(end + 1, s.rest.size()));
  ++s.current_line;
  const std::size_t room = static_cast<std::size_t>(size) - 2;  // the line end and the NUL
  if (line.size() > room) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || !std::strchr(INI_COMMENT_STARTS, line[first])) {
      s.too_long = SettingsProblem{s.current_line, "A LINE LONGER THAN " + std::to_string(room) +
                                                       " CHARACTERS THAT IS NOT A COMMENT"};
      return nullptr;
    }
    line = line.substr(0, room);
  }
  std::memcpy(out, line.data(), line.size());
  out[line.size()] = '\n';
  out[line.size() + 1] = '\0';
  return out;
}

struct Reading {
  TextStream stream;
  SettingsReading result;
  std::set<std::string> unknown_sections;
  std::map<std::string, int> key_lines;  // "section.key" -> the line it was last set on
};

int take_value(void* user, const char* section, const char* name, const char* value) {
  auto& r = *static_cast<Reading*>(user);
  if (r.result.error) return 1;  // the first bad value is the one reported
  int line = r.stream.current_line;
  bool section_known = false;
  // Names are matched whatever their case: "[Zone]" is the zone the
  // operator meant, not an unknown section that leaves the default in force.
  for (const auto& rule : rules()) {
    if (strcasecmp(rule.key.section, section) != 0) continue;
    section_known = true;
    if (strcasecmp(rule.key.key, name) != 0) continue;
    r.key_lines[std::string(rule.key.section) + "." + rule.key.key] = line;
    if (!rule.read(r.result.values, value))
      r.result.error = SettingsProblem{line, "[" + std::string(section) + "] " + name + " MUST BE " +
                                                 rule.key.expected + ", NOT \"" + value + "\""};
    return 1;
  }
  if (!section_known) {
    if (r.unknown_sections.insert(section).second)
      r.result.warnings.push_back({line, "UNKNOWN SECTION [" + std::string(section) + "], IGNORED"});
  } else {
    r.result.warnings.push_back(
        {line, "UNKNOWN KEY " + std::string(name) + " IN SECTION [" + section + "], IGNORED"});
  }
  return 1;
}

// Thresholds that only work in order; the fault is named on the later of
// the two lines (at least one of them is in the file, as the defaults are in order).
void check_pairs(Reading& reading) {
  SettingsReading& r = reading.result;
  auto later_line = [&](const char* a, const char* b) {
    return std::max(reading.key_lines[a], reading.key_lines[b]);
  };
  const Settings& s = r.values;
  if (!r.error && s.gps_age_red_s <= s.gps_age_amber_s)
    r.error = SettingsProblem{later_line("health.gps_age_amber_s", "health.gps_age_red_s"),
                              "[health] gps_age_red_s MUST BE ABOVE gps_age_amber_s"};
  if (!r.error && s.clock_red_s <= s.clock_amber_s)
    r.error = SettingsProblem{later_line("health.clock_amber_s", "health.clock_red_s"),
                              "[health] clock_red_s MUST BE ABOVE clock_amber_s"};
  if (!r.error && s.fix_depth_max_m < s.fix_depth_min_m)
    r.error = SettingsProblem{later_line("fix.depth_min_m", "fix.depth_max_m"),
                              "[fix] depth_max_m MUST NOT BE LESS THAN depth_min_m"};
}

}  // namespace

SettingsReading read_settings_text(std::string_view text) {
  Reading r;
  r.stream.rest = text;
  int first_bad_line = ini_parse_stream(next_chunk, &r.stream, take_value, &r);
  if (!r.result.error && r.stream.too_long && (first_bad_line <= 0 || first_bad_line > r.stream.too_long->line))
    r.result.error = r.stream.too_long;
  if (!r.result.error && first_bad_line > 0)
    r.result.error = SettingsProblem{first_bad_line, "EXPECTED [SECTION] OR key = value"};
  if (auto nul = text.find('\0'); !r.result.error && nul != std::string_view::npos) {
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n'));
    r.result.error = SettingsProblem{line, "A NUL CHARACTER: THIS IS NOT A TEXT FILE"};
  }
  check_pairs(r);
  return r.result;
}

SettingsReading read_settings_file(const std::string& path) {
  SettingsReading result;
  std::error_code absent;
  if (!std::filesystem::exists(path, absent) && !absent) return result;  // no file: the defaults
  // Only a regular file: a FIFO there would hold the start-up for good.
  std::string why;
  std::FILE* in = open_regular_file(path, why);
  std::string text;
  bool failed = in == nullptr;
  if (in) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    failed = std::ferror(in) != 0;
    std::fclose(in);
  }
  if (failed) {
    result.error = SettingsProblem{0, "CANNOT BE READ"};
    return result;
  }
  return read_settings_text(text);
}

const std::vector<SettingsKey>& settings_keys() {
  static const std::vector<SettingsKey> keys = [] {
    std::vector<SettingsKey> out;
    for (const auto& rule : rules()) out.push_back(rule.key);
    return out;
  }();
  return keys;
}
