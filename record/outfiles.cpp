// The three output files of a live run, named from the start's date and time:
//
//   VELT0905.315   track file    prefix, hhmm, ".", month 1-9/A/B/C, dd
//   BAK_0905.315   its backup
//   LOG_0905.315   log file
//   FIX_0905.315   whale fixes made at the cursor (record/fixfile.h)
//
// Each is created new and empty, then closed; DATAOUT appends to them later.
// A file of the same name left from an earlier start (the same minute of the
// same date, in any year) cannot be created new: the operator is warned, and
// the files still missing are created anyway, so that the run goes on
// recording after the old records instead of stopping at its first record.
#include "record/outfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/numfmt.h"
#include "core/state.h"
#include "platform/textio.h"
#include "record/recordtime.h"

namespace {

// Creates the file as new and empty, makes it durable and closes it. False
// when a file of that name exists already or cannot be created.
bool create_new_file(const std::string& name) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  ::fsync(fd);
  ::close(fd);
  return true;
}

char month_character(int month) {
  if (month >= 1 && month <= 9) return static_cast<char>('0' + month);
  if (month >= 10 && month <= 12) return static_cast<char>('A' + month - 10);
  return '*';  // never given by the calendar
}

}  // namespace

void OPENFILE() {
  int16_t year = 0, month = 0, day = 0;
  read_record_moment(year, month, day);

  std::string stamp = two_digits(IHR) + two_digits(IMIN) + "." + month_character(month) + two_digits(day);
  TRACKFILE = "VELT" + stamp;
  BAKFILE = "BAK_" + stamp;
  LOGFILE = "LOG_" + stamp;
  FIXFILE = "FIX_" + stamp;

  bool created_all = true;
  for (const auto* name : {&TRACKFILE, &BAKFILE, &LOGFILE})
    if (!create_new_file(std::string(name->trimmed()))) created_all = false;

  // The fix file is newer than the other three: its own warning names it.
  const bool fix_file_created = create_new_file(std::string(FIXFILE.trimmed()));

  // The new names are entries of the working directory: make them last
  // through a power cut along with the first records.
  int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }

  if (!created_all)
    write_line(MAIN_WINDOW, "  WARNING:  UNABLE TO OPEN OUTPUT FILE " + std::string(TRACKFILE.trimmed()));
  if (!fix_file_created)
    write_line(MAIN_WINDOW, "  WARNING:  UNABLE TO OPEN OUTPUT FILE " + std::string(FIXFILE.trimmed()));
}
