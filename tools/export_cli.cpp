// bronvelt-export's command line and output formats: see export_cli.h.
#include "tools/export_cli.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "tools/tool_args.h"

namespace {

// Turns the command line into an Options, picks the output format from the extension of OUT, lists
// the files that make up one target, and decides which records fall inside the time window.
// parse_arguments checks values as it reads them but doesn't look at OUT's extension; format_of
// does that and returns nullopt for one it doesn't know. Both in_window overloads apply the same
// rule to the limits held in Options, one to a record's hour and minute, the other to a time in
// seconds. The help text below describes these rules to the user, so a change to an option, a
// default or a format has to be made in both places.
const char* const USAGE = R"(Usage: bronvelt-export FILE -o OUT [options]

Writes a recorded survey into a GIS format. FILE is a track file
(VELThhmm.Mdd); the LOG_ file of the same name beside it, when there, gives
the ship's fixes, else the records' own positions do; the FIX_ file beside
it, when there, gives the whale fixes and the alarms. The format follows the
extension of OUT: .gpkg (GeoPackage, recommended), .gpx, .kml, .geojson, .csv.

  -o, --output OUT    the file to write
  --from HHMM         leave out records before this minute (time of day as recorded)
  --to HHMM           leave out records after this minute (earlier than --from:
                      the window runs past midnight)
  --tow METRES        hydrophones astern of the ship, for the bearings' origins
                      (default: line 7 of BRONVELT2.INP beside FILE, else 300)
  --utc-offset HOURS  the ship's computer clock minus UTC: times are written in
                      UTC (without it they stay the computer's local time; for
                      GPX, whose times are UTC, a warning says so)
  --layer NAME        write this layer only
  --force             replace OUT when it exists (the old one stays until the
                      new one is whole)
  --help, --version

Layers (WGS 84, EPSG:4326; every longitude in -180..180, and a line or an
ellipse that crosses the 180 meridian written as its parts either side):
  track      the ship's track, one line per continuous run (a gap of more
             than 5 minutes between positions starts a new run)
  fixes      one point per fix: time, course, speed
  bearings   each bearing as two 10-nautical-mile lines from where the
             hydrophones were: bearing number, relative and true bearing,
             side (1: heading - relative, 2: heading + relative), time, effort
  marks      the "S" records at the marked point, with the readout's bearing
             and distance from the ship
  events     every other record at the ship's position: code, word, text,
             time, effort
  whale_fixes         the whale fixes of the FIX_ file at their position:
                      fix number, time, verdict, RMS residual, bearings
                      used, range and bearing from the ship, 95 % error
                      ellipse (semi-axes, direction of the major axis) and
                      the mirror solution (empty when there was none; a
                      value the file holds as asterisks is empty too)
  whale_fix_ellipses  each fix's 95 % error ellipse as a polygon
  fix_events          the FIX_ file's other records: an exclusion zone
                      alarm at the position inside the zone, its
                      acknowledgement at the ship's
Without a FIX_ file there are no whale fix layers. KML placemarks are named
(run, fix, bearing, mark, record in words, whale fix) and carry their time.
GPX gets the track with a time at every point, and the marks, events, whale
fixes and alarms as waypoints named in words; the ellipses have no GPX form.
GeoJSON (RFC 7946) and CSV hold one layer a file: with --layer, OUT holds
that layer; without it each layer goes to OUT's name with _LAYER before the
extension (out_track.csv ...). A CSV file has its column types beside it
(out_track.csvt) and its coordinate system (out_track.prj).

The export is written whole or not at all: each file is written beside its
target under a temporary name, synced, and renamed into place once every
file of the export is whole.

Exit status: 0 on success, 1 when FILE cannot be read or OUT cannot be
written (nothing is left half written), 2 for bad arguments.
)";

}  // namespace

