// Free-form reading of typed entries, configuration lines and bearing
// messages. Values are separated by commas or blanks; a number may be written
// with or without a point or exponent; a text value ends at a blank, comma or
// slash unless it is enclosed in apostrophes or quotation marks (a doubled
// quote inside stands for one), and is cut or blank-filled to its variable's
// length; an empty value (two commas in a row, a leading comma) leaves its
// variable unchanged; a slash ends the read and leaves the rest unchanged;
// empty lines are skipped and the read goes on to the next line while it needs
// more values; what follows the last value needed is ignored. Truth values
// are T or F, or a word whose first letter after an optional point is T or F.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "core/text.h"

// The storage of a fixed-length text, as a read target.
struct FreeText {
  char* data;
  std::size_t length;
};
template <std::size_t N>
FreeText free_text(Text<N>& t) {
  return {t.data(), N};
}

using FreeTarget = std::variant<int32_t*, int16_t*, double*, bool*, FreeText>;

enum class FreeResult {
  ok,            // every target read (or left unchanged by an empty value or a slash)
  bad_value,     // a value could not be read as its target's type; later targets untouched
  end_of_input,  // the lines ran out before every target had a value
};

// Supplies the next line; returns false when there is none.
using LineSource = std::function<bool(std::string&)>;

FreeResult read_free(const LineSource& next_line, std::initializer_list<FreeTarget> targets);

// The same, from a single line of text.
FreeResult read_free(std::string_view line, std::initializer_list<FreeTarget> targets);

// Whole-line entry: the line as typed, commas and blanks included, cut or
// blank-filled to the text's length.
void read_whole_line(std::string_view line, FreeText target);
