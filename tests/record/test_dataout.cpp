// The record writer: layout to the column, sequence numbers, the files of
// each selector, and what happens when a file cannot take the record.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/numfmt.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "record/dataout.h"
#include "tests/support/scratch_dir.h"

namespace {

// Drives DATAOUT and RECORD_EVENT against real files in a scratch directory and compares what
// those files then hold with lines spelled out by hand. The writer takes its input from shared
// globals (CURLAT and CURLONG, EFFORT, NREC, the three file names) and from the test clock. The
// fixture gives these a known start, so a test sets only what it is about and then reads the files
// back from disk. Failures arrive as a ProgramStop exception, which the tests catch to look at the
// message and at what was left in the files.
const LocalTime kStart{2005, 3, 15, 9, 5, 7, 42};  // 09:05:07.42 on 15 March 2005

class RecordWriter : public ::testing::Test {
 protected:
  // The globals are reset before the names are assigned, so the names are laid over a clean state.
  // The three files are created empty because appending never creates one: without them the first
  // DATAOUT would stop the program.
  void SetUp() override {
    RESET_STATE();
    clear_written_lines();
    set_test_clock(kStart);
    TRACKFILE = "VELT0905.315";
    BAKFILE = "BAK_0905.315";
    LOGFILE = "LOG_0905.315";
    for (const char* name : {"VELT0905.315", "BAK_0905.315", "LOG_0905.315"}) write_file(name, "");
  }
  // The clock, the globals and the captured window lines belong to the whole process, so they are
  // cleared here or the next test would start with them.
  void TearDown() override {
    set_test_clock(std::nullopt);
    RESET_STATE();
    clear_written_lines();
  }

  // Read from disk at each call, so a check sees the file as it is at that moment; a file that is
  // gone gives "<missing>", which differs from an empty one.
  static std::string track() { return file_content("VELT0905.315"); }
  static std::string backup() { return file_content("BAK_0905.315"); }
  static std::string log() { return file_content("LOG_0905.315"); }

