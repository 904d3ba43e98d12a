// The twelve lines of BRONVELT2.INP read and checked: see config.h.
#include "core/config.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/freeform.h"

namespace {

// The text of the file, handed out line by line with the line number kept
// for messages. A CR before the line feed is dropped.
class ConfigLines {
 public:
  explicit ConfigLines(std::string_view text) : rest_(text) {}
  bool next(std::string& line) {
    if (rest_.empty()) return false;
    std::size_t end = rest_.find('\n');
    std::string_view taken = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!taken.empty() && taken.back() == '\r') taken.remove_suffix(1);
    line.assign(taken);
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// Each line: what it holds, for messages, and for a number the range the
// program can work with and how the operator is told it.
struct ConfigLine {
  const char* what;
  double low = 0;
  double high = 0;
  const char* expected = nullptr;  // null: any value of the line's type
};

// The one table of the twelve lines and their ranges.
//  - Ports: the device log gives the GPS port two columns, and COM1..COM99
//    name every adapter a ship carries.
//  - The fix interval is compared with the clock's second and the log
//    interval with its minute (0..59): above 60 no value would mean more.
//  - Line ages and the tow distance: non-negative, and far above any survey.
//  - The speed: the simulated ship's, and the first one shown in every mode.
const ConfigLine LINES[] = {
    {},  // lines count from 1
    {"THE BEARING DEVICE PORT", 1, 99, "A PORT NUMBER FROM 1 TO 99"},
    {"THE GPS PORT", 1, 99, "A PORT NUMBER FROM 1 TO 99"},
    {"THE FIX INTERVAL", 1, 60, "A WHOLE NUMBER OF SECONDS FROM 1 TO 60"},
    {"THE LOG INTERVAL", 1, 60, "A WHOLE NUMBER OF MINUTES FROM 1 TO 60"},
    {"THE OLD-LINE TIME", 0, 525600, "MINUTES FROM 0 TO 525600 (A YEAR)"},
    {"THE ERASE TIME", 0, 525600, "MINUTES FROM 0 TO 525600 (A YEAR)"},
    {"THE TOW DISTANCE", 0, 10000, "METRES FROM 0 TO 10000"},
    {"THE GPS SENTENCE TYPE", 0, 0, "A SENTENCE TYPE SUCH AS GGA"},
    {"THE GPS FIELD LAYOUT"},
    {"THE GPS LOGGING SWITCH"},
    {"THE TEST MODE SWITCH AND SPEED", 0, 50, "A SPEED IN KNOTS FROM 0 TO 50"},
    {"THE REPLAY SWITCH"},
};

// A fault found: the reading stops at the first.
struct ConfigFault {
  ConfigProblem problem;
};

ConfigFault fault(int file_line, int setting, std::string text) {
  return ConfigFault{{file_line, setting, std::move(text)}};
}

// The shortest text that reads back as the same number.
std::string shown_number(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

void read_values(ConfigLines& file, int line, std::initializer_list<FreeTarget> targets) {
  LineSource source = [&file](std::string& text) { return file.next(text); };
  int before = file.number();
  switch (read_free(source, targets)) {
    case FreeResult::ok:
      return;
    case FreeResult::bad_value:
      throw fault(file.number(), line, std::string("CANNOT READ ") + LINES[line].what);
    case FreeResult::end_of_input:
      throw fault(before + 1, line, std::string("FILE ENDS BEFORE ") + LINES[line].what);
  }
}

// The value read for `line` must lie in the line's range; the file's line
// named is the last one the read took.
void check_range(const ConfigLines& file, int line, double value) {
  const ConfigLine& rule = LINES[line];
  if (value >= rule.low && value <= rule.high) return;
  throw fault(file.number(), line, std::string(rule.what) + " MUST BE " + rule.expected + ", NOT " + shown_number(value));
}

void read_all(ConfigLines& file, ConfigValues& v) {
  read_values(file, 1, {&v.BEARPORT});
  check_range(file, 1, v.BEARPORT);
  read_values(file, 2, {&v.GPSPORT});
  check_range(file, 2, v.GPSPORT);
  read_values(file, 3, {&v.FIXINT});
  check_range(file, 3, v.FIXINT);
  read_values(file, 4, {&v.LOGINT});
  check_range(file, 4, v.LOGINT);
  read_values(file, 5, {&v.OLDTIME});
  check_range(file, 5, v.OLDTIME);
  read_values(file, 6, {&v.DEADTIME});
  check_range(file, 6, v.DEADTIME);
  read_values(file, TOW_DISTANCE_SETTING, {&v.TOWDIST});
  check_range(file, TOW_DISTANCE_SETTING, v.TOWDIST);

  // The sentence type: exactly the first three characters of its line,
  // blank-padded when the line is shorter; all blank matches no sentence.
  std::string line;
  if (!file.next(line)) throw fault(file.number() + 1, 8, std::string("FILE ENDS BEFORE ") + LINES[8].what);
  v.GPSID = line;
  if (v.GPSID.is_blank())
    throw fault(file.number(), 8, std::string(LINES[8].what) + " MUST BE " + LINES[8].expected + ", NOT BLANK");

  read_values(file, 9, {free_text(v.GPSFMT)});
  read_values(file, 10, {&v.LOGGPS});
  read_values(file, 11, {&v.TESTMODE, &v.SPEED});
  check_range(file, 11, v.SPEED);
  read_values(file, 12, {&v.REPLAY});
}

}  // namespace

ConfigReading read_configuration_text(std::string_view text) {
  ConfigReading reading;
  ConfigLines file(text);
  try {
    read_all(file, reading.values);
  } catch (const ConfigFault& fault) {
    reading.error = fault.problem;
  }
  return reading;
}
