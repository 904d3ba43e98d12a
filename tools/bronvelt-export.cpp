// bronvelt-export: a recorded survey into a GIS. Reads a track file (and the
// LOG_ and FIX_ files and BRONVELT2.INP beside it) and writes its track,
// fixes, bearing lines, marks, other records and whale fixes as layers
// through GDAL/OGR, in the format of the output's extension.
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/numfmt.h"
#include "core/version.h"
#include "geo/greatcircle.h"
#include "survey/survey.h"
#include "tools/export_geometry.h"
#include "tools/export_place.h"
#include "tools/tool_args.h"

const char* const TOOL_NAME = "bronvelt-export";

namespace {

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

const char* const LAYERS[] = {"track",       "fixes",       "bearings",          "marks",
                              "events",      "whale_fixes", "whale_fix_ellipses", "fix_events"};

// The records of the FIX_ file other than fixes, each a point of the layer
// fix_events. A new code of that file is one line here.
struct FixEventKind {
  char code;
  const char* word;
  bool at_own_position;  // at the position of columns 40-58 (an alarm's), else at the ship's
};
const FixEventKind FIX_EVENT_KINDS[] = {
    {ALARM_CODE, "exclusion zone alarm", true},
    {ACKNOWLEDGED_CODE, "alarm acknowledged", false},
    {WITHDRAWN_CODE, "fix withdrawn", false},
    {HEALTH_CODE, "health change", false},
    {CANDIDATE_ALARM_CODE, "exclusion zone alarm by a candidate", true},
    {PROPOSED_CODE, "candidate proposed or grown", true},
    {CONFIRMED_CODE, "candidate confirmed", false},
    {ABSORBED_CODE, "candidate absorbed", false},
    {REJECTED_CODE, "candidate rejected", false},
    {FORGOTTEN_CODE, "candidate forgotten", false},
};

// The records that name a candidate whale, not a whale fix, in columns 1-4.
bool names_candidate(char code) {
  return code == PROPOSED_CODE || code == CANDIDATE_ALARM_CODE || ENDS_CANDIDATE(code);
}

// A run of the track ends where no position came for this long: the receiver
// lost its fix or the program was stopped.
constexpr long long RUN_GAP_SECONDS = 5 * 60;
// Bearing lines are drawn this long on the plot, nautical miles.
constexpr double BEARING_LINE_NM = 10.0;
// Vertices of a whale fix's error ellipse: every 5 degrees round it looks
// round at any zoom a GIS user would view it at.
constexpr int ELLIPSE_VERTICES = 72;

struct Options {
  std::string file, out, layer;
  std::optional<int> from, to;  // minutes after midnight
  std::optional<double> tow, utc_offset;
  bool force = false;
};

Options parse_arguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      std::exit(0);
    }
    if (arg == "--version") {
      std::printf("bronvelt-export %s\n", BRONVELT_VERSION);
      std::exit(0);
    }
    if (arg == "--force") {
      o.force = true;
      continue;
    }
    if (arg.empty() || arg[0] != '-') {
      if (!o.file.empty()) usage_error("one track file only, not also '" + arg + "'");
      o.file = arg;
      continue;
    }
    std::string name = arg, value;
    bool has_value = false;
    if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    if (name == "-o") name = "--output";
    if (name != "--output" && name != "--from" && name != "--to" && name != "--tow" && name != "--utc-offset" &&
        name != "--layer")
      usage_error("unknown option '" + name + "'");
    if (!has_value) {
      if (i + 1 >= argc) usage_error(name + " wants a value");
      value = argv[++i];
    }
    double v;
    if (name == "--output") o.out = value;
    if (name == "--from") o.from = parse_hhmm(name, value);
    if (name == "--to") o.to = parse_hhmm(name, value);
    if (name == "--tow") {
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

struct Format {
  const char* driver;
  bool one_layer_a_file;  // GeoJSON, CSV
};

std::optional<Format> format_of(const std::string& out, std::string& ext) {
  ext = std::filesystem::path(out).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, Format> formats = {
      {".gpkg", {"GPKG", false}}, {".gpx", {"GPX", false}},      {".kml", {"KML", false}},
      {".geojson", {"GeoJSON", true}}, {".csv", {"CSV", true}}};
  auto f = formats.find(ext);
  if (f == formats.end()) return std::nullopt;
  return f->second;
}

// A file of the export and the files GDAL writes beside it: a CSV's column
// types (.csvt) and coordinate system (.prj).
std::vector<std::string> with_sidecars(const Format& format, const std::string& path) {
  std::vector<std::string> files{path};
  if (std::string(format.driver) == "CSV")
    for (const char* ext : {".csvt", ".prj"})
      files.push_back(std::filesystem::path(path).replace_extension(ext).string());
  return files;
}

bool in_window(const Options& o, const SurveyRecord& r) {
  if (!o.from && !o.to) return true;
  int m = static_cast<int>(*r.values.hour * 60 + *r.values.minute);
  int from = o.from.value_or(0), to = o.to.value_or(24 * 60 - 1);
  return from <= to ? m >= from && m <= to : m >= from || m <= to;
}

bool in_window(const Options& o, long long time) {
  if (!o.from && !o.to) return true;
  int m = static_cast<int>(((time % 86400) + 86400) % 86400 / 60);
  int from = o.from.value_or(0), to = o.to.value_or(24 * 60 - 1);
  return from <= to ? m >= from && m <= to : m >= from || m <= to;
}

const char* word_of(char code) {
  switch (code) {
    case 'B': return "first position";
    case '*': return "course and speed";
    case 'T': return "turn";
    case 'H': return "hydrophone spacing";
    case 'C': return "comment";
    case 'O': return "operator";
    case 'E': return "effort off";
    case 'R': return "effort on";
    case 'I': return "click interval";
    case 'r': return "recording start or end";
    case 'U': return "timed update";
    default: return "unknown record kind";
  }
}

// The output under way: a dataset per file (one for the layered formats),
// and what to say when something fails.
struct Writer {
  const Options& options;
  Format format;
  std::string ext;
  GDALDriver* driver = nullptr;
  std::vector<std::pair<std::string, GDALDataset*>> files;  // path, dataset
  std::map<std::string, OGRLayer*> layers;
  std::set<GDALDataset*> in_transaction;
  OGRSpatialReference wgs84;
  long long shift = 0;  // seconds to add to a record's time
  std::string error;

  explicit Writer(const Options& o) : options(o) {
    wgs84.importFromEPSG(4326);
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (o.utc_offset) shift = -std::llround(*o.utc_offset * 3600);
  }

  bool wanted(const std::string& layer) const { return options.layer.empty() || options.layer == layer; }

  std::string path_of(const std::string& layer) const {
    if (!format.one_layer_a_file || !options.layer.empty()) return options.out;
    std::string stem = options.out.substr(0, options.out.size() - ext.size());
    return stem + "_" + layer + ext;
  }

  std::string time_note() const {
    if (!options.utc_offset) return "times are the ship's computer's local time, as recorded";
    char text[96];
    std::snprintf(text, sizeof text, "times are UTC: the recorded local time minus %g hours", *options.utc_offset);
    return text;
  }

  // GDAL writes into memory files of these names; export_place puts them
  // on disk whole.
  std::string memory_dir = "/vsimem/bronvelt-export-" + std::to_string(::getpid());

  GDALDataset* open_file(const std::string& path) {
    for (auto& [p, d] : files)
      if (p == path) return d;
    const std::string memory_path = memory_dir + "/" + std::filesystem::path(path).filename().string();
    VSIMkdir(memory_dir.c_str(), 0755);  // the CSV driver wants the directory to be there
    // KML: the field "name" gives each placemark its <name>.
    const char* kml_options[] = {"NameField=name", nullptr};
    GDALDataset* d = driver->Create(memory_path.c_str(), 0, 0, 0, GDT_Unknown,
                                    kml() ? const_cast<char**>(kml_options) : nullptr);
    if (!d) {
      error = "cannot write " + path + ": " + CPLGetLastErrorMsg();
      return nullptr;
    }
    files.emplace_back(path, d);
    // A GeoPackage writes thousands of features fast only inside one transaction.
    if (d->TestCapability(ODsCTransactions) && d->StartTransaction() == OGRERR_NONE) in_transaction.insert(d);
    return d;
  }

  // Creates a layer with its fields; GPX layers take the names its schema knows.
  OGRLayer* layer(const std::string& name, OGRwkbGeometryType type,
                  const std::vector<std::pair<const char*, OGRFieldType>>& fields) {
    std::string path = path_of(name);
    GDALDataset* d = open_file(path);
    if (!d) return nullptr;
    std::string description = "Bronvelt survey " + options.file + ": " + name + "; " + time_note();
    std::vector<std::string> opts;
    if (std::string(format.driver) == "GPKG") opts.push_back("DESCRIPTION=" + description);
    if (std::string(format.driver) == "CSV") {
      opts.push_back("GEOMETRY=AS_WKT");
      // The column types beside the file (OUT.csvt), so a GIS reads numbers
      // as numbers.
      opts.push_back("CREATE_CSVT=YES");
    }
    if (std::string(format.driver) == "GeoJSON") {
      opts.push_back("DESCRIPTION=" + description);
      // Counter-clockwise outer rings, lines cut at the 180 meridian.
      opts.push_back("RFC7946=YES");
    }
    std::vector<char*> list;
    for (auto& s : opts) list.push_back(s.data());
    list.push_back(nullptr);
    OGRLayer* l = d->CreateLayer(name.c_str(), &wgs84, type, list.data());
    if (!l) {
      error = "cannot make layer " + name + " in " + path + ": " + CPLGetLastErrorMsg();
      return nullptr;
    }
    std::vector<std::pair<const char*, OGRFieldType>> all = fields;
    // A KML placemark's <name>, shown on the map and in the places list.
    if (kml()) all.insert(all.begin(), {"name", OFTString});
    for (auto [field, kind] : all) {
      // The CSV and KML drivers write date-times as YYYY/MM/DD: ISO 8601
      // text instead (in KML also the placemark's time, see with_kml_times).
      if (kind == OFTDateTime && (std::string(format.driver) == "CSV" || kml())) kind = OFTString;
      OGRFieldDefn def(field, kind);
      if (l->CreateField(&def) != OGRERR_NONE) {
        error = "cannot make field " + std::string(field) + " of layer " + name + ": " + CPLGetLastErrorMsg();
        return nullptr;
      }
    }
    layers[name] = l;
    return l;
  }

  bool kml() const { return std::string(format.driver) == "KML"; }

  // The placemark's name in KML (fix number, whale number, record in words);
  // the other formats keep these in their own fields.
  void set_name(OGRFeature& f, const std::string& name) {
    if (kml()) f.SetField("name", name.c_str());
  }

  void set_time(OGRFeature& f, const char* field, long long time) {
    std::string iso = survey_iso_time(time, shift);
    if (f.GetFieldDefnRef(f.GetFieldIndex(field))->GetType() == OFTString) {
      f.SetField(field, (options.utc_offset ? iso + "Z" : iso).c_str());
      return;
    }
    int y, mo, d, h, mi, s;
    std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    f.SetField(field, y, mo, d, h, mi, static_cast<float>(s), options.utc_offset ? 100 : 1);
  }

  bool add(OGRLayer* l, OGRFeature& f) {
    if (l->CreateFeature(&f) != OGRERR_NONE) {
      error = std::string("cannot write a feature of layer ") + l->GetName() + ": " + CPLGetLastErrorMsg();
      return false;
    }
    return true;
  }
};

OGRPoint point(double lat, double lon) { return OGRPoint(wrap_longitude(lon), lat); }

OGRLineString line_of(const std::vector<LonLat>& part) {
  OGRLineString line;
  for (const LonLat& p : part) line.addPoint(p.lon, p.lat);
  return line;
}

bool write_track(Writer& w, const Survey& s) {
  const bool gpx = std::string(w.format.driver) == "GPX";
  if (w.wanted("track")) {
    // GPX: every track point with its time, a track (<trk>) per run.
    OGRLayer* l = gpx ? w.layer("track_points", wkbPoint,
                                {{"track_fid", OFTInteger}, {"track_seg_id", OFTInteger},
                                 {"track_name", OFTString}, {"time", OFTDateTime}})
                      : w.layer("track", wkbLineString,
                                {{"run", OFTInteger}, {"start", OFTDateTime}, {"end", OFTDateTime},
                                 {"fixes", OFTInteger}, {"source", OFTString}});
    if (!l) return false;
    std::vector<TrackPoint> run;
    int number = 0;
    auto flush = [&]() {
      if (run.size() < 2) return run.clear(), true;
      ++number;
      if (gpx) {
        for (const TrackPoint& p : run) {
          OGRFeature f(l->GetLayerDefn());
          OGRPoint at = point(p.lat, p.lon);
          f.SetGeometry(&at);
          f.SetField("track_fid", number - 1);
          f.SetField("track_seg_id", 0);
          f.SetField("track_name", ("run " + std::to_string(number)).c_str());
          w.set_time(f, "time", p.time);
          if (!w.add(l, f)) return false;
        }
        run.clear();
        return true;
      }
      std::vector<LonLat> points;
      for (const TrackPoint& p : run) points.push_back({p.lon, p.lat});
      // A run across the 180 meridian is written as its parts either side.
      for (const auto& part : split_at_meridian(points)) {
        OGRLineString line = line_of(part);
        OGRFeature f(l->GetLayerDefn());
        f.SetGeometry(&line);
        w.set_name(f, "run " + std::to_string(number));
        f.SetField("run", number);
        w.set_time(f, "start", run.front().time);
        w.set_time(f, "end", run.back().time);
        f.SetField("fixes", static_cast<int>(run.size()));
        f.SetField("source", s.track_from_log ? s.log_path.c_str() : s.track_path.c_str());
        if (!w.add(l, f)) return false;
      }
      run.clear();
      return true;
    };
    for (const TrackPoint& p : s.track.points) {
      if (!in_window(w.options, p.time)) continue;
      if (!run.empty() && p.time - run.back().time > RUN_GAP_SECONDS && !flush()) return false;
      run.push_back(p);
    }
    if (!flush()) return false;
  }
  if (w.wanted("fixes") && !gpx) {
    OGRLayer* l = w.layer("fixes", wkbPoint, {{"time", OFTDateTime}, {"course", OFTReal}, {"speed", OFTReal}});
    if (!l) return false;
    int number = 0;
    for (const TrackPoint& p : s.track.points) {
      ++number;
      if (!in_window(w.options, p.time)) continue;
      OGRFeature f(l->GetLayerDefn());
      OGRPoint at = point(p.lat, p.lon);
      f.SetGeometry(&at);
      w.set_name(f, "fix " + std::to_string(number));
      w.set_time(f, "time", p.time);
      if (!std::isnan(p.course)) f.SetField("course", p.course);
      if (!std::isnan(p.speed)) f.SetField("speed", p.speed);
      if (!w.add(l, f)) return false;
    }
  }
  return true;
}

bool write_bearings(Writer& w, const Survey& s) {
  if (!w.wanted("bearings") || std::string(w.format.driver) == "GPX") return true;
  OGRLayer* l = w.layer("bearings", wkbLineString,
                        {{"bearing", OFTInteger}, {"relative", OFTReal}, {"true", OFTReal}, {"side", OFTInteger},
                         {"time", OFTDateTime}, {"effort", OFTInteger}, {"line", OFTInteger}});
  if (!l) return false;
  int number = 0;
  for (const SurveyBearing& b : s.bearings) {
    ++number;  // numbered through the whole file, as the plot numbers them
    const SurveyRecord& r = s.records[b.record];
    if (!in_window(w.options, r)) continue;
    for (int side = 1; side <= 2; ++side) {
      double bearing = side == 1 ? b.bear1 : b.bear2, lat = b.lat, lon = b.lon, end_lat, end_lon;
      double distance = BEARING_LINE_NM, course = bearing;
      GREATCIRCLE(lat, lon, end_lat, end_lon, course, distance);
      // A line that crosses the 180 meridian is written as its two parts.
      for (const auto& part : split_at_meridian({{b.lon, b.lat}, {end_lon, end_lat}})) {
        OGRLineString line = line_of(part);
        OGRFeature f(l->GetLayerDefn());
        f.SetGeometry(&line);
        w.set_name(f, "bearing " + std::to_string(number) + " side " + std::to_string(side));
        f.SetField("bearing", number);
        f.SetField("relative", b.relative);
        f.SetField("true", bearing);
        f.SetField("side", side);
        w.set_time(f, "time", b.time);
        f.SetField("effort", r.effort ? 1 : 0);
        f.SetField("line", static_cast<int>(r.line));
        if (!w.add(l, f)) return false;
      }
    }
  }
  return true;
}

// The six fields of an "S" record's text: the marked point's latitude and
// longitude as whole degrees and minutes (without sign), then the bearing
// and distance from the ship.
bool read_mark(const std::string& text, double& lat, double& lon, double& bearing, double& distance) {
  static const int decimals[6] = {-1, 1, -1, 1, 0, 1};  // as the recorder writes them
  double v[6];
  for (int i = 0; i < 6; ++i) {
    std::string f = text.size() > static_cast<std::size_t>(5 * i) ? text.substr(5 * i, 5) : std::string();
    f.resize(5, ' ');
    const NumberField n = decimals[i] < 0 ? read_int_field(f) : read_fixed_field(f, decimals[i]);
    if (n.kind != NumberField::VALUE) return false;
    v[i] = n.value;
  }
  lat = v[0] + v[1] / 60.0;
  lon = v[2] + v[3] / 60.0;
  bearing = v[4];
  distance = v[5];
  return lat <= 90 && lon <= 180;
}

// Marks, then the events, each layer made just before its features are
// written: KML takes one layer at a time. GPX puts both among its waypoints.
bool write_records(Writer& w, const Survey& s) {
  const bool gpx = std::string(w.format.driver) == "GPX";
  OGRLayer* marks = nullptr;
  OGRLayer* events = nullptr;
  if (gpx) {
    if (w.wanted("marks") || w.wanted("events")) {
      marks = events = w.layer("waypoints", wkbPoint, {{"name", OFTString}, {"desc", OFTString}, {"time", OFTDateTime}});
      if (!marks) return false;
    }
  } else if (w.wanted("marks")) {
    marks = w.layer("marks", wkbPoint,
                    {{"time", OFTDateTime}, {"bearing", OFTReal}, {"distance", OFTReal}, {"effort", OFTInteger},
                     {"line", OFTInteger}});
    if (!marks) return false;
  }
  int mark_number = 0;
  for (const SurveyRecord& r : s.records) {
    const char code = r.values.kind;
    if (code != 'S') continue;
    ++mark_number;  // numbered through the whole file
    if (!in_window(w.options, r)) continue;
    const double ship_lat = *r.values.latitude, ship_lon = *r.values.longitude;
    {
      if (!marks || (gpx && !w.wanted("marks"))) continue;
      double lat, lon, bearing, distance;
      if (!read_mark(r.text, lat, lon, bearing, distance)) {
        std::fprintf(stderr, "bronvelt-export: warning: %s, line %ld: skipped: the mark's text is not six numbers\n",
                     s.track_path.c_str(), r.line);
        continue;
      }
      // The record keeps the point without its signs: the hemispheres are
      // those of the point the bearing and distance reach from the ship.
      double lat1 = ship_lat, lon1 = ship_lon, reach_lat, reach_lon, course = bearing, nm = distance;
      GREATCIRCLE(lat1, lon1, reach_lat, reach_lon, course, nm);
      if (reach_lat < 0) lat = -lat;
      if (wrap_longitude(reach_lon) < 0) lon = -lon;
      OGRFeature f(marks->GetLayerDefn());
      OGRPoint at = point(lat, lon);
      f.SetGeometry(&at);
      w.set_time(f, "time", r.time);
      const std::string name = "mark " + std::to_string(mark_number);
      w.set_name(f, name);
      if (gpx) {
        f.SetField("name", name.c_str());
        char desc[64];
        std::snprintf(desc, sizeof desc, "mark: %.0f degrees, %.1f nm from the ship", bearing, distance);
        f.SetField("desc", desc);
      } else {
        f.SetField("bearing", bearing);
        f.SetField("distance", distance);
        f.SetField("effort", r.effort ? 1 : 0);
        f.SetField("line", static_cast<int>(r.line));
      }
      if (!w.add(marks, f)) return false;
    }
  }
  if (!gpx && w.wanted("events")) {
    events = w.layer("events", wkbPoint,
                     {{"code", OFTString}, {"word", OFTString}, {"text", OFTString}, {"time", OFTDateTime},
                      {"effort", OFTInteger}, {"line", OFTInteger}});
    if (!events) return false;
  }
  for (const SurveyRecord& r : s.records) {
    const char code = r.values.kind;
    if (code == 'D' || code == 'S' || !in_window(w.options, r)) continue;
    const double ship_lat = *r.values.latitude, ship_lon = *r.values.longitude;
    if (!events || (gpx && !w.wanted("events"))) continue;
    OGRFeature f(events->GetLayerDefn());
    OGRPoint at = point(ship_lat, ship_lon);
    f.SetGeometry(&at);
    w.set_time(f, "time", r.time);
    const std::string code_text(1, code);
    w.set_name(f, word_of(code));
    if (gpx) {
      f.SetField("name", word_of(code));
      f.SetField("desc", (std::string(word_of(code)) + (r.text.empty() ? "" : ": " + r.text)).c_str());
    } else {
      f.SetField("code", code_text.c_str());
      f.SetField("word", word_of(code));
      f.SetField("text", r.text.c_str());
      f.SetField("effort", r.effort ? 1 : 0);
      f.SetField("line", static_cast<int>(r.line));
    }
    if (!w.add(events, f)) return false;
  }
  return true;
}

// The 95 % error ellipse of a fix round its position, closed: the semi-axes
// laid off in the plane at the fix along the major axis's direction and
// across it, each vertex placed on the sphere by its distance and direction
// from the fix (as the plot lays off its bearing lines).
std::vector<LonLat> ellipse_ring(const FixRecord& fix) {
  std::vector<LonLat> ring;
  for (int k = 0; k < ELLIPSE_VERTICES; ++k) {
    const double t = 2 * M_PI * k / ELLIPSE_VERTICES, o = fix.orient * M_PI / 180;
    const double along = fix.major * std::cos(t), across = fix.minor * std::sin(t);
    const double east = along * std::sin(o) + across * std::cos(o);
    const double north = along * std::cos(o) - across * std::sin(o);
    double lat = fix.lat, lon = fix.lon, vertex_lat = fix.lat, vertex_lon = fix.lon;
    double distance = std::hypot(east, north), course = std::atan2(east, north) * 180 / M_PI;
    if (course < 0) course += 360;
    if (distance > 0) GREATCIRCLE(lat, lon, vertex_lat, vertex_lon, course, distance);
    ring.push_back({vertex_lon, vertex_lat});
  }
  ring.push_back(ring.front());
  return ring;
}

// The whale fixes as points, then their ellipses: each layer made just before
// its features are written, as KML wants. GPX has the fixes among its
// waypoints (before the track, as it wants) and no form for the ellipses.
bool write_whale_fixes(Writer& w, const Survey& s) {
  if (s.fix_path.empty()) return true;
  const bool gpx = std::string(w.format.driver) == "GPX";
  if (w.wanted("whale_fixes")) {
    OGRLayer* l = nullptr;
    if (gpx) {
      auto made = w.layers.find("waypoints");
      l = made != w.layers.end() ? made->second
                                 : w.layer("waypoints", wkbPoint,
                                           {{"name", OFTString}, {"desc", OFTString}, {"time", OFTDateTime}});
    } else {
      l = w.layer("whale_fixes", wkbPoint,
                  {{"fix", OFTInteger}, {"time", OFTDateTime}, {"verdict", OFTString}, {"rms_deg", OFTReal},
                   {"bearings_used", OFTInteger}, {"range_nm", OFTReal}, {"bearing_deg", OFTReal},
                   {"major_nm", OFTReal}, {"minor_nm", OFTReal}, {"orient_deg", OFTReal}, {"mirror_lat", OFTReal},
                   {"mirror_lon", OFTReal}, {"mirror_rms_deg", OFTReal}, {"line", OFTInteger}});
    }
    if (!l) return false;
    for (const SurveyFix& sf : s.fixes) {
      if (!in_window(w.options, sf.time)) continue;
      const FixRecord& fix = sf.record;
      OGRFeature f(l->GetLayerDefn());
      OGRPoint at = point(fix.lat, fix.lon);
      f.SetGeometry(&at);
      w.set_name(f, "whale fix " + std::to_string(fix.number));
      w.set_time(f, "time", sf.time);
      if (gpx) {
        char desc[256];
        int n = std::snprintf(desc, sizeof desc,
                              "whale fix %d: %s, %d bearings, RMS %.2f deg, %.2f nm %.0f deg from the ship, 95 %% "
                              "ellipse %.3f by %.3f nm, major axis %.0f deg",
                              fix.number, fix.verdict.c_str(), fix.n, fix.rms, fix.range, fix.bearing, fix.major,
                              fix.minor, fix.orient);
        if (fix.mirror && n > 0 && n < static_cast<int>(sizeof desc))
          std::snprintf(desc + n, sizeof desc - n, ", mirror %.4f %.4f RMS %.2f deg", fix.mirror_lat, fix.mirror_lon,
                        fix.mirror_rms);
        f.SetField("name", ("whale fix " + std::to_string(fix.number)).c_str());
        f.SetField("desc", desc);
      } else {
        // A value the fix file holds as asterisks (too wide for its
        // columns) is empty here, not a number.
        auto real = [&f](const char* field, double v) {
          if (std::isfinite(v))
            f.SetField(field, v);
          else
            f.SetFieldNull(f.GetFieldIndex(field));
        };
        f.SetField("fix", fix.number);
        f.SetField("verdict", fix.verdict.c_str());
        real("rms_deg", fix.rms);
        if (fix.n >= 0)
          f.SetField("bearings_used", fix.n);
        else
          f.SetFieldNull(f.GetFieldIndex("bearings_used"));
        real("range_nm", fix.range);
        f.SetField("bearing_deg", fix.bearing);
        real("major_nm", fix.major);
        real("minor_nm", fix.minor);
        f.SetField("orient_deg", fix.orient);
        if (fix.mirror) {
          f.SetField("mirror_lat", fix.mirror_lat);
          f.SetField("mirror_lon", fix.mirror_lon);
          real("mirror_rms_deg", fix.mirror_rms);
        } else {
          for (const char* field : {"mirror_lat", "mirror_lon", "mirror_rms_deg"}) f.SetFieldNull(f.GetFieldIndex(field));
        }
        f.SetField("line", static_cast<int>(sf.line));
      }
      if (!w.add(l, f)) return false;
    }
  }
  if (w.wanted("whale_fix_ellipses") && !gpx) {
    OGRLayer* l = w.layer("whale_fix_ellipses", wkbPolygon,
                          {{"fix", OFTInteger}, {"time", OFTDateTime}, {"verdict", OFTString}, {"line", OFTInteger}});
    if (!l) return false;
    for (const SurveyFix& sf : s.fixes) {
      if (!in_window(w.options, sf.time)) continue;
      // An ellipse too wide for the fix file's columns has no shape to draw.
      if (!std::isfinite(sf.record.major) || !std::isfinite(sf.record.minor)) continue;
      // An ellipse across the 180 meridian is written as its two pieces.
      for (const auto& piece : split_ring_at_meridian(ellipse_ring(sf.record))) {
        OGRLinearRing ring;
        for (const LonLat& p : piece) ring.addPoint(p.lon, p.lat);
        OGRPolygon ellipse;
        ellipse.addRing(&ring);
        OGRFeature f(l->GetLayerDefn());
        f.SetGeometry(&ellipse);
        w.set_name(f, "whale fix " + std::to_string(sf.record.number) + " ellipse");
        f.SetField("fix", sf.record.number);
        w.set_time(f, "time", sf.time);
        f.SetField("verdict", sf.record.verdict.c_str());
        f.SetField("line", static_cast<int>(sf.line));
        if (!w.add(l, f)) return false;
      }
    }
  }
  return true;
}

// GDAL's KML driver writes no time element, and its LIBKML driver, which
// does, takes minutes for a survey of a few thousand records (31 s for 3,000
// records, 175 s for 6,000: its document grows as the square). Each
// placemark's time is in its ExtendedData as ISO 8601 text; it is given
// again as the TimeStamp (a run's as a TimeSpan) that a GIS's time slider
// reads, before ExtendedData as KML orders a placemark's elements.
std::string with_kml_times(const std::string& kml) {
  std::string out;
  out.reserve(kml.size() + kml.size() / 4);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t start = kml.find("<Placemark", pos);
    const std::size_t end = start == std::string::npos ? start : kml.find("</Placemark>", start);
    if (end == std::string::npos) {
      out.append(kml, pos, std::string::npos);
      return out;
    }
    const std::string_view placemark(kml.data() + start, end - start);
    auto value = [&placemark](const char* field) {
      const std::string tag = std::string("<SimpleData name=\"") + field + "\">";
      const std::size_t at = placemark.find(tag);
      if (at == std::string_view::npos) return std::string();
      const std::size_t from = at + tag.size();
      return std::string(placemark.substr(from, placemark.find('<', from) - from));
    };
    const std::string when = value("time"), begin = value("start"), finish = value("end");
    std::string element;
    if (!when.empty())
      element = "<TimeStamp><when>" + when + "</when></TimeStamp>";
    else if (!begin.empty() && !finish.empty())
      element = "<TimeSpan><begin>" + begin + "</begin><end>" + finish + "</end></TimeSpan>";
    const std::size_t extended = placemark.find("<ExtendedData>");
    out.append(kml, pos, start - pos);
    if (element.empty() || extended == std::string_view::npos) {
      out.append(placemark);
    } else {
      out.append(placemark.substr(0, extended));
      out.append(element);
      out.append(placemark.substr(extended));
    }
    pos = end;
  }
}

