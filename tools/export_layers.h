// The layers of an export: the ship's track and fixes, the bearing lines,
// the marks and other records of the track file, and the whale fixes, their
// error ellipses and the other records of the FIX_ file. Each writes its
// features through the Writer, within the user's time window; false with
// the Writer's error set when GDAL refuses.
#pragma once

#include "survey/survey.h"
#include "tools/export_writer.h"

bool write_track(Writer& w, const Survey& s);
bool write_bearings(Writer& w, const Survey& s);
// Marks and the other records of the track file.
bool write_records(Writer& w, const Survey& s);
// The whale fixes and their error ellipses.
bool write_whale_fixes(Writer& w, const Survey& s);
bool write_fix_events(Writer& w, const Survey& s);