  // As a member it is built before SetUp runs and destroyed after TearDown, so it is there for as
  // long as the files are in use.
  ScratchDir dir_;
};

std::string blanks(int n) { return std::string(n, ' '); }

// Every event goes through RECORD_EVENT: in a live run it is written as
// DATAOUT writes it, in replay nothing reaches the files and the sequence
// number stays where it was.
TEST_F(RecordWriter, EventsAreRecordedExceptInReplay) {
  CURLAT = 32.7;
  CURLONG = -117.25;
  RecordText text;
  text = fixed_field(45, 5, 1);
  RECORD_EVENT(TRACK_AND_BACKUP, 'D', text);
  // Three columns of number, the code, the effort mark (blank here), HHMMSS, MMDDYY, latitude in 9
  // columns and longitude in 10, then one blank and the text. The text is " 45.0", five wide,
  // which is why two blanks stand before 45.0.
  const std::string live = "  1D 090507 031505   32.7000 -117.2500  45.0\n";
  EXPECT_EQ(track(), live);
  EXPECT_EQ(backup(), live);
  EXPECT_TRUE(text.is_blank()) << "written text is blanked, as by DATAOUT";

  REPLAY = true;
  // The buffer has to be filled again, as the live call blanked it.
  text = fixed_field(46, 5, 1);
  RECORD_EVENT(TRACK_AND_BACKUP, 'D', text);
  RECORD_EVENT(LOG_ONLY, '*', text);
  EXPECT_EQ(track(), live);
  EXPECT_EQ(backup(), live);
  EXPECT_EQ(log(), "");
  // One live event was counted and the two replayed ones were not, so a replay cannot shift the
  // numbering.
  EXPECT_EQ(NREC, 1);
}

TEST_F(RecordWriter, WorkedExamplesToTheColumn) {
  // With 99 hundredths the record must still read 235959: the hundredths are dropped, not rounded
  // up into the next second and year.
  const LocalTime eve{1999, 12, 31, 23, 59, 59, 99};
  auto at = [](int h, int m, int s) { return LocalTime{2005, 3, 15, h, m, s, 0}; };
  const std::string first = "BRONVELT2:  THIS IS THE FIRST POSITION";
  // Each row gives the globals and arguments of one DATAOUT call and the line expected. A value
  // too wide for its field fills it with asterisks: 10000.0000 needs 10 columns where the latitude
  // has 9, -10000.0000 needs 11 where the longitude has 10, so 19 asterisks stand in columns 20-38
  // and the text keeps its place.
  const struct {
    const char* name;
    // The count before the call; the record carries the next number, so 13 here gives 14 in the
    // line.
    int32_t nrec_before;
    int16_t selector;
    char code;
    // When true, column 5 holds a full stop; otherwise it is blank.
    bool effort;
    LocalTime clock;
    double lat, lon;
    std::string text;
    // Without the line end, which is added before comparing. Trailing blanks of the text are not
    // written, so "JB   " ends the line at JB.
    const char* want;
  } cases[] = {
      {"first position to track and backup", 0, 13, 'B', false, kStart, 32.7, -117.25, first,
       "  1B 090507 031505   32.7000 -117.2500 BRONVELT2:  THIS IS THE FIRST POSITION"},
      {"first position to the log", 1, 15, 'B', false, kStart, 32.7, -117.25, first,
       "  2B 090507 031505   32.7000 -117.2500 BRONVELT2:  THIS IS THE FIRST POSITION"},
      {"course and speed keeps its leading blanks", 2, 15, '*', false, at(9, 5, 37), 32.7003, -117.2514,
       blanks(15) + fixed_field(263, 5, 0) + fixed_field(9.5, 5, 1),
       "  3* 090537 031505   32.7003 -117.2514                 263.  9.5"},
      {"bearing with effort on", 13, 13, 'D', true, at(9, 12, 3), 32.6968, -117.2791, fixed_field(45, 5, 1),
       " 14D.091203 031505   32.6968 -117.2791  45.0"},
      {"turn with no text ends after the longitude", 14, 13, 'T', true, at(9, 13, 0), 32.6961, -117.2830, "",
       " 15T.091300 031505   32.6961 -117.2830"},
      {"hydrophone spacing", 15, 13, 'H', true, at(9, 13, 41), 32.6957, -117.2852, fixed_field(1.5, 5, 1),
       " 16H.091341 031505   32.6957 -117.2852   1.5"},
      {"comment", 16, 13, 'C', true, at(9, 14, 2), 32.6955, -117.2863, "GROUP OF 5 AT 2 OCLOCK",
       " 17C.091402 031505   32.6955 -117.2863 GROUP OF 5 AT 2 OCLOCK"},
      {"operator initials lose their trailing blanks", 17, 13, 'O', true, at(9, 14, 30), 32.6952, -117.2878,
       "JB   ", " 18O.091430 031505   32.6952 -117.2878 JB"},
      {"effort off has no mark", 18, 13, 'E', false, at(9, 15, 0), 32.6950, -117.2890, "",
       " 19E 091500 031505   32.6950 -117.2890"},
      {"effort resumed has the mark", 19, 13, 'R', true, at(9, 20, 0), 32.6930, -117.2990, "",
       " 20R.092000 031505   32.6930 -117.2990"},
      {"click interval", 20, 13, 'I', true, at(9, 21, 0), 32.6925, -117.3015, fixed_field(30, 5, 1),
       " 21I.092100 031505   32.6925 -117.3015  30.0"},
      {"cursor readout", 21, 13, 'S', true, at(9, 22, 10), 32.6920, -117.3040,
       int_field(32, 5) + fixed_field(44.2, 5, 1) + int_field(117, 5) + fixed_field(16.8, 5, 1) +
           fixed_field(312, 5, 0) + fixed_field(1.9, 5, 1),
       " 22S.092210 031505   32.6920 -117.3040    32 44.2  117 16.8 312.  1.9"},
      {"recording start", 22, 13, 'r', true, at(9, 23, 0), 32.6915, -117.3065, "STARTT103 10:34",
       " 23r.092300 031505   32.6915 -117.3065 STARTT103 10:34"},
      {"timed update", 23, 13, 'U', true, at(9, 24, 0), 32.6910, -117.3090, "DW34 ",
       " 24U.092400 031505   32.6910 -117.3090 DW34"},
      {"number 999 on the last second of 1999, south and east", 998, 15, '*', true, eve, -45.1234, 179.9999,
       blanks(15) + fixed_field(0, 5, 0) + fixed_field(12.3, 5, 1),
       "999*.235959 123199  -45.1234  179.9999                   0. 12.3"},
      {"test-mode start at 0, 0", 0, 13, 'B', false, kStart, 0.0, 0.0, first,
       "  1B 090507 031505    0.0000    0.0000 BRONVELT2:  THIS IS THE FIRST POSITION"},
      {"year 2000 and single-digit pieces", 41, 13, 'T', false, LocalTime{2000, 1, 2, 3, 4, 5, 6}, -0.5, -1.25, "",
       " 42T 030405 010200   -0.5000   -1.2500"},
      {"speed of 1000 knots as asterisks", 5, 15, '*', false, kStart, 32.7, -117.25,
       blanks(15) + fixed_field(90, 5, 0) + fixed_field(1000, 5, 1),
       "  6* 090507 031505   32.7000 -117.2500                  90.*****"},
      {"too-wide position as asterisks", 6, 13, 'D', false, kStart, 10000.0, -10000.0, fixed_field(45, 5, 1),
       "  7D 090507 031505 *******************  45.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so the whole file can be compared with the one line expected.
    for (const char* name : {"VELT0905.315", "BAK_0905.315", "LOG_0905.315"}) write_file(name, "");
    NREC = c.nrec_before;
    EFFORT = c.effort;
    CURLAT = c.lat;
    CURLONG = c.lon;
    set_test_clock(c.clock);
    // Values no clock gives, so the checks below pass only if DATAOUT itself stores the time it
    // stamped.
    IHR = IMIN = ISEC = I100 = -1;
    RecordText text(c.text);

    DATAOUT(c.selector, c.code, text);

    std::string want = std::string(c.want) + "\n";
    // Selector 13 goes to the track file and its backup, 15 to the log alone; the file not
    // selected must stay empty.
    if (c.selector == TRACK_AND_BACKUP) {
      EXPECT_EQ(track(), want);
      EXPECT_EQ(backup(), want);
      EXPECT_EQ(log(), "");
    } else {
      EXPECT_EQ(log(), want);
      EXPECT_EQ(track(), "");
      EXPECT_EQ(backup(), "");
    }
    EXPECT_EQ(text.raw(), blanks(120)) << "the caller's buffer is blanked";
    EXPECT_EQ(IHR, c.clock.hour);
    EXPECT_EQ(IMIN, c.clock.minute);
    EXPECT_EQ(ISEC, c.clock.second);
    EXPECT_EQ(I100, c.clock.hundredths);
  }
}

// One counter serves the track file and the log, so a gap in the numbers of one file can be a
// record in the other. After 999 comes 0, not 1.
TEST_F(RecordWriter, SequenceNumbersAreSharedAndWrapAfter999) {
  NREC = 997;
  RecordText text;
  const int16_t selectors[] = {13, 15, 13, 13, 15};  // numbers 998, 999, 0, 1, 2
  for (int16_t s : selectors) {
    // Set inside the loop, because DATAOUT leaves the buffer blank after writing it.
    text = "X";
    DATAOUT(s, 'C', text);
  }
  EXPECT_EQ(NREC, 2);
  const std::string tail = " 090507 031505    0.0000    0.0000 X\n";
  // 999 went to the log, so the track file steps from 998 straight to 0.
  const std::string want_track = "998C" + tail + "  0C" + tail + "  1C" + tail;
  EXPECT_EQ(track(), want_track);
  EXPECT_EQ(backup(), want_track) << "the backup is byte for byte the track file";
  EXPECT_EQ(log(), "999C" + tail + "  2C" + tail);
}

// The values around 13 and 15, zero and a negative 13 must reach no file. The call still uses up a
// number and blanks the buffer, so callers see the same effects on NREC and the text as with a
// real record.
TEST_F(RecordWriter, OtherSelectorsWriteNothingButCountAndBlank) {
  for (int16_t selector : {int16_t{0}, int16_t{12}, int16_t{14}, int16_t{16}, int16_t{-13}}) {
    SCOPED_TRACE(selector);
    int32_t before = NREC;
    RecordText text("SOMETHING");
    DATAOUT(selector, 'C', text);
    EXPECT_EQ(NREC, before + 1);
    EXPECT_EQ(text.raw(), blanks(120));
  }
  EXPECT_EQ(track(), "");
  EXPECT_EQ(backup(), "");
  EXPECT_EQ(log(), "");
}

TEST_F(RecordWriter, TextEdges) {
  // 38 columns, ending with the longitude; the blank before the text is written only when there is
  // text.
  const std::string head = "  1C 090507 031505    0.0000    0.0000";
  std::string full(120, 'A');
  // A blank first and a Z last show that neither end of a full buffer is trimmed or cut.
  full[0] = ' ';
  full[119] = 'Z';
  std::string with_nul = "AB";
  // Appended on its own, since a literal with a NUL inside would end there when turned into a
  // string.
  with_nul += '\0';
  with_nul += "CD";
  const struct {
    const char* name;
    std::optional<std::string> text;  // nullopt: a buffer never written (all NUL)
    std::string want;
  } cases[] = {
      {"120 characters give a 159-character line", full, head + " " + full},
      {"all blanks end at column 38", std::string(120, ' '), head},
      {"a buffer never written ends at column 38", std::nullopt, head},
      {"leading blanks stay, trailing go", "   45.0   ", head + "    45.0"},
      {"a NUL inside the text is written as a blank", with_nul, head + " AB CD"},
      {"a line end inside the text is written as a blank", "AB\nCD\r", head + " AB CD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("VELT0905.315", "");
    NREC = 0;
    RecordText text;
    // Without a value the buffer stays as constructed, which must come out like an all-blank one.
    if (c.text) text = *c.text;
    DATAOUT(TRACK_AND_BACKUP, 'C', text);
    EXPECT_EQ(track(), c.want + "\n");
    EXPECT_EQ(text.raw(), blanks(120));
  }
  // 38 columns of head, one blank and 120 of text.
  EXPECT_EQ(159u, (head + " " + full).size());
}

TEST_F(RecordWriter, RecordsFollowOldContent) {
  write_file("VELT0905.315", "OLD LINE\n");
  RecordText text("NEW");
  DATAOUT(TRACK_AND_BACKUP, 'C', text);
  EXPECT_EQ(track(), "OLD LINE\n  1C 090507 031505    0.0000    0.0000 NEW\n");
}

// A file that cannot take the record stops the program with a message naming
// it; a track file whose backup is missing still receives the record first.
TEST_F(RecordWriter, MissingFileStopsTheProgramNamingIt) {
  const struct {
    const char* name;
    int16_t selector;
    const char* missing;
    // Seen after the failure. The track file is written first, so it holds the record when only
    // the backup is missing; in the log case it stays empty because selector 15 does not touch it.
    const char* track_after;
  } cases[] = {
      {"track file missing", 13, "VELT0905.315", "<missing>"},
      {"backup missing: the track file has the record", 13, "BAK_0905.315",
       "  1T 090507 031505    0.0000    0.0000\n"},
      {"log file missing", 15, "LOG_0905.315", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"VELT0905.315", "BAK_0905.315", "LOG_0905.315"}) write_file(name, "");
    std::filesystem::remove(c.missing);
    // Drops the message of the previous row, so exactly one line is expected on the window below.
    clear_written_lines();
    NREC = 0;
    RecordText text;
    std::string message;
    try {
      DATAOUT(c.selector, 'T', text);
      ADD_FAILURE() << "no stop";
    } catch (const ProgramStop& stop) {
      message = stop.what();
    }
    EXPECT_NE(message.find(c.missing), std::string::npos) << message;
    EXPECT_EQ(file_content(c.missing), "<missing>") << "appending never creates a file";
    EXPECT_EQ(track(), c.track_after);
    // The operator sees the same text the exception carries, and sees it once.
    auto lines = written_lines(MAIN_WINDOW);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], message);
    std::unique_lock<std::mutex> lock(record_write_mutex(), std::try_to_lock);
    EXPECT_TRUE(lock.owns_lock()) << "the record lock is released when the program stops";
  }
}

