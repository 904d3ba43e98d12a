/*
 * Brings the configuration and the optional settings from the working directory into the running
 * program. The order of calls matters: CHOOSE_SURVEY_FOLDER may change the working directory,
 * READ_CONFIGURATION then opens its file relative to it, and CHECK_GPS_LAYOUT judges what that
 * reading stored. Values go either to the shared state or to locals, which other code sees
 * read-only through main_locals(). Faults in either file stop the program, while lesser complaints
 * become warning lines in the main window.
 */
#include "app/config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/settings.h"
#include "core/state.h"
#include "platform/stop.h"
#include "platform/surveyfolder.h"
#include "platform/textio.h"
#include "serial/gpslayout.h"

namespace {

MainLocals locals;

// Started from the desktop menu the program runs in the home directory, not
// in a survey directory: say which directory was looked in and where to read
// about the file, rather than a bare file error.
std::string config_missing_message() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  const std::string directory = error ? std::string("THE WORKING DIRECTORY") : here.string();
  // exists() sets error afresh, so a failed current_path() above does not decide this branch. A
  // file that is present, or a check that itself failed, gives CANNOT OPEN; only a definite
  // absence gives the advice below.
  if (std::filesystem::exists(CONFIG_FILE, error) || error)
    return " ERROR: CANNOT OPEN " + std::string(CONFIG_FILE) + " IN " + directory;
  return " ERROR: NO " + std::string(CONFIG_FILE) + " IN " + directory +
         ". START THE PROGRAM IN A SURVEY DIRECTORY THAT HOLDS ITS CONFIGURATION FILE (SEE man bronvelt)";
}

}  // namespace

const MainLocals& main_locals() { return locals; }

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
    // The ".." is folded away: /usr/bin/../share/bronvelt/demo comes back as
    // /usr/share/bronvelt/demo.
    if (std::filesystem::is_regular_file(script, error)) return script.lexically_normal().string();
  }
  return {};
}

}  // namespace

void CHOOSE_SURVEY_FOLDER() {
  std::error_code error;
  // Tested again after each answer, so a chosen folder without the file brings the question back.
  // A check that fails also ends the loop and leaves the report to READ_CONFIGURATION.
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
        // With HOME=/home/user this is /home/user/bronvelt-demo; with HOME unset it is
        // ./bronvelt-demo, under the current working directory.
        const std::string folder = std::string(home != nullptr ? home : ".") + "/bronvelt-demo";
        if (!script.empty() && start_detached({script, folder})) {
          write_line(MAIN_WINDOW, " STARTING THE DEMO IN " + folder);
          throw ProgramDone{};
        }
        write_line(MAIN_WINDOW, " ERROR: THE DEMO CANNOT BE STARTED (IS THE bronvelt PACKAGE WHOLE?)");
        // Leaves only the switch: the loop goes round and the operator is asked again.
        break;
      }
    }
  }
}

void READ_CONFIGURATION() {
  // A reading that stops on a fault leaves defaults here, not the values of an earlier call.
  locals = MainLocals{};
  std::ifstream in(CONFIG_FILE, std::ios::binary);
  if (!in.is_open()) stop_program(config_missing_message());
  std::ostringstream text;
  // An empty file inserts no character and sets text's fail bit, yet text.str() still returns an
  // empty string for the parser to judge.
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
  // Still metres here: MAIN_STARTUP divides by METRES_PER_NM afterwards, once for each reading.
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
  // Warnings are written before the error is looked at, so they are shown even when the run stops
  // just below.
  for (const auto& warning : reading.warnings)
    write_line(MAIN_WINDOW, " WARNING:  " + std::string(SETTINGS_FILE) + where(warning.line) + ": " + warning.text);
  if (reading.error)
    stop_program(" ERROR IN " + std::string(SETTINGS_FILE) + where(reading.error->line) + ": " + reading.error->text);
  SETTINGS = reading.values;
}
