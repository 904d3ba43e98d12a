// Every record code the program writes, with what the code means in words:
// column 4 of the track, backup and log files, column 6 of the whale fix
// file. bronvelt-files(5) documents each of them, and a test holds the
// manual to these lists both ways: a new code goes here, then in the manual.
#pragma once

#include "record/fixfile.h"

struct RecordCode {
  char code;
  const char* word;  // what a record of this code is, in a few words
};

inline constexpr RecordCode TRACK_RECORD_CODES[] = {
    {'B', "first position"},
    {'*', "course and speed"},
    {'D', "bearing"},
    {'T', "turn"},
    {'H', "hydrophone spacing"},
    {'C', "comment"},
    {'O', "operator"},
    {'E', "effort off"},
    {'R', "effort on"},
    {'I', "click interval"},
    {'S', "cursor mark"},
    {'r', "recording start or end"},
    {'U', "timed update"},
};

// A code a track record is written with. The writers pass a character
// literal, checked against the list above when the program is compiled: a
// code cannot be written without being listed, and so documented.
struct TrackCode {
  char code;
  consteval TrackCode(char c) : code(c) {  // NOLINT: implicit from a literal on purpose
    bool listed = false;
    for (const RecordCode& r : TRACK_RECORD_CODES) listed = listed || r.code == c;
    if (!listed) throw "a track record code missing from TRACK_RECORD_CODES and bronvelt-files(5)";
  }
};

inline constexpr RecordCode FIX_RECORD_CODES[] = {
    {FIX_CODE, "whale fix"},
    {ALARM_CODE, "exclusion zone alarm"},
    {ACKNOWLEDGED_CODE, "alarm acknowledged"},
    {WITHDRAWN_CODE, "fix withdrawn"},
    {HEALTH_CODE, "health change"},
    {CANDIDATE_ALARM_CODE, "exclusion zone alarm by a candidate"},
    {PROPOSED_CODE, "candidate proposed or grown"},
    {CONFIRMED_CODE, "candidate confirmed"},
    {ABSORBED_CODE, "candidate absorbed"},
    {REJECTED_CODE, "candidate rejected"},
    {FORGOTTEN_CODE, "candidate forgotten"},
};
