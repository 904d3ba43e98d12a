// Real receiver captures (tests/serial/nmea, see its README) and the layouts
// that read them, shared by the layout tests and the port tests.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

struct ReceiverLayout {
  const char* file;    // capture in the shared data folder
  const char* type;    // configuration line 8: sentence type
  const char* layout;  // configuration line 9: field layout
};

// GGA for every receiver (the fields after the header start with the time,
// whose width differs between receivers), and RMC and GLL for two of them.
inline const ReceiverLayout RECEIVER_LAYOUTS[] = {
    {"garmin48.log", "GGA", "(7X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1)"},
    {"humminbird-M37.log", "GGA", "(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
    {"saab-r4.log", "GGA", "(7X,I2,F9.6,1X,A1,1X,I3,F9.6,1X,A1)"},
    {"mt3339.log", "GGA", "(11X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
    {"neo-m8n.log", "GGA", "(10X,I2,F8.5,1X,A1,1X,I3,F8.5,1X,A1)"},
    {"foretrex-201.log", "GGA", "(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
    {"magellan315.log", "GGA", "(10X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
    {"nl402u.log", "GGA", "(11X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
    {"garmin48.log", "RMC", "(9X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1)"},
    {"humminbird-M37.log", "GLL", "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
};

// A sentence with its checksum: "$" + body + "*hh".
inline std::string sentence(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char hex[4];
  std::snprintf(hex, sizeof hex, "*%02X", sum);
  return "$" + body + hex;
}

inline std::string capture_path(const std::string& file) {
  return std::string(SOURCE_DIR) + "/tests/serial/nmea/" + file;
}

// The receiver's lines, without line ends; the capture's # comments dropped.
inline std::vector<std::string> capture_lines(const std::string& file) {
  std::ifstream in(capture_path(file), std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

// The position a sentence states, read independently of the layout: split at
// the commas, ddmm.mmm and dddmm.mmm. False when it states none (no fix, an
// empty field, a hemisphere letter missing, a checksum that does not match, a
// fix the receiver marks not valid).
inline bool stated_position(const std::string& line, const std::string& type, double& lat, double& lon) {
  if (line.size() < 7 || line.compare(3, 3, type) != 0) return false;
  const std::size_t star = line.rfind('*');
  if (star != std::string::npos && star + 3 == line.size()) {
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    if (sum != std::stoul(line.substr(star + 1), nullptr, 16)) return false;
  }
  std::vector<std::string> f;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find_first_of(",*", start)) != std::string::npos; start = comma + 1)
    f.push_back(line.substr(start, comma - start));
  f.push_back(line.substr(start));
  const std::size_t first = type == "GGA" ? 2 : type == "RMC" ? 3 : 1;  // index of the latitude
  if (f.size() < first + 4) return false;
  // The receiver's own word on the fix: GGA quality 0, RMC or GLL status V.
  const std::size_t validity = type == "GGA" ? 6 : type == "RMC" ? 2 : 6;
  if (f.size() > validity) {
    const std::string& v = f[validity];
    if ((type == "GGA" && v == "0") || (type != "GGA" && v == "V")) return false;
  }
  const std::string &la = f[first], &ns = f[first + 1], &lo = f[first + 2], &ew = f[first + 3];
  if (la.size() < 4 || lo.size() < 5 || (ew != "E" && ew != "W")) return false;
  lat = std::stoi(la.substr(0, 2)) + std::stod(la.substr(2)) / 60.0;
  lon = std::stoi(lo.substr(0, 3)) + std::stod(lo.substr(3)) / 60.0;
  if (ns == "S") lat = -lat;
  if (ew == "W") lon = -lon;
  return true;
}
