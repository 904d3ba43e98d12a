// Simulated surveys for table tests of the fit: the device simulator's batch
// mode writes the files the plotter would have recorded (positions to 4
// decimals, bearings to 1 decimal, whole seconds) and the truth beside them;
// the survey reader and the fit take them as the offline tool does. The
// simulator models the sea on its own, so these tests measure the fit
// against a world its code did not write.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "locate/whalefix.h"
#include "survey/survey.h"

namespace simulated {

// One line of the simulator's truth file.
struct Truth {
  double seconds = 0;
  std::string clock;  // YYYY-MM-DDTHH:MM:SS, local, as the records
  int whale = 0;      // 0: clutter
  double lat = NAN, lon = NAN, depth = NAN;
  double phones_lat = NAN, phones_lon = NAN, axis = NAN;  // the hydrophones then, and the array's axis
};

inline std::vector<Truth> read_truth(const std::string& path) {
  std::vector<Truth> out;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string x; std::getline(ss, x, ',');) f.push_back(x);
    if (f.size() < 6) continue;
    Truth t;
    t.seconds = std::atof(f[0].c_str());
    t.clock = f[1];
    t.whale = std::atoi(f[2].c_str());
    if (t.whale > 0) t.lat = std::atof(f[3].c_str()), t.lon = std::atof(f[4].c_str()), t.depth = std::atof(f[5].c_str());
    if (f.size() >= 9)
      t.phones_lat = std::atof(f[6].c_str()), t.phones_lon = std::atof(f[7].c_str()), t.axis = std::atof(f[8].c_str());
    out.push_back(t);
  }
  return out;
}

// Runs the simulator's batch mode into `dir` (made if missing) with `args`
// (a --truth file goes to dir/truth.csv). False when it fails.
inline bool run_devsim(const std::string& dir, const std::string& args) {
  std::filesystem::create_directories(dir);
  const std::string command = std::string(BUILD_DIR) + "/devsim --batch '" + dir + "' --truth '" + dir +
                              "/truth.csv' --clock 2026-03-15T09:00:00 " + args;
  return std::system(command.c_str()) == 0;
}

// The recorded survey of run_devsim (its clock starts at 09:00 on 15 March).
inline bool read_simulated(const std::string& dir, double tow_metres, Survey& survey, std::string& error) {
  SurveyOptions options;
  options.tow_metres = tow_metres;
  return read_survey(dir + "/VELT0900.315", options, survey, error);
}

// The fit at `lat`, `lon` of the survey's bearings recorded from `from` to
// `to` seconds after the start, as the offline tool makes it.
inline WhaleFix fit(const Survey& survey, double from, double to, double lat, double lon, double sigma = 2.0) {
  const long long start = survey.records.front().time;
  FixRequest request;
  request.lat = lat;
  request.lon = lon;
  request.sigma = sigma;
  for (const SurveyBearing& b : survey.bearings)
    if (b.time - start >= from && b.time - start <= to) request.bearings.push_back(survey_fix_bearing(b));
  WhaleFix fix;
  FIX_WHALE(request, fix);
  return fix;
}

// The whale's offset from the fix in units of the fix's covariance: its
// squared Mahalanobis distance (inside the 95 % ellipse when below
// FIX_ELLIPSE_CHISQ).
inline double mahalanobis2(const WhaleFix& fix, double lat, double lon) {
  const double north = (lat - fix.lat) * 60.0;
  const double east = std::remainder(lon - fix.lon, 360.0) * 60.0 * std::cos(fix.lat * M_PI / 180.0);
  const double det = fix.cov_ee * fix.cov_nn - fix.cov_en * fix.cov_en;
  if (!(det > 0)) return INFINITY;
  return (east * east * fix.cov_nn - 2 * east * north * fix.cov_en + north * north * fix.cov_ee) / det;
}

inline double nm_apart(double lat1, double lon1, double lat2, double lon2) {
  const double north = (lat2 - lat1) * 60.0;
  const double east = std::remainder(lon2 - lon1, 360.0) * 60.0 * std::cos(lat1 * M_PI / 180.0);
  return std::hypot(north, east);
}

}  // namespace simulated
