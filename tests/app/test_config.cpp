// The configuration file: the twelve lines, their free-form rules, and the
// messages that stop start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/config.h"
#include "core/state.h"
#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "tests/support/scratch_dir.h"

namespace {

// Runs each case in a scratch working directory of its own.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings live in shared state that outlasts a test, so each case starts from a reset and
    // from an empty list of written lines; values left by an earlier case could otherwise satisfy
    // an expectation here.
    RESET_STATE();
    clear_written_lines();
    dir_.emplace("bronvelt-config");
  }
  void TearDown() override { dir_.reset(); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // READ_CONFIGURATION opens the file. Opening it truncates, which lets the table tests call this
  // once per case.
  void write_config(const std::string& text) { std::ofstream("BRONVELT2.INP") << text; }
  // The message of the stop, or "" when the file was read.
  std::string read_stop_message() {
    // Only ProgramStop is caught; another exception type would escape and fail the test. The
    // values read stay in the shared state for the caller to inspect.
    try {
      READ_CONFIGURATION();
    } catch (const ProgramStop& stop) {
      return stop.what();
    }
    return "";
  }

  // Optional so that the directory's lifetime runs from SetUp to TearDown, not with the fixture's
  // construction.
  std::optional<ScratchDir> dir_;
};

const char* const kGoodConfig =
    "1\n"
    "2\n"
    "10\n"
    "5\n"
    "10.0\n"
    "30.\n"
    "300\n"
    "GGA,extra\n"
    "'(1X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)'\n"
    "1\n"
    "F, 9.5\n"
    "F\n";

TEST_F(ConfigTest, ReadsTheTwelveLines) {
  write_config(kGoodConfig);
  EXPECT_EQ(read_stop_message(), "");
  EXPECT_EQ(main_locals().BEARPORT, 1);
  EXPECT_EQ(main_locals().GPSPORT, 2);
  EXPECT_EQ(FIXINT, 10);
  EXPECT_EQ(LOGINT, 5);
  EXPECT_EQ(OLDTIME, 10.0);
  EXPECT_EQ(DEADTIME, 30.0);
  EXPECT_EQ(TOWDIST, 300.0);  // metres until start-up converts it
  EXPECT_EQ(GPSID.raw(), "GGA");
  EXPECT_EQ(GPSFMT.trimmed(), "(1X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)");
  EXPECT_EQ(main_locals().LOGGPS, 1);
  EXPECT_FALSE(main_locals().TESTMODE);
  EXPECT_EQ(SPEED, 9.5);
  EXPECT_FALSE(REPLAY);
}

TEST_F(ConfigTest, LayoutWithoutQuotesEndsAtItsFirstComma) {
  std::string text = kGoodConfig;
  // The length counts both quotes, so the whole quoted layout is swapped for the bare one.
  text.replace(text.find("'(1X"), std::string("'(1X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)'").size(),
               "(1X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)");
  write_config(text);
  EXPECT_EQ(read_stop_message(), "");
  // A cut layout does not stop the read: "(1X,I2,..." is stored as "(1X".
  EXPECT_EQ(GPSFMT.trimmed(), "(1X");
}

TEST_F(ConfigTest, TruthValueAloneTakesTheSpeedFromTheNextLine) {
  write_config("1\n2\n10\n5\n10\n30\n300\nRMC\n'(I2)'\n0\n.TRUE.\n12.0\nT\n");
  EXPECT_EQ(read_stop_message(), "");
  EXPECT_TRUE(main_locals().TESTMODE);
  EXPECT_EQ(SPEED, 12.0);
  EXPECT_TRUE(REPLAY);
  EXPECT_EQ(GPSID.raw(), "RMC");
}

TEST_F(ConfigTest, ShortSentenceTypeLineIsBlankPadded) {
  std::string text = kGoodConfig;
  // 9 is the length of "GGA,extra".
  text.replace(text.find("GGA,extra"), 9, "GG");
  write_config(text);
  EXPECT_EQ(read_stop_message(), "");
  EXPECT_EQ(GPSID.raw(), "GG ");
}

