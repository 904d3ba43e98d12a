#include "app/config.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/freeform.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/stop.h"
#include "platform/surveyfolder.h"
#include "platform/textio.h"
#include "serial/gpslayout.h"

namespace {

MainLocals locals;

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
      throw ConfigFault{{file.number(), std::string("CANNOT READ ") + LINES[line].what}};
    case FreeResult::end_of_input:
      throw ConfigFault{{before + 1, std::string("FILE ENDS BEFORE ") + LINES[line].what}};
  }
}

// The value read for `line` must lie in the line's range; the file's line
// named is the last one the read took.
void check_range(const ConfigLines& file, int line, double value) {
  const ConfigLine& rule = LINES[line];
  if (value >= rule.low && value <= rule.high) return;
  throw ConfigFault{{file.number(), std::string(rule.what) + " MUST BE " + rule.expected + ", NOT " + shown_number(value)}};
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
  read_values(file, 7, {&v.TOWDIST});
  check_range(file, 7, v.TOWDIST);

  // The sentence type: exactly the first three characters of its line,
  // blank-padded when the line is shorter; all blank matches no sentence.
  std::string line;
  if (!file.next(line)) throw ConfigFault{{file.number() + 1, std::string("FILE ENDS BEFORE ") + LINES[8].what}};
  v.GPSID = line;
  if (v.GPSID.is_blank())
    throw ConfigFault{{file.number(), std::string(LINES[8].what) + " MUST BE " + LINES[8].expected + ", NOT BLANK"}};

  read_values(file, 9, {free_text(v.GPSFMT)});
  read_values(file, 10, {&v.LOGGPS});
  read_values(file, 11, {&v.TESTMODE, &v.SPEED});
  check_range(file, 11, v.SPEED);
  read_values(file, 12, {&v.REPLAY});
}

// Started from the desktop menu the program runs in the home directory, not
// in a survey directory: say which directory was looked in and where to read
// about the file, rather than a bare file error.
std::string config_missing_message() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  const std::string directory = error ? std::string("THE WORKING DIRECTORY") : here.string();
  if (std::filesystem::exists(CONFIG_FILE, error) || error)
    return " ERROR: CANNOT OPEN " + std::string(CONFIG_FILE) + " IN " + directory;
  return " ERROR: NO " + std::string(CONFIG_FILE) + " IN " + directory +
         ". START THE PROGRAM IN A SURVEY DIRECTORY THAT HOLDS ITS CONFIGURATION FILE (SEE man bronvelt)";
}

}  // namespace

const MainLocals& main_locals() { return locals; }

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

namespace {

// The demo script beside the program: installed (/usr/bin/bronvelt and
// /usr/share/bronvelt/demo) or in the source tree of a build (build/bronvelt
// and scripts/demo). Empty when there is none.
std::string demo_script() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  for (const char* relative : {"../share/bronvelt/demo", "../scripts/demo"}) {
    const std::filesystem::path script = exe.parent_path() / relative;
    if (std::filesystem::is_regular_file(script, error)) return script.lexically_normal().string();
  }
  return {};
}

}  // namespace

void CHOOSE_SURVEY_FOLDER() {
  std::error_code error;
  while (!std::filesystem::exists(CONFIG_FILE, error) && !error) {
    if (!survey_folder_can_be_asked()) return;  // READ_CONFIGURATION says it and stops
    const std::string message = config_missing_message();
    write_line(MAIN_WINDOW, message);
    const SurveyFolderChoice choice = ask_for_survey_folder(message);
    switch (choice.kind) {
      case SurveyFolderChoice::not_asked: return;
      case SurveyFolderChoice::quit: throw ProgramStop("");  // the operator has read it in the box
      case SurveyFolderChoice::open_folder:
        std::filesystem::current_path(choice.folder, error);
        if (error) {
          write_line(MAIN_WINDOW, " ERROR: CANNOT WORK IN " + choice.folder + " (" + error.message() + ")");
          error.clear();
        } else {
          remember_survey_folder(choice.folder);
          write_line(MAIN_WINDOW, " SURVEY FOLDER " + choice.folder);
        }
        break;
      case SurveyFolderChoice::demo: {
        const std::string script = demo_script();
        const char* home = std::getenv("HOME");
        const std::string folder = std::string(home != nullptr ? home : ".") + "/bronvelt-demo";
        if (!script.empty() && start_detached({script, folder})) {
          write_line(MAIN_WINDOW, " STARTING THE DEMO IN " + folder);
          throw ProgramDone{};
        }
        write_line(MAIN_WINDOW, " ERROR: THE DEMO CANNOT BE STARTED (IS THE bronvelt PACKAGE WHOLE?)");
        break;
      }
    }
  }
}

void READ_CONFIGURATION() {
  locals = MainLocals{};
  std::ifstream in(CONFIG_FILE, std::ios::binary);
  if (!in.is_open()) stop_program(config_missing_message());
  std::ostringstream text;
  text << in.rdbuf();

  ConfigReading reading = read_configuration_text(text.str());
  if (reading.error)
    stop_program(" ERROR IN " + std::string(CONFIG_FILE) + " AT LINE " + std::to_string(reading.error->line) + ": " +
                 reading.error->text);
  const ConfigValues& v = reading.values;
  locals.BEARPORT = v.BEARPORT;
  locals.GPSPORT = v.GPSPORT;
  FIXINT = v.FIXINT;
  LOGINT = v.LOGINT;
  OLDTIME = v.OLDTIME;
  DEADTIME = v.DEADTIME;
  TOWDIST = v.TOWDIST;
  GPSID = v.GPSID;
  GPSFMT = v.GPSFMT;
  locals.LOGGPS = v.LOGGPS;
  locals.TESTMODE = v.TESTMODE;
  SPEED = v.SPEED;
  REPLAY = v.REPLAY;
}

void CHECK_GPS_LAYOUT() {
  if (locals.TESTMODE || REPLAY || gps_layout_valid(std::string(GPSFMT.shown()))) return;
  write_line(MAIN_WINDOW, " WARNING:  THE GPS FIELD LAYOUT ON LINE 9 OF " + std::string(CONFIG_FILE) +
                              " CANNOT BE APPLIED: " + std::string(GPSFMT.trimmed()));
}

void READ_SETTINGS() {
  SettingsReading reading = read_settings_file(SETTINGS_FILE);
  auto where = [](int line) { return line > 0 ? " AT LINE " + std::to_string(line) : std::string(); };
  for (const auto& warning : reading.warnings)
    write_line(MAIN_WINDOW, " WARNING:  " + std::string(SETTINGS_FILE) + where(warning.line) + ": " + warning.text);
  if (reading.error)
    stop_program(" ERROR IN " + std::string(SETTINGS_FILE) + where(reading.error->line) + ": " + reading.error->text);
  SETTINGS = reading.values;
}
