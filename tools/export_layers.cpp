// The layers of an export: see export_layers.h.
#include "tools/export_layers.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "geo/greatcircle.h"
#include "record/fixfile.h"
#include "record/recordcodes.h"
#include "record/recordtexts.h"

namespace {

// The records of the FIX_ file other than fixes are each a point of the
// layer fix_events, named by the word the list of record codes gives them.
// An alarm's point is the whale's (columns 40-58), a candidate's its fit's;
// the others are at the ship.
bool at_own_position(char code) {
  return code == ALARM_CODE || code == CANDIDATE_ALARM_CODE || code == PROPOSED_CODE;
}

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

}  // namespace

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
      const std::optional<MarkText> mark = read_mark_text(r.text);
      if (!mark) {
        std::fprintf(stderr, "bronvelt-export: warning: %s, line %ld: skipped: the mark's text is not six numbers\n",
                     s.track_path.c_str(), r.line);
        continue;
      }
      // The record keeps the point without its signs: the hemispheres are
      // those of the point the bearing and distance reach from the ship.
      double lat = mark->lat, lon = mark->lon;
      double lat1 = ship_lat, lon1 = ship_lon, reach_lat, reach_lon, course = mark->bearing, nm = mark->distance;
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
        std::snprintf(desc, sizeof desc, "mark: %.0f degrees, %.1f nm from the ship", mark->bearing, mark->distance);
        f.SetField("desc", desc);
      } else {
        f.SetField("bearing", mark->bearing);
        f.SetField("distance", mark->distance);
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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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
    std::string word = "record of code " + std::string(1, e.record.code);
    for (const RecordCode& k : FIX_RECORD_CODES)
      if (k.code == e.record.code) word = k.word;
    const bool own = at_own_position(e.record.code);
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
