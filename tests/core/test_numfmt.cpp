// Number fields: the layouts of the records, the panel and the status lines.
#include <gtest/gtest.h>

#include <cmath>

#include "core/numfmt.h"

namespace {

// The want text is exactly width characters long, leading blanks included, because fields are set
// side by side in columns.
struct FixedCase {
  const char* name;
  double value;
  int width, decimals;
  const char* want;
};

TEST(NumberFields, FixedPoint) {
  // Rounding comes before the check of the width: 999.95 becomes 1000.0, six characters for five
  // places, so the field is asterisks, while -99.94 becomes -99.9 and fits. A zero before the
  // point is given up only when room is short: 0.500 needs five places, and in four it is written
  // .500.
  const FixedCase cases[] = {
      {"latitude of a record", 32.7, 9, 4, "  32.7000"},
      {"western longitude", -117.25, 10, 4, " -117.2500"},
      {"zero latitude keeps its zero", 0.0, 9, 4, "   0.0000"},
      {"southern latitude", -45.1234, 9, 4, " -45.1234"},
      {"heading with no decimals writes the point", 263.0, 5, 0, " 263."},
      {"heading rounds to nearest", 87.3, 5, 0, "  87."},
      {"speed one decimal", 9.5, 5, 1, "  9.5"},
      {"half below one keeps zero", 0.5, 6, 4, "0.5000"},
      {"zero before point dropped without room", 0.5, 4, 3, ".500"},
      {"minus before zero dropped without room", -0.5, 5, 3, "-.500"},
      {"bearing 999.95 rounds too wide", 999.95, 5, 1, "*****"},
      {"bearing -99.95 too wide", -99.95, 5, 1, "*****"},
      {"bearing -99.94 fits", -99.94, 5, 1, "-99.9"},
      {"speed of 1000 knots", 1000.0, 5, 1, "*****"},
      {"heading 359.6 rounds up", 359.6, 5, 0, " 360."},
      {"minutes of a position", 30.0, 5, 2, "30.00"},
      {"not a number fills with asterisks", std::nan(""), 5, 1, "*****"},
      {"distance six wide two decimals", 1.0, 6, 2, "  1.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed_field(c.value, c.width, c.decimals), c.want) << c.name;
}

// A message line's value after its label: one blank between, whatever the
// value's size; a value too wide for its field is asterisks, still apart.
TEST(NumberFields, LabelledValues) {
  // The five-wide field is " 1.84". Its leading blanks are dropped and one is put back after the
  // label.
  EXPECT_EQ(labelled_field("RMS", 1.84, 5, 2), "RMS 1.84");
  EXPECT_EQ(labelled_field("RMS", 21.634, 5, 2), "RMS 21.63");
  EXPECT_EQ(labelled_field("RANGE", 83.05, 6, 2), "RANGE 83.05");
  // 830.868 needs seven characters and the field has six, so six asterisks follow the blank.
  EXPECT_EQ(labelled_field("95% ELLIPSE", 830.868, 6, 3), "95% ELLIPSE ******");
  EXPECT_EQ(labelled_field("BEARING", 52.4, 5, 0), "BEARING 52.");
}

TEST(NumberFields, IntegerAndTwoDigits) {
  EXPECT_EQ(int_field(999, 3), "999");
  EXPECT_EQ(int_field(1, 3), "  1");
  EXPECT_EQ(int_field(-12, 3), "-12");
  EXPECT_EQ(int_field(1000, 3), "***");
  // The minus sign takes a place, so -100 needs four.
  EXPECT_EQ(int_field(-100, 3), "***");
  EXPECT_EQ(two_digits(7), "07");
  EXPECT_EQ(two_digits(0), "00");
  EXPECT_EQ(two_digits(23), "23");
  EXPECT_EQ(two_digits(100), "**");
}

TEST(NumberFields, PositionTexts) {
  // Degrees are the whole part and minutes the fraction times 60: 117.25 gives 117 and 15.00. The
  // positive letter needs a value above zero, so zero and not-a-number take the other one. 0.99999
  // of a degree is 59.9994 minutes, which rounds to 60.00 without raising the degrees.
  const struct {
    const char* name;
    double value;
    char pos, neg;
    const char* want;
  } cases[] = {
      {"northern latitude", 32.5, 'N', 'S', "   32:30.00N"},
      {"western longitude", -117.25, 'E', 'W', "  117:15.00W"},
      {"zero is south", 0.0, 'N', 'S', "    0: 0.00S"},
      {"zero is west", 0.0, 'E', 'W', "    0: 0.00W"},
      {"minutes not carried", 32.99999, 'N', 'S', "   32:60.00N"},
      {"not a number", std::nan(""), 'N', 'S', "*****:*****S"},
  };
  for (const auto& c : cases) EXPECT_EQ(position_text(c.value, c.pos, c.neg), c.want) << c.name;
}

}  // namespace
