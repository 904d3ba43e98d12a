// Records survive a writer killed at any moment. A child process writes
// records in a tight loop (track and backup, then log, as the main loop does)
// and is killed with SIGKILL at a random moment; the files must then hold
// whole records, each the one expected at its place, except possibly a last
// line cut short, and the backup must agree with the track file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/numfmt.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "record/dataout.h"
#include "record/outfiles.h"
#include "tests/support/scratch_dir.h"

namespace {

const LocalTime kStart{2026, 3, 15, 9, 5, 7, 0};

// Record k (from 1) of the child's loop: the track record takes number 2k-1,
// the log record 2k.
std::string expected_record(char file, long k) {
  bool log = file == 'L';
  long number = (log ? 2 * k : 2 * k - 1) % 1000;
  return int_field(number, 3) + (log ? "*" : "C") + " 090507 031526   32.7000 -117.2500 RECORD " +
         std::to_string(k) + "\n";
}

[[noreturn]] void write_records_until_killed(int ready_fd) {
  try {
    for (long k = 1;; ++k) {
      RecordText text("RECORD " + std::to_string(k));
      DATAOUT(TRACK_AND_BACKUP, 'C', text);
      text = "RECORD " + std::to_string(k);
      DATAOUT(LOG_ONLY, '*', text);
      if (k == 1) {
        char c = 'x';
        if (::write(ready_fd, &c, 1) != 1) ::_exit(3);
      }
    }
  } catch (...) {
    ::_exit(2);
  }
}

struct FileAfterKill {
  long whole = 0;        // complete records
  std::string tail;      // a last line cut short, if any
};

// Splits the file into its complete records, checking each against the one
// expected at its place, and the unfinished tail against the next one.
FileAfterKill check_file(const std::string& name, char file) {
  FileAfterKill result;
  std::string content = file_content(name);
  size_t start = 0;
  for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
    ++result.whole;
    std::string line = content.substr(start, end + 1 - start);
    if (line != expected_record(file, result.whole)) {
      ADD_FAILURE() << name << " record " << result.whole << " is \"" << line << "\", want \""
                    << expected_record(file, result.whole) << "\"";
      break;
    }
  }
  result.tail = content.substr(start);
  std::string next = expected_record(file, result.whole + 1);
  EXPECT_EQ(next.compare(0, result.tail.size(), result.tail), 0)
      << name << " ends in \"" << result.tail << "\", not the start of the next record";
  return result;
}

TEST(RecordsKilled, FilesHoldWholeRecordsAndTheBackupAgrees) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, 4000);
  long most_records = 0;

  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    RESET_STATE();
    set_test_clock(kStart);
    OPENFILE();
    CURLAT = 32.7;
    CURLONG = -117.25;

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      write_records_until_killed(ready[1]);
    }
    ::close(ready[1]);
    char c;
    bool started = ::read(ready[0], &c, 1) == 1;  // the first records are written
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the writer ended before its first records";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;

    FileAfterKill track = check_file("VELT0905.315", 'T');
    FileAfterKill backup = check_file("BAK_0905.315", 'B');
    FileAfterKill log = check_file("LOG_0905.315", 'L');

    // The writer appends the track record, then the backup's, then the log's,
    // so the kill leaves one of three states: all three files with n records,
    // the track file with one more, or track and backup with one more than
    // the log. Only the file being appended to may end in a cut line. Since
    // every record was checked against the one expected at its place, the
    // backup's records are byte for byte the first ones of the track file.
    long n = log.whole;
    bool all_equal = track.whole == n && backup.whole == n;
    bool track_ahead = track.whole == n + 1 && backup.whole == n;
    bool log_behind = track.whole == n + 1 && backup.whole == n + 1;
    EXPECT_TRUE(all_equal || track_ahead || log_behind)
        << "track " << track.whole << ", backup " << backup.whole << ", log " << log.whole;
    EXPECT_TRUE(track.tail.empty() || all_equal) << "cut track record after the backup went on";
    EXPECT_TRUE(backup.tail.empty() || track_ahead) << "cut backup record out of turn";
    EXPECT_TRUE(log.tail.empty() || log_behind) << "cut log record out of turn";
    most_records = std::max(most_records, track.whole);
    set_test_clock(std::nullopt);
    RESET_STATE();
  }
  std::cout << "most records before a kill: " << most_records << "\n";
}

}  // namespace