// Walks the arguments once, so options and the track file may come in any order. A repeated option
// overwrites the earlier value, while a second track file is an error.
Options parse_arguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    answer_help_or_version(arg, USAGE);
    if (arg == "--force") {
      o.force = true;
      continue;
    }
    // An empty argument lands here too and leaves o.file empty, so the check after the loop still
    // reports a missing file. A lone "-" starts with a dash and is treated as an option.
    if (arg.empty() || arg[0] != '-') {
      if (!o.file.empty()) usage_error("one track file only, not also '" + arg + "'");
      o.file = arg;
      continue;
    }
    OptionArg option = split_option(arg);
    // The short form is renamed before name is bound, so the tests below need to know only
    // --output.
    if (option.name == "-o") option.name = "--output";
    const std::string& name = option.name;
    // Tested before the value is fetched, so a misspelt option is reported as unknown and not as
    // lacking a value.
    if (name != "--output" && name != "--from" && name != "--to" && name != "--tow" && name != "--utc-offset" &&
        name != "--layer")
      usage_error("unknown option '" + name + "'");
    const std::string value = option_value(option, argc, argv, i);
    double v;
    if (name == "--output") o.out = value;
    if (name == "--from") o.from = parse_hhmm(name, value);
    if (name == "--to") o.to = parse_hhmm(name, value);
    if (name == "--tow") {
      // v has no initial value; the || makes sure it is compared only after parse_double has
      // succeeded.
      if (!parse_double(value, v) || v < 0) usage_error("--tow wants a distance in metres, 0 or more, not '" + value + "'");
      o.tow = v;
    }
    if (name == "--utc-offset") {
      if (!parse_double(value, v) || std::fabs(v) > 14)
        usage_error("--utc-offset wants hours from -14 to 14, not '" + value + "'");
      o.utc_offset = v;
    }
    if (name == "--layer") {
      bool known = false;
      std::string names;
      // The scan runs through all of LAYERS even after a match, because it also builds the
      // comma-separated list for the error message.
      for (const char* l : LAYERS) {
        known = known || value == l;
        names += (names.empty() ? "" : ", ") + std::string(l);
      }
      if (!known) usage_error("--layer wants one of " + names + ", not '" + value + "'");
      o.layer = value;
    }
  }
  if (o.file.empty()) usage_error("no track file given");
  if (o.out.empty()) usage_error("-o OUT is missing");
  return o;
}

// ext is an output as well: it receives the lower-case extension with its dot, even when the
// result is nullopt. "Survey.GPX" gives ".gpx"; a name without an extension gives "" and no
// format.
std::optional<Format> format_of(const std::string& out, std::string& ext) {
  ext = std::filesystem::path(out).extension().string();
  // tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the cast to unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The flag is true for the formats that hold one layer a file.
  static const std::map<std::string, Format> formats = {
      {".gpkg", {"GPKG", false}}, {".gpx", {"GPX", false}},      {".kml", {"KML", false}},
      {".geojson", {"GeoJSON", true}}, {".csv", {"CSV", true}}};
  auto f = formats.find(ext);
  if (f == formats.end()) return std::nullopt;
  return f->second;
}

// The target itself comes first. For CSV, "out_track.csv" is followed by "out_track.csvt" and
// "out_track.prj"; other formats yield the one path.
std::vector<std::string> with_sidecars(const Format& format, const std::string& path) {
  std::vector<std::string> files{path};
  if (std::string(format.driver) == "CSV")
    for (const char* ext : {".csvt", ".prj"})
      files.push_back(std::filesystem::path(path).replace_extension(ext).string());
  return files;
}

// With a limit set, the record's hour and minute must hold values, since both are dereferenced
// unchecked. Without limits they aren't touched.
bool in_window(const Options& o, const SurveyRecord& r) {
  if (!o.from && !o.to) return true;
  int m = static_cast<int>(*r.values.hour * 60 + *r.values.minute);
  // A missing limit becomes the first or last minute of the day, 0 or 1439, so a single option
  // never makes the window wrap.
  int from = o.from.value_or(0), to = o.to.value_or(24 * 60 - 1);
  // Both ends are included. From 22:00 to 02:00 is 1320 to 120, so the second test applies: 23:30
  // (1410) is in, 03:00 (180) is out.
  return from <= to ? m >= from && m <= to : m >= from || m <= to;
}

bool in_window(const Options& o, long long time) {
  if (!o.from && !o.to) return true;
  // The remainder of a negative time is negative in C++, so a day is added and the remainder taken
  // again: -60 becomes 86340, minute 1439, or 23:59. No UTC offset is applied here; the limits are
  // compared with the time as passed in.
  int m = static_cast<int>(((time % 86400) + 86400) % 86400 / 60);
  int from = o.from.value_or(0), to = o.to.value_or(24 * 60 - 1);
  return from <= to ? m >= from && m <= to : m >= from || m <= to;
}
