// The manual pages as the package installs them, read from their sources in
// packaging/man/ so that a test can hold the documentation to the program's
// own tables. The pages are man(7) roff; these readers know the few shapes
// the pages use for their lists:
//
//   .SS [zone]                  a settings section of bronvelt.conf(5)
//   .TP
//   .BR radius_m " = " 500      an entry: the key is the first word
//
//   .SS Codes of the track file a list of record codes
//   .TP 4
//   .B D                        an entry: the code is the one character
#pragma once

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace manual {

inline std::vector<std::string> page_lines(const std::string& page) {
  std::ifstream in(std::string(SOURCE_DIR) + "/packaging/man/" + page + ".in");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The word a list entry names: the line after .TP or .TQ, when it is a .B or
// .BR request; its first argument, without quotes.
inline std::string entry_word(const std::string& line) {
  std::string request;
  std::istringstream in(line);
  in >> request;
  if (request != ".B" && request != ".BR") return {};
  std::string word;
  in >> word;
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
  return word;
}

// Calls `take(heading, word)` for every list entry under a .SS heading of the
// .SH section `section`.
template <class Take>
void for_each_entry(const std::vector<std::string>& lines, const std::string& section, Take take) {
  bool in_section = false;
  std::string heading;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (starts_with(line, ".SH ")) {
      in_section = line.substr(4) == section;
      heading.clear();
    } else if (in_section && starts_with(line, ".SS ")) {
      heading = line.substr(4);
    } else if (in_section && !heading.empty() && (starts_with(line, ".TP") || starts_with(line, ".TQ")) &&
               i + 1 < lines.size()) {
      std::string word = entry_word(lines[i + 1]);
      if (!word.empty()) take(heading, word);
    }
  }
}

// "section.key" for every key bronvelt.conf(5) documents.
inline std::set<std::string> documented_settings() {
  std::set<std::string> keys;
  for_each_entry(page_lines("bronvelt.conf.5"), "BRONVELT.CONF", [&](const std::string& heading, const std::string& word) {
    if (heading.size() > 2 && heading.front() == '[' && heading.back() == ']')
      keys.insert(heading.substr(1, heading.size() - 2) + "." + word);
  });
  return keys;
}

// The codes listed under the heading `heading` of section `section` of
// bronvelt-files(5).
inline std::set<char> documented_codes(const std::string& section, const std::string& heading) {
  std::set<char> codes;
  for_each_entry(page_lines("bronvelt-files.5"), section, [&](const std::string& h, const std::string& word) {
    if (h == heading && word.size() == 1) codes.insert(word[0]);
  });
  return codes;
}

}  // namespace manual
