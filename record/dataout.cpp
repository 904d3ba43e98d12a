// The record writer. One record is one line, the same layout in all three
// output files:
//
//   ....:....1....:....2....:....3....:....4....:....5
//    14D.091203 031505   32.6968 -117.2791  45.0
//
//   1-3    sequence number, shared by all three files: 1..999, then 0, 1, ...
//   4      kind code
//   5      effort mark: "." while survey effort is on
//   6-11   hour, minute, second when the record is written
//   13-18  month, day and year within the century, the same moment
//   20-28  latitude CURLAT, degrees, 4 decimals
//   29-38  longitude CURLONG, degrees, 4 decimals
//   40-    the caller's text
//
// The text is written without its trailing blanks; a record with no text ends
// at column 38, after the longitude. Every record is appended with the file
// opened, written in one piece, flushed to disk and closed, so a crash or a
// power cut loses at most the record being written and never an earlier one.
#include "record/dataout.h"

#include <mutex>
#include <string>

#include "core/numfmt.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/stop.h"
#include "record/appendline.h"
#include "record/recordline.h"
#include "record/recordtime.h"

namespace {

// The caller's text as it goes into the record: never-written characters
// (NUL) and line ends would break the one-record-per-line files that replay
// and the operator's tools read, so they go in as blanks; trailing blanks are
// dropped, leading blanks stay.
std::string record_text(const RecordText& text) {
  std::string s(text.raw());
  for (char& c : s)
    if (c == '\0' || c == '\n' || c == '\r') c = ' ';
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

void append_or_stop(const Text<12>& file, const std::string& line) {
  std::string name(file.trimmed());
  std::string why = append_line_durably(name, line);
  if (!why.empty()) stop_program("  ERROR:  UNABLE TO WRITE RECORD TO OUTPUT FILE " + name + " (" + why + ")");
}

int32_t newest_record_moment = 0;

}  // namespace

void DATAOUT(int16_t selector, char code, RecordText& text) {
  NREC += 1;
  if (NREC >= 1000) NREC = 0;

  int16_t year = 0, month = 0, day = 0;
  read_record_moment(year, month, day);
  newest_record_moment = PACK_TIME(year, month, day, IHR, IMIN, ISEC);
  RecordFields fields;
  fields.number = NREC;
  fields.code = code;
  fields.effort = EFFORT;
  fields.year = year, fields.month = month, fields.day = day;
  fields.hour = IHR, fields.minute = IMIN, fields.second = ISEC;
  fields.lat = CURLAT, fields.lon = CURLONG;
  fields.text = record_text(text);
  std::string line = RECORD_LINE(fields);
  line += '\n';

  {
    // The window layer takes this lock before it ends the program, so a
    // record is never left half written, nor in the track file without its
    // backup.
    std::lock_guard<std::mutex> lock(record_write_mutex());
    if (selector == TRACK_AND_BACKUP) {
      append_or_stop(TRACKFILE, line);
      append_or_stop(BAKFILE, line);
    } else if (selector == LOG_ONLY) {
      append_or_stop(LOGFILE, line);
    }
  }

  text.blank();
}

int32_t NEWEST_RECORD_MOMENT() { return newest_record_moment; }

bool RECORDS_KEPT() { return !REPLAY; }

void RECORD_EVENT(int16_t selector, TrackCode code, RecordText& text) {
  if (!RECORDS_KEPT()) return;
  DATAOUT(selector, code.code, text);
}
