// Number fields, the one layout used by records, panel labels and status
// texts: right-justified in a fixed width, asterisks filling a field that is
// too narrow.
#pragma once

#include <string>
#include <string_view>

// Integer in w columns, minus sign directly before the first digit.
std::string int_field(long long value, int width);

// Value rounded to d decimals in w columns. The point is written even with
// 0 decimals (263 in 5 columns is " 263."); a value below 1 in magnitude
// keeps its zero before the point when there is room (0.5000, but .500 in 4).
std::string fixed_field(double value, int width, int decimals);

// The field of fixed_field without its leading blanks, for a value inside a
// message line ("DEPTH 420. M (200. TO 700.)").
std::string bare_field(double value, int width, int decimals);

// A value of a message line after its label: the label, one blank, and the
// field of fixed_field without its leading blanks, so that a value that
// fills its field never runs into the label ("RMS 21.63", "RMS 1.84").
std::string labelled_field(const std::string& label, double value, int width, int decimals);

// Two-digit date and time pieces: 7 gives "07".
std::string two_digits(int value);

// Position text of 12 characters: whole degrees of the magnitude (5 columns),
// ":", minutes with 2 decimals (5 columns), then `positive` when the value is
// above 0 and `negative` otherwise. 32.5 with N/S gives "   32:30.00N".
// The minutes are not carried into the degrees: 32.99999 gives 32:60.00.
std::string position_text(double degrees, char positive, char negative);

// A number field read back, in the layout int_field and fixed_field write and
// in no other: blanks, an optional minus sign, the digits, and for a fixed
// field the point with exactly its decimals after it, ending in the field's
// last column. A field cut, shifted by a lost character or written by hand
// in another form is DAMAGED, never a different number; a field of
// asterisks is a value the writer could not fit.
struct NumberField {
  enum Kind { VALUE, BLANK, TOO_WIDE, DAMAGED } kind = DAMAGED;
  double value = 0;  // for VALUE
};
NumberField read_fixed_field(std::string_view columns, int decimals);
NumberField read_int_field(std::string_view columns);

// A text quoted for a message: control characters and bytes beyond ASCII
// shown as \xNN, so that a damaged file cannot write raw bytes to a screen.
std::string visible_text(std::string_view text);
