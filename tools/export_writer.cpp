// The GDAL/OGR side of bronvelt-export: see export_writer.h.
#include "tools/export_writer.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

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

}  // namespace

Writer::Writer(const Options& o)
    : options(o), memory_dir("/vsimem/bronvelt-export-" + std::to_string(::getpid())) {
  wgs84.importFromEPSG(4326);
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (o.utc_offset) shift = -std::llround(*o.utc_offset * 3600);
}

std::string Writer::path_of(const std::string& layer) const {
  if (!format.one_layer_a_file || !options.layer.empty()) return options.out;
  std::string stem = options.out.substr(0, options.out.size() - ext.size());
  return stem + "_" + layer + ext;
}

std::string Writer::time_note() const {
  if (!options.utc_offset) return "times are the ship's computer's local time, as recorded";
  char text[96];
  std::snprintf(text, sizeof text, "times are UTC: the recorded local time minus %g hours", *options.utc_offset);
  return text;
}

GDALDataset* Writer::open_file(const std::string& path) {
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

OGRLayer* Writer::layer(const std::string& name, OGRwkbGeometryType type,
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

void Writer::set_time(OGRFeature& f, const char* field, long long time) {
  std::string iso = survey_iso_time(time, shift);
  if (f.GetFieldDefnRef(f.GetFieldIndex(field))->GetType() == OFTString) {
    f.SetField(field, (options.utc_offset ? iso + "Z" : iso).c_str());
    return;
  }
  int y, mo, d, h, mi, s;
  std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  f.SetField(field, y, mo, d, h, mi, static_cast<float>(s), options.utc_offset ? 100 : 1);
}

bool Writer::add(OGRLayer* l, OGRFeature& f) {
  if (l->CreateFeature(&f) != OGRERR_NONE) {
    error = std::string("cannot write a feature of layer ") + l->GetName() + ": " + CPLGetLastErrorMsg();
    return false;
  }
  return true;
}

bool Writer::finish(bool written, std::vector<ExportFile>& out) {
  bool ok = written;
  for (auto& [p, d] : files) {
    if (ok && in_transaction.count(d) && d->CommitTransaction() != OGRERR_NONE) {
      ok = false;
      error = "cannot write " + p + ": " + CPLGetLastErrorMsg();
    }
  }
  for (auto& [p, d] : files) {
    CPLErrorReset();
    GDALClose(d);
    if (CPLGetLastErrorType() >= CE_Failure && ok) {
      ok = false;
      error = "cannot write " + p + ": " + CPLGetLastErrorMsg();
    }
  }
  // Every file the drivers made (a CSV's .csvt beside it too), to its place.
  if (char** names = VSIReadDir(memory_dir.c_str())) {
    const std::string dir = std::filesystem::path(options.out).parent_path().string();
    for (char** n = names; *n; ++n) {
      const std::string memory_path = memory_dir + "/" + *n;
      vsi_l_offset size = 0;
      GByte* bytes = VSIGetMemFileBuffer(memory_path.c_str(), &size, FALSE);
      std::string text(reinterpret_cast<char*>(bytes), size);
      if (kml()) text = with_kml_times(text);
      out.push_back({(dir.empty() ? "" : dir + "/") + *n, std::move(text)});
      VSIUnlink(memory_path.c_str());
    }
    CSLDestroy(names);
  }
  VSIRmdirRecursive(memory_dir.c_str());
  return ok;
}
