// The record writer: every record of the track file, its backup and the log
// file goes through DATAOUT; the rest of the system records through
// RECORD_EVENT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"
#include "record/recordcodes.h"

constexpr int16_t TRACK_AND_BACKUP = 13;  // selector: track file, then backup file
constexpr int16_t LOG_ONLY = 15;          // selector: log file

using RecordText = Text<120>;

// Appends one record (sequence number, code, effort mark, clock time and date,
// CURLAT/CURLONG, text without trailing blanks) to the files of the selector,
// then blanks `text`. A file that cannot be appended to stops the program.
void DATAOUT(int16_t selector, char code, RecordText& text);

// The moment stamped on the newest record DATAOUT wrote: packed local time
// (as packed_clock_now), 0 before the first.
int32_t NEWEST_RECORD_MOMENT();

// False in replay mode: nothing is recorded then, the events replayed are on
// file already and the output files are not open. This is the one place that
// rule is decided; RECORD_EVENT and the whale fix file ask it.
bool RECORDS_KEPT();

// Records an event of a live or test run through DATAOUT, unless
// RECORDS_KEPT() says no.
void RECORD_EVENT(int16_t selector, TrackCode code, RecordText& text);
