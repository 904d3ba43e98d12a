#include "app/config.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "core/freeform.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/stop.h"
#include "platform/textio.h"
#include "serial/gpslayout.h"

namespace {

MainLocals locals;

// The configuration file, read line by line with the line number kept for
// messages.
class ConfigLines {
 public:
  bool open() {
    in_.open(CONFIG_FILE);
    return in_.is_open();
  }
  bool next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::ifstream in_;
  int number_ = 0;
};

[[noreturn]] void config_error(int line, const std::string& what) {
  stop_program(" ERROR IN " + std::string(CONFIG_FILE) + " AT LINE " + std::to_string(line) + ": " + what);
}

void read_values(ConfigLines& file, const char* what, std::initializer_list<FreeTarget> targets) {
  LineSource source = [&file](std::string& line) { return file.next(line); };
  int before = file.number();
  switch (read_free(source, targets)) {
    case FreeResult::ok:
      return;
    case FreeResult::bad_value:
      config_error(file.number(), std::string("CANNOT READ ") + what);
    case FreeResult::end_of_input:
      config_error(before + 1, std::string("FILE ENDS BEFORE ") + what);
  }
}

void require_at_least_one(int32_t value, int line, const char* name) {
  if (value < 1) config_error(line, std::string(name) + " MUST BE AT LEAST 1, NOT " + std::to_string(value));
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

void READ_CONFIGURATION() {
  locals = MainLocals{};
  ConfigLines file;
  if (!file.open()) stop_program(config_missing_message());

  read_values(file, "THE BEARING DEVICE PORT", {&locals.BEARPORT});
  read_values(file, "THE GPS PORT", {&locals.GPSPORT});
  read_values(file, "THE FIX INTERVAL", {&FIXINT});
  require_at_least_one(FIXINT, file.number(), "THE FIX INTERVAL (SECONDS)");
  read_values(file, "THE LOG INTERVAL", {&LOGINT});
  require_at_least_one(LOGINT, file.number(), "THE LOG INTERVAL (MINUTES)");
  read_values(file, "THE OLD-LINE TIME", {&OLDTIME});
  read_values(file, "THE ERASE TIME", {&DEADTIME});
  read_values(file, "THE TOW DISTANCE", {&TOWDIST});

  // The sentence type: exactly the first three characters of its line.
  std::string line;
  if (!file.next(line)) config_error(file.number() + 1, "FILE ENDS BEFORE THE GPS SENTENCE TYPE");
  GPSID = line;  // blank-padded when the line is shorter

  read_values(file, "THE GPS FIELD LAYOUT", {free_text(GPSFMT)});
  read_values(file, "THE GPS LOGGING SWITCH", {&locals.LOGGPS});
  read_values(file, "THE TEST MODE SWITCH AND SPEED", {&locals.TESTMODE, &SPEED});
  read_values(file, "THE REPLAY SWITCH", {&REPLAY});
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
