// The operator prompts behind the control panel's boxes, and the stopwatch.
//
// Each prompt opens window 20 with its title, writes its instruction lines,
// reads the operator's typed entry until it is acceptable, stores it and
// closes the window again. While the window is open PROMPTOPEN is set, so
// that a click on the plot sends the focus back here (the click itself waits
// until the prompt has closed). The main program's thread is held meanwhile.
//
// One typed line is one entry: values the line leaves out are left as they
// were (blank for the recording prompts). An empty line is no entry; the read
// waits for the next line. When no line can come any more (the program is
// closing) the prompt closes its window and stores nothing.
#include "ui/prompts.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/devicelog.h"
#include "core/freeform.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "record/dataout.h"
#include "record/recordtexts.h"
#include "ui/prompt_outcome.h"

namespace {

bool answered = true;  // the latest prompt got an entry

// The fields of the recording prompts, kept from one call to the next.
Text<5> ASTARTEND;  // "START" or "END"
Text<5> ATAPE;      // tape number
Text<5> AELAPSED;   // elapsed time on the tape, hh:mm
Text<5> AUPDATE;    // codes for what was just heard

void write_prompt_line(std::string_view text) {
  std::string line = " ";
  line += text;
  write_line(PROMPT_WINDOW, line);
}

void open_prompt(std::string_view title, std::initializer_list<std::string_view> instructions) {
  open_window(PROMPT_WINDOW, "USER", title);
  PROMPTOPEN = true;
  SETWSIZEQQ(PROMPT_WINDOW, PROMPTSIZE);
  for (std::string_view text : instructions) write_prompt_line(text);
}

void close_prompt() {
  close_window(PROMPT_WINDOW);
  PROMPTOPEN = false;
}

bool has_value_characters(const std::string& line) {
  return line.find_first_not_of(" \t\r") != std::string::npos;
}

enum class Entry { read, bad, closing };

// Reads one entry (the next line that is not empty) into the targets. A line
// that supplies fewer values than there are targets leaves the rest as they
// were instead of waiting for a further line.
Entry read_entry(std::initializer_list<FreeTarget> targets) {
  bool closing = false;
  bool had_line = false;
  LineSource one_entry = [&](std::string& line) {
    if (had_line) return false;
    for (;;) {
      if (!read_line(PROMPT_WINDOW, line)) {
        closing = true;
        return false;
      }
      if (has_value_characters(line)) break;
    }
    had_line = true;
    return true;
  };
  FreeResult result = read_free(one_entry, targets);
  if (closing) return Entry::closing;
  return result == FreeResult::bad_value ? Entry::bad : Entry::read;
}

// Reads a number until it is readable and within [lo, hi]; every rejected
// entry gets the re-entry line. `start` is the value an entry without a
// value (a lone comma, a slash) leaves. False when the program is closing.
bool read_number(double& value, double start, double lo, double hi, std::string_view reentry) {
  for (;;) {
    double entered = start;
    Entry e = read_entry({&entered});
    if (e == Entry::closing) return false;
    if (e == Entry::read && entered >= lo && entered <= hi) {
      value = entered;
      return true;
    }
    write_prompt_line(reentry);
  }
}

}  // namespace

bool prompt_was_answered() { return answered; }

void GET_HPSPACE() {
  open_prompt("Input hydrophone spacing distance",
              {"Enter distance between hydrophones in meters (-1 to ignore input):"});
  answered = read_number(HPSPACE, HPSPACE, -HUGE_VAL, HUGE_VAL,
                         "INVALID ENTRY, Re-enter distance between hydrophones:");
  close_prompt();
}

void GET_COMMENT() {
  open_prompt("Input comment", {"Enter comment up to 120 characters:"});
  std::string line;
  answered = read_line(PROMPT_WINDOW, line);
  if (answered) read_whole_line(line, free_text(COMMENT));
  close_prompt();
}

void GET_OPERATOR() {
  open_prompt("Input operator initials",
              {"Enter initials or other code for acoustician (up to 5 characters):"});
  answered = read_entry({free_text(OPERATOR)}) != Entry::closing;
  close_prompt();
}

void GET_BEARING(double& BEARING) {
  open_prompt("Input whale bearing from keyboard", {"Enter bearing angle from keyboard (-1 to ignore input):"});
  double entered = BEARING;
  answered = read_number(entered, BEARING, -1.0, 360.0, "INVALID ENTRY, Re-enter bearing angle from keyboard:");
  if (answered) {
    BEARING = entered;
    if (entered != -1.0) {
      RecordText text;
      text.set(BEARING_TEXT(entered));
      RECORD_EVENT(TRACK_AND_BACKUP, 'D', text);
    }
  }
  close_prompt();
}

void GET_NEW_DEADTIME() {
  open_prompt("Input new time to display bearing lines",
              {"Do not display bearing lines older than:", "  (enter minutes or -1 to ignore input):"});
  // An entry without a value (a lone comma, a slash) counts as -1: ignore.
  double minutes = -1.0;
  answered = read_number(minutes, -1.0, -1.0, HUGE_VAL, "INVALID ENTRY, Re-enter new DEADTIME from keyboard:");
  if (answered && minutes > 0) DEADTIME = minutes;
  close_prompt();
}

void GET_START_END_RECORD() {
  open_prompt("Start or End of Recording",
              {"Input \"START\" or \"END\" <comma> Tape# <comma> ElapsedTime hh:mm",
               "  (example:  \"START, T103, 10:34\"   or  \",,,\" to ignore)"});
  for (;;) {
    ASTARTEND.blank();
    ATAPE.blank();
    AELAPSED.blank();
    Entry e = read_entry({free_text(ASTARTEND), free_text(ATAPE), free_text(AELAPSED)});
    answered = e != Entry::closing;
    if (e != Entry::bad) break;
    write_prompt_line("INVALID ENTRY, Re-enter data from keyboard (or \",,,\" to ignore):");
  }
  if (answered && !ASTARTEND.is_blank()) {
    RecordText text;
    text.set(std::string(ASTARTEND.raw()) + std::string(ATAPE.raw()) + std::string(AELAPSED.raw()));
    RECORD_EVENT(TRACK_AND_BACKUP, 'r', text);
  }
  close_prompt();
}

void GET_TIMED_UPDATE() {
  open_prompt("Timed Update", {"Input codes for what was just heard (up to 5 characters):",
                               "  (example:  \"DW34\" or \",\" to ignore)"});
  AUPDATE.blank();
  Entry e = read_entry({free_text(AUPDATE)});
  answered = e != Entry::closing;
  if (e == Entry::read && !AUPDATE.is_blank()) {
    RecordText text;
    text.set(AUPDATE.raw());
    RECORD_EVENT(TRACK_AND_BACKUP, 'U', text);
  }
  close_prompt();
}

// The stopwatch: seconds since the previous press, counted on a scale that
// runs through the calendar month (so the first press of a run gives at
// least a day, and a pair across a month's end a negative interval; the panel
// shows only intervals above 0 and up to 999 s).
void GET_CLICKINTERVAL() {
  READ_CLOCK(IHR, IMIN, ISEC, I100);
  READ_DATE(IYEAR, IMONTH, IDAY);
  TCLICK = IDAY * 86400.0 + IHR * 3600.0 + IMIN * 60.0 + ISEC + I100 / 100.0;
  CLICKINT = TCLICK - TCLICKOLD;
  char line[128];
  std::snprintf(line, sizeof line, " %.2f %.2f %.2f", TCLICK, TCLICKOLD, CLICKINT);
  device_log_line(line);
  TCLICKOLD = TCLICK;
}