TEST_F(RecordWriter, FullDiskStopsTheProgram) {
  std::filesystem::remove("LOG_0905.315");
  // Opening /dev/full works but writing to it reports no space left, so this reaches a failure of
  // the write itself, where a missing file already fails at the open.
  std::filesystem::create_symlink("/dev/full", "LOG_0905.315");
  RecordText text("X");
  try {
    DATAOUT(LOG_ONLY, '*', text);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_NE(std::string(stop.what()).find("LOG_0905.315"), std::string::npos) << stop.what();
  }
}

// A file-size limit lets only part of the line reach the file: the program
// stops, and the part written is taken back so the file holds whole records.
TEST_F(RecordWriter, ShortWriteStopsAndLeavesWholeRecords) {
  const std::string old = "  1C 090507 031505    0.0000    0.0000 OLD\n";
  write_file("VELT0905.315", old);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ ends the process by default; ignored, it lets the write past the limit come back as an
  // error the writer can handle.
  auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The old line is 43 bytes, so the limit is 53: ten bytes of the new record fit and the rest
  // does not.
  small.rlim_cur = old.size() + 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  RecordText text("NEW");
  std::string message;
  try {
    DATAOUT(TRACK_AND_BACKUP, 'C', text);
  } catch (const ProgramStop& stop) {
    // If nothing is thrown the message stays empty, and the search for the file name below fails.
    message = stop.what();
  }
  // Limit and handler hold for the whole process, so both go back before the checks, which may
  // themselves produce output.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
  EXPECT_NE(message.find("VELT0905.315"), std::string::npos) << message;
  EXPECT_EQ(track(), old);
  EXPECT_EQ(backup(), "") << "the backup is not written after the track file failed";
}

// The window layer ends the program only between records: while it holds the
// record lock, a record waits.
TEST_F(RecordWriter, WaitsForTheRecordLock) {
  std::unique_lock<std::mutex> held(record_write_mutex());
  // The record is written from a second thread, since this one holds the lock and would wait for
  // itself.
  std::thread writer([] {
    RecordText text("X");
    DATAOUT(TRACK_AND_BACKUP, 'C', text);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(track(), "") << "written while the lock was held";
  // Released before the join; the other way round, join would wait for a thread that is waiting
  // for this lock.
  held.unlock();
  writer.join();
  EXPECT_EQ(track(), "  1C 090507 031505    0.0000    0.0000 X\n");
}

}  // namespace
