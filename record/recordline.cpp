// The layout of a record line: see recordline.h and the ruler in dataout.cpp.
#include "record/recordline.h"

#include "core/numfmt.h"

namespace {

// Columns 1-39 hold the number, code, time, date and position; the text
// starts after them.
constexpr std::size_t TEXT_COLUMN = 40;

}  // namespace

std::string RECORD_LINE(const RecordFields& FIELDS) {
  std::string line = int_field(FIELDS.number, 3);
  line += FIELDS.code;
  line += FIELDS.effort ? '.' : ' ';
  line += two_digits(FIELDS.hour) + two_digits(FIELDS.minute) + two_digits(FIELDS.second);
  line += ' ';
  line += two_digits(FIELDS.month) + two_digits(FIELDS.day) + two_digits((FIELDS.year - 1900) % 100);
  line += ' ';
  line += fixed_field(FIELDS.lat, 9, 4);
  line += fixed_field(FIELDS.lon, 10, 4);
  std::string body = FIELDS.text;
  body.erase(body.find_last_not_of(' ') + 1);
  if (!body.empty()) line += ' ' + body;
  return line;
}

std::string_view record_text(std::string_view line) {
  return line.size() >= TEXT_COLUMN ? line.substr(TEXT_COLUMN - 1) : std::string_view();
}

std::string_view record_line_trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}