// What a record of the FIX_ file says, in words where the export knows its
// code; else its columns from 40 on as recorded.
std::string fix_event_text(const SurveyFixEvent& e) {
  const FixRecord& r = e.record;
  if (r.code == ALARM_CODE || r.code == CANDIDATE_ALARM_CODE) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %d%s inside the zone of %d m, %.3f nm from its centre",
                  r.code == ALARM_CODE ? "whale fix" : "candidate", r.number,
                  r.by_mirror ? " (its mirror solution)" : "", r.zone_m, r.range);
    return text;
  }
  if (r.code == ACKNOWLEDGED_CODE) return "the alarm of whale fix " + std::to_string(r.number) + " acknowledged";
  if (r.code == WITHDRAWN_CODE) return "whale fix " + std::to_string(r.number) + " withdrawn by the operator";
  const std::string candidate = "candidate " + std::to_string(r.number);
  if (r.code == PROPOSED_CODE)
    return candidate + ": " + std::to_string(r.n) + " bearings, " + r.verdict + ", " +
           std::to_string(r.members.size()) + " bearing times recorded";
  if (r.code == CONFIRMED_CODE) return candidate + " confirmed as whale fix " + std::to_string(r.other);
  if (r.code == ABSORBED_CODE) return candidate + " absorbed into candidate " + std::to_string(r.other);
  if (r.code == REJECTED_CODE) return candidate + " rejected by the operator";
  if (r.code == FORGOTTEN_CODE) return candidate + " forgotten: its bearings left the grouping's window";
  return e.text;
}

