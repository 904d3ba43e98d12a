// Naming and creating the output files at the start of a live run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "record/dataout.h"
#include "record/outfiles.h"
#include "tests/support/scratch_dir.h"

namespace {

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RESET_STATE();
    clear_written_lines();
  }
  void TearDown() override {
    set_test_clock(std::nullopt);
    RESET_STATE();
    clear_written_lines();
  }
};

TEST_F(OutputFiles, NamesFromTheStartTimeAndDate) {
  const struct {
    const char* name;
    LocalTime start;
    const char* track;
    const char* backup;
    const char* log;
  } cases[] = {
      {"morning in March", {2005, 3, 15, 9, 5, 7, 42}, "VELT0905.315", "BAK_0905.315", "LOG_0905.315"},
      {"October is A", {2005, 10, 5, 14, 35, 0, 0}, "VELT1435.A05", "BAK_1435.A05", "LOG_1435.A05"},
      {"midnight on 1 January", {2027, 1, 1, 0, 0, 0, 0}, "VELT0000.101", "BAK_0000.101", "LOG_0000.101"},
      {"last minute of the year", {2026, 12, 31, 23, 59, 59, 99}, "VELT2359.C31", "BAK_2359.C31", "LOG_2359.C31"},
      {"9 September at 09:09", {2026, 9, 9, 9, 9, 30, 0}, "VELT0909.909", "BAK_0909.909", "LOG_0909.909"},
      {"10 October at 10:10", {2026, 10, 10, 10, 10, 1, 5}, "VELT1010.A10", "BAK_1010.A10", "LOG_1010.A10"},
      {"November is B", {2026, 11, 30, 12, 0, 0, 0}, "VELT1200.B30", "BAK_1200.B30", "LOG_1200.B30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    RESET_STATE();
    IYEAR = 1111;
    IMONTH = 11;
    IDAY = 11;
    set_test_clock(c.start);

    OPENFILE();

    EXPECT_EQ(TRACKFILE.raw(), c.track);
    EXPECT_EQ(BAKFILE.raw(), c.backup);
    EXPECT_EQ(LOGFILE.raw(), c.log);
    for (const char* file : {c.track, c.backup, c.log}) EXPECT_EQ(file_content(file), "") << file;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "nothing else created";
    EXPECT_EQ(IHR, c.start.hour);
    EXPECT_EQ(IMIN, c.start.minute);
    EXPECT_EQ(ISEC, c.start.second);
    EXPECT_EQ(I100, c.start.hundredths);
    EXPECT_EQ(IYEAR, 1111) << "the date is read into OPENFILE's own values";
    EXPECT_EQ(IMONTH, 11);
    EXPECT_EQ(IDAY, 11);
    EXPECT_TRUE(written_lines(MAIN_WINDOW).empty());
  }
}

// Files left from an earlier start at the same minute of the same date: the
// operator is warned once, naming the track file; the old files keep their
// records and the missing ones are created, so every record of the new run
// finds its file and follows the old records.
TEST_F(OutputFiles, FilesLeftFromAnEarlierStart) {
  const char* kTrack = "VELT0905.315";
  const char* kBackup = "BAK_0905.315";
  const char* kLog = "LOG_0905.315";
  const struct {
    const char* name;
    std::vector<const char*> existing;
  } cases[] = {
      {"track file left from the same minute a year earlier", {kTrack}},
      {"only the log file exists", {kLog}},
      {"only the backup exists", {kBackup}},
      {"track and log exist", {kTrack, kLog}},
      {"all three exist", {kTrack, kBackup, kLog}},
  };
  const std::string warning = "  WARNING:  UNABLE TO OPEN OUTPUT FILE VELT0905.315";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    RESET_STATE();
    clear_written_lines();
    set_test_clock(LocalTime{2026, 3, 15, 9, 5, 0, 0});
    const std::string old = "  7C 090512 031525    1.0000    2.0000 EARLIER RUN\n";
    for (const char* file : c.existing) write_file(file, old);

    OPENFILE();

    EXPECT_EQ(written_lines(MAIN_WINDOW), std::vector<std::string>{warning});
    auto existed = [&](const char* file) {
      for (const char* e : c.existing)
        if (std::string(e) == file) return true;
      return false;
    };
    for (const char* file : {kTrack, kBackup, kLog})
      EXPECT_EQ(file_content(file), existed(file) ? old : "") << file;

    NREC = 0;
    RecordText text("NEW RUN");
    ASSERT_NO_THROW(DATAOUT(TRACK_AND_BACKUP, 'C', text));
    text = "NEW LOG";
    ASSERT_NO_THROW(DATAOUT(LOG_ONLY, 'C', text));
    const std::string track_record = "  1C 090500 031526    0.0000    0.0000 NEW RUN\n";
    const std::string log_record = "  2C 090500 031526    0.0000    0.0000 NEW LOG\n";
    EXPECT_EQ(file_content(kTrack), (existed(kTrack) ? old : "") + track_record);
    EXPECT_EQ(file_content(kBackup), (existed(kBackup) ? old : "") + track_record);
    EXPECT_EQ(file_content(kLog), (existed(kLog) ? old : "") + log_record);
  }
}

// The working directory has gone (a removed stick or share): nothing can be
// created. The operator is warned and start-up goes on; the first record
// then stops the program, naming the track file.
TEST_F(OutputFiles, WorkingDirectoryGone) {
  ScratchDir dir;
  set_test_clock(LocalTime{2026, 3, 15, 9, 5, 0, 0});
  std::filesystem::remove(dir.path());

  OPENFILE();

  EXPECT_EQ(TRACKFILE.raw(), "VELT0905.315");
  EXPECT_EQ(written_lines(MAIN_WINDOW),
            std::vector<std::string>{"  WARNING:  UNABLE TO OPEN OUTPUT FILE VELT0905.315"});
  RecordText text("X");
  try {
    DATAOUT(TRACK_AND_BACKUP, 'C', text);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_NE(std::string(stop.what()).find("VELT0905.315"), std::string::npos) << stop.what();
  }
}

}  // namespace
