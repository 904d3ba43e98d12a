// bronvelt-export: a recorded survey into a GIS. Reads a track file (and the
// LOG_ and FIX_ files and BRONVELT2.INP beside it) and writes its track,
// fixes, bearing lines, marks, other records and whale fixes as layers
// through GDAL/OGR, in the format of the output's extension.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "survey/survey.h"
#include "tools/export_cli.h"
#include "tools/export_layers.h"
#include "tools/export_place.h"
#include "tools/export_writer.h"
#include "tools/tool_args.h"

const char* const TOOL_NAME = "bronvelt-export";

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
  std::vector<ExportFile> out;
  ok = w.finish(ok, out);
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