bool write_fix_events(Writer& w, const Survey& s) {
  if (s.fix_path.empty() || !w.wanted("fix_events")) return true;
  const bool gpx = std::string(w.format.driver) == "GPX";
  OGRLayer* l = nullptr;
  if (gpx) {
    auto made = w.layers.find("waypoints");
    l = made != w.layers.end()
            ? made->second
            : w.layer("waypoints", wkbPoint, {{"name", OFTString}, {"desc", OFTString}, {"time", OFTDateTime}});
  } else {
    l = w.layer("fix_events", wkbPoint,
                {{"code", OFTString}, {"word", OFTString}, {"fix", OFTInteger}, {"text", OFTString},
                 {"time", OFTDateTime}, {"line", OFTInteger}});
  }
  if (!l) return false;
  for (const SurveyFixEvent& e : s.fix_events) {
    if (!in_window(w.options, e.time)) continue;
    const FixEventKind* kind = nullptr;
    for (const FixEventKind& k : FIX_EVENT_KINDS)
      if (k.code == e.record.code) kind = &k;
    const std::string word = kind ? kind->word : "record of code " + std::string(1, e.record.code);
    const bool own = kind && kind->at_own_position;
    OGRFeature f(l->GetLayerDefn());
    OGRPoint at = own ? point(e.record.lat, e.record.lon) : point(e.record.ship_lat, e.record.ship_lon);
    f.SetGeometry(&at);
    // A health change names no fix: its number is the strip's item.
    const std::string name = e.record.code == HEALTH_CODE ? word + ": " + fix_event_text(e)
                             : names_candidate(e.record.code)
                                 ? word + " (candidate " + std::to_string(e.record.number) + ")"
                                 : word + " (whale fix " + std::to_string(e.record.number) + ")";
    w.set_name(f, name);
    w.set_time(f, "time", e.time);
    if (gpx) {
      f.SetField("name", name.c_str());
      f.SetField("desc", fix_event_text(e).c_str());
    } else {
      f.SetField("code", std::string(1, e.record.code).c_str());
      f.SetField("word", word.c_str());
      f.SetField("fix", e.record.number);
      f.SetField("text", fix_event_text(e).c_str());
      f.SetField("line", static_cast<int>(e.line));
    }
    if (!w.add(l, f)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse_arguments(argc, argv);
  Writer w(o);
  auto format = format_of(o.out, w.ext);
  if (!format)
    usage_error("cannot tell the format of '" + o.out + "': give it the extension .gpkg, .gpx, .kml, .geojson or .csv");
  w.format = *format;
  if (!w.format.one_layer_a_file && !o.layer.empty() && std::string(w.format.driver) == "GPX" &&
      (o.layer == "bearings" || o.layer == "fixes" || o.layer == "whale_fix_ellipses"))
    usage_error("GPX holds the track and waypoints only, not the layer '" + o.layer + "'");

  // The files to be written: none may exist unless --force.
  std::vector<std::string> paths;
  if (w.format.one_layer_a_file && o.layer.empty()) {
    for (const char* l : LAYERS) paths.push_back(w.path_of(l));
  } else {
    paths.push_back(o.out);
  }
  for (const auto& p : paths) {
    std::error_code ec;
    for (const std::string& f : with_sidecars(w.format, p)) {
      if (std::filesystem::exists(f, ec) && !o.force) {
        std::fprintf(stderr, "bronvelt-export: %s exists: give --force to overwrite it\n", f.c_str());
        return 1;
      }
    }
  }

  Survey survey;
  std::string error;
  SurveyOptions survey_options;
  survey_options.tow_metres = o.tow;
  survey_options.read_fixes = true;
  if (!read_survey(o.file, survey_options, survey, error)) {
    std::fprintf(stderr, "bronvelt-export: %s\n", error.c_str());
    return 1;
  }
  for (const auto& warning : survey.warnings)
    std::fprintf(stderr, "bronvelt-export: warning: %s\n", warning.c_str());
  if (survey.fix_path.empty() && (o.layer == "whale_fixes" || o.layer == "whale_fix_ellipses" || o.layer == "fix_events")) {
    std::fprintf(stderr, "bronvelt-export: no whale fix file %s beside %s for the layer %s\n",
                 fix_file_for(o.file).c_str(), o.file.c_str(), o.layer.c_str());
    return 1;
  }

  if (std::string(w.format.driver) == "GPX" && !o.utc_offset)
    std::fprintf(stderr,
                 "bronvelt-export: warning: GPX times are read as UTC, but without --utc-offset they are the ship's "
                 "computer's local time as recorded\n");
  GDALAllRegister();
  CPLSetErrorHandler(CPLQuietErrorHandler);  // GDAL's messages go into ours
  w.driver = GetGDALDriverManager()->GetDriverByName(w.format.driver);
  if (!w.driver) {
    std::fprintf(stderr, "bronvelt-export: this GDAL has no %s driver\n", w.format.driver);
    return 1;
  }
  // The waypoints before the track: GPX wants them in that order.
  bool ok = write_records(w, survey) && write_whale_fixes(w, survey) && write_fix_events(w, survey) &&
            write_track(w, survey) && write_bearings(w, survey);
  for (auto& [p, d] : w.files) {
    if (ok && w.in_transaction.count(d) && d->CommitTransaction() != OGRERR_NONE) {
      ok = false;
      w.error = "cannot write " + p + ": " + CPLGetLastErrorMsg();
    }
  }
  for (auto& [p, d] : w.files) {
    CPLErrorReset();
    GDALClose(d);
    if (CPLGetLastErrorType() >= CE_Failure && ok) {
      ok = false;
      w.error = "cannot write " + p + ": " + CPLGetLastErrorMsg();
    }
  }
  // Every file the drivers made (a CSV's .csvt beside it too), to its place.
  std::vector<ExportFile> out;
  if (char** names = VSIReadDir(w.memory_dir.c_str())) {
    const std::string dir = std::filesystem::path(o.out).parent_path().string();
    for (char** n = names; *n; ++n) {
      const std::string memory_path = w.memory_dir + "/" + *n;
      vsi_l_offset size = 0;
      GByte* bytes = VSIGetMemFileBuffer(memory_path.c_str(), &size, FALSE);
      std::string text(reinterpret_cast<char*>(bytes), size);
      if (w.kml()) text = with_kml_times(text);
      out.push_back({(dir.empty() ? "" : dir + "/") + *n, std::move(text)});
      VSIUnlink(memory_path.c_str());
    }
    CSLDestroy(names);
  }
  VSIRmdirRecursive(w.memory_dir.c_str());
  if (ok && out.empty()) {
    ok = false;
    w.error = "nothing was written for " + o.out;
  }
  if (ok) ok = place_export(out, o.force, w.error);
  if (!ok) {
    std::fprintf(stderr, "bronvelt-export: %s\n", w.error.c_str());
    return 1;
  }
  // A forced export of fewer layers than the last one into files of one
  // layer each: the old layers' files would pass for part of this export.
  if (o.force) {
    for (const auto& p : paths) {
      bool written = false;
      for (const auto& f : out) written = written || f.target == p;
      std::error_code ec;
      if (!written)
        for (const std::string& f : with_sidecars(w.format, p)) std::filesystem::remove(f, ec);
    }
  }
  return 0;
}
