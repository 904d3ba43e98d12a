// The GDAL/OGR side of bronvelt-export: the datasets and layers of an
// export, written into GDAL's memory files and handed back whole, so that
// export_place can put them on disk all or nothing.
#pragma once

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/export_cli.h"
#include "tools/export_geometry.h"
#include "tools/export_place.h"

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
  // GDAL writes into memory files in this directory; finish hands them back.
  std::string memory_dir;

  explicit Writer(const Options& o);

  bool wanted(const std::string& layer) const { return options.layer.empty() || options.layer == layer; }
  bool kml() const { return std::string(format.driver) == "KML"; }

  // The file a layer goes into: OUT, or OUT_layer.ext for the formats of
  // one layer a file.
  std::string path_of(const std::string& layer) const;

  // What the times of the export are, for each layer's description.
  std::string time_note() const;

  // The dataset of the file at `path`, made the first time it is asked for.
  GDALDataset* open_file(const std::string& path);

  // Creates a layer with its fields; GPX layers take the names its schema knows.
  OGRLayer* layer(const std::string& name, OGRwkbGeometryType type,
                  const std::vector<std::pair<const char*, OGRFieldType>>& fields);

  // The placemark's name in KML (fix number, whale number, record in words);
  // the other formats keep these in their own fields.
  void set_name(OGRFeature& f, const std::string& name) {
    if (kml()) f.SetField("name", name.c_str());
  }

  // A record's time (as SurveyRecord::time) into a date-time field, or ISO
  // 8601 text where the driver would write another form.
  void set_time(OGRFeature& f, const char* field, long long time);

  bool add(OGRLayer* l, OGRFeature& f);

  // Ends the export: commits and closes every dataset (when `written`, the
  // layers were all written) and gives each file GDAL made, its target path
  // beside OUT and its bytes, in `out`. False with `error` set when a commit
  // or a close failed.
  bool finish(bool written, std::vector<ExportFile>& out);
};

// A point at a position, its longitude in -180..180.
inline OGRPoint point(double lat, double lon) { return OGRPoint(wrap_longitude(lon), lat); }

// A part of a line (see export_geometry.h).
inline OGRLineString line_of(const std::vector<LonLat>& part) {
  OGRLineString line;
  for (const LonLat& p : part) line.addPoint(p.lon, p.lat);
  return line;
}
