// Free-form reads of typed entries and configuration lines: any text, one
// value of each type, read from one line and across lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/freeform.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  int32_t whole = 0;
  int16_t small = 0;
  double real = 0;
  bool truth = false;
  Text<12> text;
  text.blank();
  FreeResult one_line = read_free(input, {&whole, &small, &real, &truth, free_text(text)});
  FUZZ_CHECK(one_line == FreeResult::ok || one_line == FreeResult::bad_value || one_line == FreeResult::end_of_input);
  FUZZ_CHECK(std::isfinite(real));

  // The same text as lines, as the configuration file hands them on.
  std::string_view rest = input;
  int lines_given = 0;
  LineSource lines = [&](std::string& line) {
    if (rest.empty()) return false;
    std::size_t end = rest.find('\n');
    line.assign(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++lines_given;
    return true;
  };
  double a = 0, b = 0;
  read_free(lines, {&a, &whole, &b});
  FUZZ_CHECK(std::isfinite(a) && std::isfinite(b));
  FUZZ_CHECK(lines_given <= static_cast<int>(size) + 1);

  Text<40> entry;
  read_whole_line(input, free_text(entry));
  return 0;
}
