// Started from the desktop menu the program is in the home directory, where
// no survey is. The operator is offered a survey folder to open (a folder
// chooser that starts at the folder opened last time) or the demo, in a
// message box; the choice comes back to the main program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SurveyFolderChoice {
  enum Kind { not_asked, quit, open_folder, demo } kind = not_asked;
  std::string folder;  // kind open_folder: the folder chosen, absolute
};

// Shows MESSAGE with three buttons, "Open survey folder...", "Start the
// demo" and "Quit" (Escape), and for the first the folder chooser (Cancel
// there asks again). not_asked without message boxes (BRONVELT_NO_DIALOGS,
// the offscreen platform). Called from the main program's thread; waits for
// the answer.
SurveyFolderChoice ask_for_survey_folder(std::string_view message);
// Whether the question can be asked: message boxes are shown.
bool survey_folder_can_be_asked();

// The folder opened last time, kept between runs in the user's settings
// ($XDG_CONFIG_HOME/bronvelt/folders.conf); empty when there is none.
std::string remembered_survey_folder();
void remember_survey_folder(std::string_view folder);

// Starts ARGV (a program and its arguments) in a session of its own, apart
// from this one, so it goes on after this program ends. False when it
// could not be started.
bool start_detached(const std::vector<std::string>& argv);
