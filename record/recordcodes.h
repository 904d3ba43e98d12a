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

inline constexpr RecordCode FIX_RECORD_CODES[] = {
    {FIX_CODE, "whale fix"},
    {ALARM_CODE, "exclusion zone alarm"},
    {ACKNOWLEDGED_CODE, "alarm acknowledged"},
    {WITHDRAWN_CODE, "fix withdrawn"},
    {HEALTH_CODE, "health change"},
};
