// The configuration file's pure reader: each line's range, and the line a
// fault is named at.
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"

namespace {

// Each line's range, at and beyond its ends, through the pure reader: the
// line named is the one the value stands on, and nothing outside is taken.
TEST(ConfigRanges, ValuesOutsideTheirLineAreRefused) {
  const char* const lines[12] = {"1", "2", "10", "5", "10.0", "30.", "300", "GGA", "'(I2)'", "1", "F, 9.5", "F"};
  const struct {
    int line;          // 1-based line replaced
    const char* text;  // its new text
    const char* want;  // "" = accepted
  } cases[] = {
      {1, "0", "THE BEARING DEVICE PORT MUST BE A PORT NUMBER FROM 1 TO 99, NOT 0"},
      {1, "-5", "THE BEARING DEVICE PORT MUST BE A PORT NUMBER FROM 1 TO 99, NOT -5"},
      {1, "99", ""},
      {2, "100", "THE GPS PORT MUST BE A PORT NUMBER FROM 1 TO 99, NOT 100"},
      {2, "1", ""},
      {3, "2147483647", "THE FIX INTERVAL MUST BE A WHOLE NUMBER OF SECONDS FROM 1 TO 60, NOT 2147483647"},
      {3, "60", ""},
      {4, "61", "THE LOG INTERVAL MUST BE A WHOLE NUMBER OF MINUTES FROM 1 TO 60, NOT 61"},
      {4, "1", ""},
      {5, "-1", "THE OLD-LINE TIME MUST BE MINUTES FROM 0 TO 525600 (A YEAR), NOT -1"},
      {5, "0", ""},
      {6, "-0.5", "THE ERASE TIME MUST BE MINUTES FROM 0 TO 525600 (A YEAR), NOT -0.5"},
      {6, "1e308", "THE ERASE TIME MUST BE MINUTES FROM 0 TO 525600 (A YEAR), NOT 1e+308"},
      {6, "525600", ""},
      {7, "-300", "THE TOW DISTANCE MUST BE METRES FROM 0 TO 10000, NOT -300"},
      {7, "10001", "THE TOW DISTANCE MUST BE METRES FROM 0 TO 10000, NOT 10001"},
      {7, "0", ""},
      {8, "   ", "THE GPS SENTENCE TYPE MUST BE A SENTENCE TYPE SUCH AS GGA, NOT BLANK"},
      {8, "", "THE GPS SENTENCE TYPE MUST BE A SENTENCE TYPE SUCH AS GGA, NOT BLANK"},
      {10, "-7", ""},  // odd or even: every whole number is a switch
      {11, "T, -1e300", "THE TEST MODE SWITCH AND SPEED MUST BE A SPEED IN KNOTS FROM 0 TO 50, NOT -1e+300"},
      {11, "T, 50.5", "THE TEST MODE SWITCH AND SPEED MUST BE A SPEED IN KNOTS FROM 0 TO 50, NOT 50.5"},
      {11, "T, 0", ""},
      // An empty value leaves zero, which a port or an interval cannot be.
      {3, ",", "THE FIX INTERVAL MUST BE A WHOLE NUMBER OF SECONDS FROM 1 TO 60, NOT 0"},
  };
  for (const auto& c : cases) {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += std::string(i == c.line ? c.text : lines[i - 1]) + "\n";
    ConfigReading reading = read_configuration_text(text);
    if (*c.want == '\0') {
      EXPECT_FALSE(reading.error) << c.line << " " << c.text << ": " << reading.error->text;
      continue;
    }
    ASSERT_TRUE(reading.error) << c.line << " " << c.text;
    EXPECT_EQ(reading.error->line, c.line) << c.text;
    EXPECT_EQ(reading.error->text, c.want);
  }
}

// A value taken from a following line is checked where it stood.
TEST(ConfigRanges, AValueContinuedOnTheNextLineIsNamedThere) {
  ConfigReading reading = read_configuration_text("1\n2\n10\n5\n10\n30\n300\nGGA\n'(I2)'\n0\nT\n99\nF\n");
  ASSERT_TRUE(reading.error);
  EXPECT_EQ(reading.error->line, 12);
  EXPECT_EQ(reading.error->text, "THE TEST MODE SWITCH AND SPEED MUST BE A SPEED IN KNOTS FROM 0 TO 50, NOT 99");
}

// The offline tools read the tow distance alone: a fault says which of the
// twelve values it stopped at, so that a fault after it leaves it usable.
TEST(ConfigRanges, AFaultNamesTheValueItStoppedAt) {
  const struct {
    const char* name;
    const char* text;
    int setting;
  } cases[] = {
      {"port out of range", "0\n", 1},
      {"file ends before the tow distance", "1\n2\n10\n5\n10\n30\n", 7},
      {"blank sentence type", "1\n2\n10\n5\n10\n30\n300\n \n", 8},
      {"no replay line", "1\n2\n10\n5\n10\n30\n300\nGGA\n'(I2)'\n0\nF 10\n", 12},
  };
  for (const auto& c : cases) {
    ConfigReading reading = read_configuration_text(c.text);
    ASSERT_TRUE(reading.error) << c.name;
    EXPECT_EQ(reading.error->setting, c.setting) << c.name;
    if (c.setting > TOW_DISTANCE_SETTING) {
      EXPECT_EQ(reading.values.TOWDIST, 300.0) << c.name;
    }
  }
}

}  // namespace