TEST_F(ConfigTest, ALayoutTheGpsReaderCannotApplyIsPointedOut) {
  const struct {
    const char* name;
    const char* layout_line;
    const char* mode_line;
    bool warned;
  } cases[] = {
      {"valid layout", "'(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)'", "F, 10", false},
      {"unbalanced parenthesis", "'(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1'", "F, 10", true},
      {"layout without quotes, cut at its comma", "(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)", "F, 10", true},
      {"test mode reads no receiver", "'(7X'", "T, 10", false},
  };
  for (const auto& c : cases) {
    // Lines written for the previous case would otherwise be counted in this one.
    clear_written_lines();
    write_config(std::string("1\n2\n10\n5\n10\n30\n300\nGGA\n") + c.layout_line + "\n0\n" + c.mode_line + "\nF\n");
    // Even the faulty layouts read without a stop; only CHECK_GPS_LAYOUT, called next, reports
    // them, as a warning in the main window.
    EXPECT_EQ(read_stop_message(), "") << c.name;
    CHECK_GPS_LAYOUT();
    auto lines = written_lines(MAIN_WINDOW);
    // Asserted, not just expected, because lines[0] is indexed below. "T, 10" expects no line
    // although its layout '(7X' lacks a closing parenthesis.
    ASSERT_EQ(lines.size(), c.warned ? 1u : 0u) << c.name;
    if (c.warned) {
      // rfind from position 0 tests for a prefix, leaving the reason after the colon free to vary.
      EXPECT_EQ(lines[0].rfind(" WARNING:  THE GPS FIELD LAYOUT ON LINE 9 OF BRONVELT2.INP CANNOT BE APPLIED: ", 0), 0u)
          << lines[0];
    }
  }
}

TEST_F(ConfigTest, FaultsStopWithTheFileAndTheLine) {
  const struct {
    const char* name;
    std::string text;
    const char* want;
  } cases[] = {
      {"fix interval 0", "1\n2\n0\n5\n", " ERROR IN BRONVELT2.INP AT LINE 3: THE FIX INTERVAL MUST BE A WHOLE NUMBER OF SECONDS FROM 1 TO 60, NOT 0"},
      {"negative log interval", "1\n2\n10\n-5\n", " ERROR IN BRONVELT2.INP AT LINE 4: THE LOG INTERVAL MUST BE A WHOLE NUMBER OF MINUTES FROM 1 TO 60, NOT -5"},
      {"letters for the old-line time", "1\n2\n10\n5\nabc\n", " ERROR IN BRONVELT2.INP AT LINE 5: CANNOT READ THE OLD-LINE TIME"},
      {"fraction for a port", "1.5\n", " ERROR IN BRONVELT2.INP AT LINE 1: CANNOT READ THE BEARING DEVICE PORT"},
      {"file ends early", "1\n2\n10\n5\n10\n30\n", " ERROR IN BRONVELT2.INP AT LINE 7: FILE ENDS BEFORE THE TOW DISTANCE"},
      {"no replay line", "1\n2\n10\n5\n10\n30\n300\nGGA\n'(I2)'\n0\nF 10\n", " ERROR IN BRONVELT2.INP AT LINE 12: FILE ENDS BEFORE THE REPLAY SWITCH"},
      {"bad truth value", "1\n2\n10\n5\n10\n30\n300\nGGA\n'(I2)'\n0\nMAYBE 10\nF\n", " ERROR IN BRONVELT2.INP AT LINE 11: CANNOT READ THE TEST MODE SWITCH AND SPEED"},
  };
  for (const auto& c : cases) {
    write_config(c.text);
    // The whole message is compared, leading blank included.
    EXPECT_EQ(read_stop_message(), c.want) << c.name;
  }
}

// Started from the desktop menu the program is in the home directory: the
// message says where it looked, for which file, and where to read about it.
TEST_F(ConfigTest, AMissingFileNamesTheDirectoryAndTheManualPage) {
  // Makes the absence explicit; the result is ignored because the file need not exist.
  unlink("BRONVELT2.INP");
  EXPECT_EQ(read_stop_message(), " ERROR: NO BRONVELT2.INP IN " + std::filesystem::current_path().string() +
                                     ". START THE PROGRAM IN A SURVEY DIRECTORY THAT HOLDS ITS CONFIGURATION "
                                     "FILE (SEE man bronvelt)");
}

// The pure reader and the file routine agree: CR LF line ends, and the
// values land in the shared state and the main program's locals.
TEST_F(ConfigTest, FileWithCarriageReturnsReadsAsWithout) {
  std::string text = kGoodConfig;
  std::string crlf;
  // Each LF becomes CR LF, so a CR left on a line would show up in the last field, such as the
  // sentence type.
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  write_config(crlf);
  EXPECT_EQ(read_stop_message(), "");
  EXPECT_EQ(FIXINT, 10);
  EXPECT_EQ(GPSID.raw(), "GGA");
  EXPECT_EQ(SPEED, 9.5);
  // The same text goes straight to the reader that returns its values, to compare its layout with
  // the one the file routine stored in GPSFMT.
  ConfigReading reading = read_configuration_text(crlf);
  ASSERT_FALSE(reading.error);
  EXPECT_EQ(reading.values.GPSFMT.trimmed(), GPSFMT.trimmed());
}

}  // namespace
