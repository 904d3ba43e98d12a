// The survey-folder question, on the window layer's message boxes and Qt's
// folder chooser; the remembered folder in QSettings (Qt's own small file
// under $XDG_CONFIG_HOME, nothing of our own to parse); a detached start
// with posix_spawn.
#include "platform/surveyfolder.h"

#include <spawn.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "platform/window_widgets.h"

extern char** environ;

using namespace window_internal;

namespace {

// Returns the temporary directly: QSettings can be neither copied nor moved, so a named local
// returned from here would not compile.
QSettings folder_settings() { return QSettings(QStringLiteral("bronvelt"), QStringLiteral("folders")); }

}  // namespace

std::string remembered_survey_folder() {
  return folder_settings().value(QStringLiteral("last_survey_folder")).toString().toStdString();
}

void remember_survey_folder(std::string_view folder) {
  QSettings settings = folder_settings();
  settings.setValue(QStringLiteral("last_survey_folder"), to_qstring(folder));
  // Writes the value out now instead of when Qt next gets round to it, so that a program started
  // right after this one reads the new folder.
  settings.sync();
}

bool survey_folder_can_be_asked() { return gui.dialogs; }

SurveyFolderChoice ask_for_survey_folder(std::string_view message) {
  SurveyFolderChoice choice;
  if (!gui.dialogs) return choice;
  const QString text = to_qstring(message).trimmed();
  const QString start = to_qstring(remembered_survey_folder());
  // The dialogs belong to the GUI thread. The lambda fills choice by reference, which holds
  // because this thread waits here until the answer is in.
  run_blocking([&] {
    for (;;) {
      QMessageBox box(QMessageBox::Warning, gui.frame->windowTitle(), text, QMessageBox::NoButton, gui.frame);
      QPushButton* open = box.addButton(QStringLiteral("&Open survey folder..."), QMessageBox::AcceptRole);
      QPushButton* demo = box.addButton(QStringLiteral("Start the &demo"), QMessageBox::ActionRole);
      QPushButton* quit = box.addButton(QStringLiteral("&Quit"), QMessageBox::RejectRole);
      box.setDefaultButton(open);
      // Escape or closing the box counts as Quit, so the loop cannot be left without an answer.
      box.setEscapeButton(quit);
      box.exec();
      if (box.clickedButton() == demo) {
        choice.kind = SurveyFolderChoice::demo;
        return;
      }
      // Whatever is neither demo nor open ends as quit, a null clickedButton included.
      if (box.clickedButton() != open) {
        choice.kind = SurveyFolderChoice::quit;
        return;
      }
      const QString folder = QFileDialog::getExistingDirectory(gui.frame, QStringLiteral("Open survey folder"),
                                                               start.isEmpty() ? QDir::homePath() : start);
      if (folder.isEmpty()) continue;  // cancelled: the question again
      choice.kind = SurveyFolderChoice::open_folder;
      // canonicalPath resolves links and dots but is empty for a path that does not exist; the
      // cleaned absolute path then stands in, so "/a/b/../c" becomes "/a/c".
      const QString canonical = QDir(folder).canonicalPath();
      choice.folder = (canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical).toStdString();
      return;
    }
  });
  return choice;
}

bool start_detached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // These pointers lead into the strings of argv, which must stay unchanged until posix_spawn
  // returns; the call wants a null pointer after the last one.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  // posix_spawn, unlike posix_spawnp, does not search PATH: argv[0] has to be a path to the
  // program.
  const int error = posix_spawn(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  return error == 0;
}
