// bronvelt-export's command line: the options, the output's format, the
// files an export makes and the time window the user asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "survey/survey.h"

// The layers of an export, in the order their files are named.
inline constexpr const char* LAYERS[] = {"track",       "fixes",       "bearings",          "marks",
                                         "events",      "whale_fixes", "whale_fix_ellipses", "fix_events"};

struct Options {
  std::string file, out, layer;
  std::optional<int> from, to;  // minutes after midnight
  std::optional<double> tow, utc_offset;
  bool force = false;
};

// The options of the command line; --help, --version and a wrong argument
// end the tool here.
Options parse_arguments(int argc, char** argv);

struct Format {
  const char* driver;
  bool one_layer_a_file;  // GeoJSON, CSV
};

// The format of the output's extension (lower-cased into `ext`); empty when
// the export cannot write it.
std::optional<Format> format_of(const std::string& out, std::string& ext);

// A file of the export and the files GDAL writes beside it: a CSV's column
// types (.csvt) and coordinate system (.prj).
std::vector<std::string> with_sidecars(const Format& format, const std::string& path);

// Whether a record, or a time as SurveyRecord::time, falls in the minutes
// of --from and --to (a window past midnight when --to is earlier).
bool in_window(const Options& o, const SurveyRecord& r);
bool in_window(const Options& o, long long time);
