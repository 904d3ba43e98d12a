// Replay of a track file: the track, the bearing lines and the progress log
// rebuilt from small files in the record layout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/numfmt.h"
#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "record/dataout.h"
#include "record/fixfile.h"
#include "record/replay.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

struct Pos {
  double lat, lon;
};

// Positions a few miles apart off the coast, as the records write them (4
// decimals), and one without a position.
const Pos P{32.7000, -117.2500};
// These literals have no more decimals than a record keeps, so writing and reading them back
// yields the same double. That is what lets expect_fixes compare with EXPECT_EQ; a position with a
// fifth decimal would come back rounded and fail there.
const Pos Q{32.7500, -117.2400};
const Pos R{32.8000, -117.2000};
const Pos S{32.8500, -117.1500};
const Pos T{32.9000, -117.1000};
// Zero marks a missing coordinate in a record. The tests expect a course record holding it to be
// skipped, and a bearing holding it to be placed by reckoning.
const Pos NOWHERE{0.0, 0.0};

// One line in the track-file layout: sequence number (3), kind, effort mark,
// hhmmss, blank, mmddyy, blank, latitude (9.4), longitude (10.4), blank, text.
std::string record(char kind, const std::string& hhmmss, Pos p, const std::string& text = "", int seq = 1,
                   bool effort = false) {
  // Counting the widths gives the columns the tests refer to: number 1-3, kind 4, effort mark 5,
  // time 6-11, date 13-18, latitude 20-28, longitude 29-38, text from 40. The date is fixed at
  // 031505 even where a test runs past midnight, so the times alone carry the order of these
  // records.
  std::string line = int_field(seq, 3) + kind + (effort ? '.' : ' ') + hhmmss + " 031505 " + fixed_field(p.lat, 9, 4) +
                     fixed_field(p.lon, 10, 4);
  // Without a text the line ends at column 38, with no trailing blank. The comparison with the
  // fixture's turn record depends on that.
  if (!text.empty()) line += " " + text;
  return line;
}
std::string first(const std::string& hhmmss, Pos p) {
  return record('B', hhmmss, p, "BRONVELT2:  THIS IS THE FIRST POSITION");
}
std::string course(const std::string& hhmmss, Pos p) {
  return record('*', hhmmss, p, std::string(15, ' ') + " 263." + "  9.5");
}
// Five columns with one decimal: 45 becomes " 45.0", while 1e5 does not fit and becomes "*****",
// which the tests of bearings too wide to record rely on.
std::string bearing(const std::string& hhmmss, Pos p, double relative) {
  return record('D', hhmmss, p, fixed_field(relative, 5, 1));
}
std::string comment(const std::string& hhmmss, Pos p, const std::string& text) { return record('C', hhmmss, p, text); }
// The line with `text` written over it from column `first` (from 1).
std::string at_columns(std::string line, std::size_t first, const std::string& text) {
  // The line is lengthened first because replace throws when its start lies past the end. Writing
  // 8 characters from column 21 needs at least 20 + 8 = 28 columns; a longer line keeps its
  // length.
  if (line.size() < first - 1 + text.size()) line.resize(first - 1 + text.size(), ' ');
  line.replace(first - 1, text.size(), text);
  return line;
}

struct Leg {
  double heading, dist;
};
// Both points are known here and GREATCIRCLE hands back heading and distance through its last two
// arguments. In reckon the same routine gets heading and distance and hands back the second point,
// so the expected values come from the routine itself, not from figures worked out by hand.
Leg inverse(Pos a, Pos b) {
  double hdg = -1.0, dist = 0.0;
  GREATCIRCLE(a.lat, a.lon, b.lat, b.lon, hdg, dist);
  return {hdg, dist};
}
// Where a bearing without a position is placed; `course` comes back as the
// great-circle routine leaves it (reversed for a negative distance).
Pos reckon(Pos from, double& heading, double dist) {
  // The heading is taken by reference and may be changed, so callers that still need the course of
  // the leg pass a copy. The distance is taken by value and the caller's stays as it was.
  Pos to{0, 0};
  GREATCIRCLE(from.lat, from.lon, to.lat, to.lon, heading, dist);
  return to;
}

// The log line for a leg or a reckoned bearing: six fields of 10 columns with 3 decimals, in the
// order from, to, heading, distance. A coordinate such as -117.2514 therefore shows here with one
// decimal fewer than in its record.
std::string progress(Pos a, Pos b, double heading, double dist) {
  std::string s;
  for (double v : {a.lat, a.lon, b.lat, b.lon, heading, dist}) s += fixed_field(v, 10, 3);
  return s;
}
std::string echo(const std::string& line) {
  // One resize serves both cases: a short line is filled with blanks to 80 columns and a longer
  // one is cut there.
  std::string s = line;
  s.resize(80, ' ');
  return s;
}

// Runs the replay without a screen or keyboard. The test queues the operator's answers, calls
// GETREPLAY or REPLAY_START, and then checks the shared tables (NFIX with LATXX and LONGXX, NBEAR
// with the XBEAR arrays), the lines written to the windows, and the order in which windows and
// pauses came.
class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests write and replay files by bare name, so the scratch directory has to be in place
    // before the first of them is created.
    dir_.emplace("bronvelt-replay");

    RESET_STATE();
    clear_written_lines();
    // What start-up has set when it calls the replay; 6 knots from the
    // configuration file.
    NFIX = 1;
    NBEAR = 0;
    // This speed stays in force until a leg with a positive time gap replaces it.
    // BearingBeforeAnyLegIsReckonedFromTheFirstRecordsTime and the zero-gap cases of
    // FirstLegIsTakenWhateverItsGap depend on the value 6.
    SPEED = 6.0;
    REPLAY = true;

    TextBackend b;
    // Lines can be dropped here because the tests read them back through written_lines, which does
    // not depend on this function.
    b.write_line = [](int, std::string_view) {};
    // Answers are handed out in the order queued, and the unit is noted even when none is left. An
    // empty queue returns false, so a question too many finds no line to read and does not wait
    // for a keyboard.
    b.read_line = [this](int unit, std::string& line) {
      reads.push_back(unit);
      if (answers.empty()) return false;
      line = answers.front();
      answers.pop_front();
      return true;
    };
    // Returns at once, so the test does not wait for an operator. The line count noted shows where
    // in the output the pause fell: 2 means that two main-window lines came before it.
    b.pause = [this](std::string_view) { pauses.push_back(written_lines(MAIN_WINDOW).size()); };
    b.open_window = [this](int unit, std::string_view name, std::string_view title) {
      windows.push_back("open " + std::to_string(unit) + " " + std::string(name) + " " + std::string(title));
      return true;
    };
    // The count of lines is taken at the moment of closing, so a window closed before its last
    // question would show a smaller number.
    b.close_window = [this](int unit) {
      windows.push_back("close " + std::to_string(unit) + " after " + std::to_string(written_lines(unit).size()) +
                        " lines");
    };
    install_text_backend(b);
  }

  void TearDown() override {
    // The backend's functions hold a pointer to this fixture, so they are removed before the
    // object goes away. The scratch directory goes after them.
    remove_text_backend();
    dir_.reset();
  }

  static void write_file(const std::string& name, const std::vector<std::string>& lines,
                         const std::string& eol = "\n") {
    // Binary mode keeps "\n" and "\r\n" exactly as given on any platform. Opening also empties an
    // existing file, so a loop can write the same name again for its next case. The last line gets
    // its line end too.
    std::ofstream out(name, std::ios::binary);
    for (const auto& l : lines) out << l << eol;
  }

  // Types the file name and the time limit, then replays.
  void replay(const std::vector<std::string>& lines, const std::string& limit = "") {
    write_file("VELT0905.315", lines);
    // Assigning the queue discards answers left from an earlier case. The order matters: GETREPLAY
    // asks for the file name first and the time limit second.
    answers = {"VELT0905.315", limit};
    GETREPLAY();
  }

  std::vector<std::string> main_lines() const { return written_lines(MAIN_WINDOW); }

  // The operator's typed lines still to be given, next one at the front.
  std::deque<std::string> answers;
  std::vector<int> reads;
  std::vector<size_t> pauses;  // main-window lines written when each pause began
  std::vector<std::string> windows;

 private:
  // Optional so that SetUp can create the directory with its name and TearDown can end it there,
  // while the fixture object still exists.
  std::optional<ScratchDir> dir_;
};

void expect_fixes(const std::vector<Pos>& want) {
  // The count is asserted first so that the loop does not read table entries that were not filled.
  // The assertion leaves this function alone, not the calling test, which goes on with its own
  // checks. The tables count from 1 and the vector from 0, hence the i + 1.
  ASSERT_EQ(NFIX, static_cast<int>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(LATXX[static_cast<long>(i) + 1], want[i].lat) << "fix " << i + 1;
    EXPECT_EQ(LONGXX[static_cast<long>(i) + 1], want[i].lon) << "fix " << i + 1;
  }
}

// --- The questions

TEST_F(Replay, AsksInTheUserWindowAndClosesIt) {
  replay({first("090000", P), course("090500", Q)}, "0905");
  EXPECT_EQ(windows,
            (std::vector<std::string>{"open 10 USER " + std::string(REPLAY_TITLE), "close 10 after 2 lines"}));
  EXPECT_EQ(written_lines(REPLAY_WINDOW),
            (std::vector<std::string>{" INPUT NAME OF VELT FILE TO BE PLAYED BACK: ",
                                      " INPUT TIME OF LAST RECORD TO BE DISPLAYED (hhmm):"}));
  EXPECT_EQ(reads, (std::vector<int>{REPLAY_WINDOW, REPLAY_WINDOW}));
}

TEST_F(Replay, FileNameIsItsFirst40CharactersWithoutTrailingBlanks) {
  const std::string name40(40, 'V');
  write_file(name40, {first("090000", P), course("090500", Q)});
  // The answer has 47 characters while the file's name is its first 40, so the replay finds the
  // file only if the rest is cut off.
  answers = {name40 + "IGNORED", ""};
  GETREPLAY();
  expect_fixes({Q});

  RESET_STATE();
  // RESET_STATE undoes what SetUp prepared, so tests that reset in the middle or in a loop set
  // NFIX to 1 again before the replay, as start-up would.
  NFIX = 1;
  answers = {"VELT0905.315   ", ""};
  write_file("VELT0905.315", {first("090000", R), course("090500", S)});
  GETREPLAY();
  expect_fixes({S});
}

// --- Track records

TEST_F(Replay, FirstRecordGivesTheFirstPositionAndTheTrackStartsAtTheNextNewPosition) {
  // The record at 09:10:00 repeats P and makes no leg. The leg to Q at 09:15:00 then spans 9
  // minutes 53 seconds from 09:05:07, the figure in the speed check below; counted from the
  // skipped record it would be 5 minutes.
  replay({first("090507", P), course("091000", P), course("091500", Q)});
  expect_fixes({Q});
  Leg pq = inverse(P, Q);
  EXPECT_EQ(HEADING, pq.heading);
  EXPECT_EQ(DIST, pq.dist);
  EXPECT_EQ(main_lines(), std::vector<std::string>{progress(P, Q, pq.heading, pq.dist)});
  // The record at P was skipped, so the gap is measured from the "B" record.
  EXPECT_NEAR(SPEED, pq.dist / (9.0 / 60 + 53.0 / 3600), 1e-12);
  EXPECT_EQ(CURLAT, Q.lat);
  EXPECT_EQ(CURLONG, Q.lon);
  EXPECT_EQ(GPSLAT, Q.lat);
  EXPECT_EQ(GPSLONG, Q.lon);
  // The clock values in the shared state follow the records: after the replay they hold the time
  // of the last one, 09:15:00.
  EXPECT_EQ(IHR, 9);
  EXPECT_EQ(IMIN, 15);
  EXPECT_EQ(ISEC, 0);
}

TEST_F(Replay, FirstLegIsTakenWhateverItsGap) {
  // The three-minute rule between legs does not apply to the first one. Its speed is distance over
  // time only if the gap is positive: 30 seconds gives dist / (30/3600), while a gap of zero or
  // less leaves SPEED alone, since dividing by it would give an infinite or negative speed.
  const struct {
    const char* name;
    const char* first_time;
    const char* leg_time;
    double hours;  // 0: SPEED keeps the configured 6 knots
  } cases[] = {
      {"30 seconds after the first record", "090000", "090030", 30.0 / 3600},
      {"same second as the first record", "090030", "090030", 0.0},
      {"earlier than the first record", "090100", "090030", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RESET_STATE();
    NFIX = 1;
    SPEED = 6.0;
    replay({first(c.first_time, P), course(c.leg_time, Q)});
    expect_fixes({Q});
    if (c.hours > 0)
      EXPECT_NEAR(SPEED, inverse(P, Q).dist / c.hours, 1e-9);
    else
      EXPECT_EQ(SPEED, 6.0);
  }
}

// The leg to Q has the same time as the first record, which is allowed for a first leg, so the gap
// under test runs from c.last to c.next. From 23:58:00 to 00:01:01 it is 120 + 61 = 181 seconds,
// just over the limit. A crossing of midnight from 23:00 to 00:05 is not accepted.
TEST_F(Replay, LegsMustBeMoreThanThreeMinutesApart) {
  const struct {
    const char* name;
    const char* last;
    const char* next;
    double hours;  // gap of an accepted leg; 0 = skipped
  } cases[] = {
      {"3:00 later is skipped", "090000", "090300", 0},
      {"3:01 later is accepted", "090000", "090301", 181.0 / 3600},
      {"3:00 across the hour is skipped", "105900", "110200", 0},
      {"3:01 across the hour is accepted", "105900", "110201", 181.0 / 3600},
      {"3:01 across midnight is accepted", "235800", "000101", 181.0 / 3600},
      {"3:00 across midnight is skipped", "235800", "000100", 0},
      {"earlier in the day is skipped", "090000", "085000", 0},
      {"over an hour across midnight is skipped", "230000", "000500", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RESET_STATE();
    NFIX = 1;
    clear_written_lines();
    replay({first(c.last, P), course(c.last, Q), course(c.next, R)});
    if (c.hours > 0) {
      expect_fixes({Q, R});
      EXPECT_NEAR(SPEED, inverse(Q, R).dist / c.hours, 1e-9);
      EXPECT_EQ(main_lines().size(), 2u);
    } else {
      expect_fixes({Q});
      EXPECT_EQ(main_lines().size(), 1u);
    }
  }
}

TEST_F(Replay, AfterALegAt2300RecordsPastMidnightWaitUntil2300Again) {
  // After the leg at 23:00:00, the records at 00:05, 12:00 and 22:59:59 count as earlier in the
  // day. 23:03:00 is exactly three minutes on and still skipped; 23:03:01 is the first to pass. Q
  // and T are therefore the two fixes.
  replay({first("225000", P), course("230000", Q), course("000500", R), course("120000", R), course("225959", S),
          course("230300", S), course("230301", T)});
  expect_fixes({Q, T});
}

TEST_F(Replay, PositionsOnTheEquatorOrTheMeridianAreSkipped) {
  // One zero coordinate is enough to make a record positionless: the first of the two skipped
  // records has latitude 0, the second longitude 0.
  replay({first("090000", P), course("090500", Q), course("091000", {0.0, -117.3}), course("091500", {32.9, 0.0}),
          course("092000", R)});
  expect_fixes({Q, R});
  // The gap is measured from the last leg, not from the skipped records.
  EXPECT_NEAR(SPEED, inverse(Q, R).dist / (15.0 / 60), 1e-9);
}

TEST_F(Replay, TurnRecordsAreLegsAndOtherKindsOnlyGiveTheFirstPosition) {
  // The comment has no position and gives nothing. The "O" record at P gives the first position,
  // and the "H" record at Q, though new, makes no leg. The "T" record at R is the first leg, the
  // "E" and "S" records are passed over, and the course record at S is the second.
  replay({comment("085000", NOWHERE, "NO FIX YET"), record('O', "085500", P, "JB"), record('H', "090000", Q, "  1.5"),
          record('T', "090500", R), record('E', "091000", S), record('S', "091500", T, "    32 44.2"),
          course("092000", S)});
  expect_fixes({R, S});
  EXPECT_EQ(NBEAR, 0);
}

TEST_F(Replay, TimeLimitStopsAfterTheFirstRecordOfThatMinute) {
  // The record at 09:05:40 tells stopping apart from skipping. With limit 0905 the replay ends at
  // 09:05:00 and never reaches it; without a limit it is skipped, being 40 seconds after a leg,
  // and T at 09:09:00 becomes the third fix. The limit 1200 matches no record, so the whole file
  // is played, as it is for 0000 and blanks.
  const std::vector<std::string> file = {first("085000", P), course("090000", Q), course("090500", R),
                                         course("090540", S), course("090900", T)};
  const struct {
    const char* answer;
    std::vector<Pos> fixes;
  } cases[] = {
      {"905", {Q, R}}, {"0905", {Q, R}},    {"090530", {Q, R}},  // its first 4 characters
      {"", {Q, R, T}}, {"1200", {Q, R, T}}, {"0000", {Q, R, T}}, {"    ", {Q, R, T}}, {"0850", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "'");
    RESET_STATE();
    NFIX = 1;
    replay(file, c.answer);
    if (c.fixes.empty())
      expect_fixes({P});  // stopped after the first record: the plot shows it
    else
      expect_fixes(c.fixes);
  }
}

// --- Bearing records

TEST_F(Replay, BearingWithAPositionTakesBothSidesOfTheHeading) {
  // The first bearing is heading plus relative, less 360 if above 360; the second is heading minus
  // relative, plus 360 if below 0. So 350 and 20 give 370 - 360 = 10 and 330, and 10 and 30 give
  // 40 and -20 + 360 = 340. Both comparisons are strict, which is why 360 and 0 stay.
  const struct {
    double heading, relative, bear1, bear2;
  } cases[] = {
      {350.0, 20.0, 10.0, 330.0}, {340.0, 20.0, 360.0, 320.0},  // exactly 360 stays
      {10.0, 10.0, 20.0, 0.0},                                  // exactly 0 stays
      {10.0, 30.0, 40.0, 340.0},  {90.0, 180.0, 270.0, 270.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    SCOPED_TRACE(c.relative);
    RESET_STATE();
    NFIX = 1;
    // The file holds no leg, so nothing in the replay replaces this heading before the bearing is
    // formed.
    HEADING = c.heading;
    replay({first("090000", P), bearing("090100", Q, c.relative)});
    ASSERT_EQ(NBEAR, 1);
    EXPECT_EQ(XLATXX[1], Q.lat);
    EXPECT_EQ(XLONGXX[1], Q.lon);
    EXPECT_EQ(XBEAR1[1], c.bear1);
    EXPECT_EQ(XBEAR2[1], c.bear2);
  }
}

TEST_F(Replay, BearingWithAPositionUsesTheCourseOfTheLastLeg) {
  replay({first("090000", P), course("090500", Q), bearing("090600", R, 45.0)});
  // The bearing is taken at R, but its heading is that of the leg from P to Q: a bearing's own
  // position does not turn the ship. Wrapping is done in the expected value so that the test does
  // not depend on where that course lies.
  double h = inverse(P, Q).heading;
  ASSERT_EQ(NBEAR, 1);
  EXPECT_DOUBLE_EQ(XBEAR1[1], h + 45.0 > 360 ? h + 45.0 - 360 : h + 45.0);
  EXPECT_DOUBLE_EQ(XBEAR2[1], h - 45.0 < 0 ? h - 45.0 + 360 : h - 45.0);
  EXPECT_EQ(XLATXX[1], R.lat);
}

TEST_F(Replay, BearingWithoutAPositionIsReckonedAlongTheCourseToTheNextPosition) {
  const std::vector<std::string> file = {
      first("090000", P),  course("090500", Q), bearing("090600", NOWHERE, 30.0), comment("090630", Q, "AT Q"),
      course("090700", Q), course("091000", R), bearing("091100", S, 10.0),
  };
  replay(file);

  Leg pq = inverse(P, Q), qr = inverse(Q, R);
  // P to Q took 5 minutes, from 09:00 to 09:05. The bearing at 09:06 is one minute past Q, so it
  // is placed a sixtieth of an hour's run along the course to R. The two records still at Q cannot
  // give that course, which is why the look-ahead goes on to R.
  double speed = pq.dist / (5.0 / 60);
  // A copy, because reckon may change the heading it is given and the leg's own value is needed
  // again below.
  double heading = qr.heading;
  Pos origin = reckon(Q, heading, speed * (1.0 / 60));
  expect_fixes({Q, R});
  ASSERT_EQ(NBEAR, 2);
  EXPECT_EQ(XLATXX[1], origin.lat);
  EXPECT_EQ(XLONGXX[1], origin.lon);
  EXPECT_DOUBLE_EQ(XBEAR1[1], qr.heading + 30.0);
  EXPECT_DOUBLE_EQ(XBEAR2[1], qr.heading - 30.0);
  EXPECT_EQ(XLATXX[2], S.lat);

  // Each line read ahead is echoed once; afterwards it is replayed normally
  // (the record at Q is skipped again, R becomes the second fix).
  EXPECT_EQ(main_lines(), (std::vector<std::string>{
                              progress(P, Q, pq.heading, pq.dist),
                              echo(file[3]),
                              echo(file[4]),
                              echo(file[5]),
                              progress(Q, origin, qr.heading, speed * (1.0 / 60)),
                              progress(Q, R, qr.heading, qr.dist),
                          }));
  EXPECT_TRUE(pauses.empty());
  EXPECT_EQ(GPSLAT, R.lat);
  EXPECT_EQ(GPSLONG, R.lon);
}

TEST_F(Replay, BearingBeforeAnyLegIsReckonedFromTheFirstRecordsTime) {
  // No leg has set a course or speed yet. The speed is the configured 6 knots, the start is P at
  // 09:00, and the look-ahead to Q supplies the course. Three minutes are 0.05 hour, so the
  // bearing lies 0.3 nautical miles from P.
  replay({first("090000", P), bearing("090300", NOWHERE, 30.0), course("090600", Q)});
  double heading = inverse(P, Q).heading;
  Pos origin = reckon(P, heading, 6.0 * 0.05);  // 6 knots for 3 minutes
  ASSERT_EQ(NBEAR, 1);
  EXPECT_EQ(XLATXX[1], origin.lat);
  EXPECT_EQ(XLONGXX[1], origin.lon);
  expect_fixes({Q});
}

TEST_F(Replay, BearingOutOfOrderWarnsPausesAndLiesBehindTheShip) {
  const std::vector<std::string> file = {
      first("090000", P),
      course("091000", Q),
      bearing("090800", NOWHERE, 30.0),  // two minutes before the last leg
      bearing("091100", S, 10.0),        // the next new position; formed from the reversed course too
      course("091500", R),
      bearing("091600", T, 10.0),  // the course of the new leg again
  };
  replay(file);

  Leg pq = inverse(P, Q), qs = inverse(Q, S), qr = inverse(Q, R);
  double speed = pq.dist / (10.0 / 60);
  // Starts as the course from Q to S. The bearing at 09:08 is 2 minutes before the leg at 09:10,
  // so the distance passed to reckon is negative and this value comes back turned by 180 degrees,
  // which the check after it confirms.
  double reversed = qs.heading;
  Pos origin = reckon(Q, reversed, speed * (-2.0 / 60));
  ASSERT_NEAR(reversed, qs.heading + 180.0 > 360 ? qs.heading - 180.0 : qs.heading + 180.0, 1e-9);

  const std::string warning = " WARNING:  TIME IS OUT OF CHRONOLOGICAL ORDER";
  // The out-of-order bearing reads ahead one line, the bearing at S, because that already has a
  // new position. Its progress line shows the reversed heading with a negative distance.
  EXPECT_EQ(main_lines(), (std::vector<std::string>{
                              progress(P, Q, pq.heading, pq.dist),
                              warning,
                              echo(file[3]),
                              progress(Q, origin, reversed, speed * (-2.0 / 60)),
                              progress(Q, R, qr.heading, qr.dist),
                          }));
  // The pause comes right after the warning, before the look-ahead.
  EXPECT_EQ(pauses, std::vector<size_t>{2});

  ASSERT_EQ(NBEAR, 3);
  EXPECT_EQ(XLATXX[1], origin.lat);
  EXPECT_EQ(XLONGXX[1], origin.lon);
  // Behind the ship: further south than Q, since the course to S is north-east.
  EXPECT_LT(origin.lat, Q.lat);
  // Both bearings before the leg to R use the reversed heading; the third uses the course from Q
  // to R, so the reversal lasts until the next leg sets the heading again.
  auto wrap1 = [](double b) { return b > 360 ? b - 360 : b; };
  auto wrap2 = [](double b) { return b < 0 ? b + 360 : b; };
  EXPECT_DOUBLE_EQ(XBEAR1[1], wrap1(reversed + 30));
  EXPECT_DOUBLE_EQ(XBEAR2[1], wrap2(reversed - 30));
  EXPECT_DOUBLE_EQ(XBEAR1[2], wrap1(reversed + 10));
  EXPECT_DOUBLE_EQ(XBEAR2[2], wrap2(reversed - 10));
  EXPECT_DOUBLE_EQ(XBEAR1[3], wrap1(qr.heading + 10));
  EXPECT_DOUBLE_EQ(XBEAR2[3], wrap2(qr.heading - 10));
}

TEST_F(Replay, BearingWhoseLookAheadReachesTheEndIsDropped) {
  const std::vector<std::string> file = {first("090000", P),         course("090500", Q),
                                         bearing("090600", R, 10.0), bearing("090700", NOWHERE, 30.0),
                                         course("090800", Q),        comment("090900", NOWHERE, "END")};
  replay(file);
  // The bearing with its own position is kept. The one at 09:07 finds Q again and then a comment
  // without a position, so no course can be formed; it gets neither a table entry nor a progress
  // line, though the lines read for it are still echoed.
  EXPECT_EQ(NBEAR, 1);
  EXPECT_EQ(XLATXX[1], R.lat);
  expect_fixes({Q});
  EXPECT_EQ(GPSLAT, Q.lat);
  EXPECT_EQ(GPSLONG, Q.lon);
  Leg pq = inverse(P, Q);
  EXPECT_EQ(main_lines(),
            (std::vector<std::string>{progress(P, Q, pq.heading, pq.dist), echo(file[4]), echo(file[5])}));
}

TEST_F(Replay, ARunOfBearingsWithoutAPositionIsReadAheadOnce) {
  // The first bearing reads on through the two other bearings and the comment until R gives a new
  // position, and so echoes file[3] to file[6]. The later two are reckoned along the same course
  // without reading further, so a second echo in the output would mean a repeated look-ahead.
  const std::vector<std::string> file = {
      first("090000", P),
      course("090500", Q),
      bearing("090600", NOWHERE, 30.0),
      bearing("090700", NOWHERE, 40.0),
      comment("090730", Q, "STILL AT Q"),
      bearing("090800", NOWHERE, 50.0),
      course("091000", R),
  };
  replay(file);

  Leg pq = inverse(P, Q), qr = inverse(Q, R);
  double speed = pq.dist / (5.0 / 60);
  std::vector<std::string> want = {progress(P, Q, pq.heading, pq.dist), echo(file[3]), echo(file[4]),
                                   echo(file[5]), echo(file[6])};
  ASSERT_EQ(NBEAR, 3);
  const double minutes[] = {1.0, 2.0, 3.0}, relative[] = {30.0, 40.0, 50.0};
  for (long i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // A fresh copy each time round: reckon may alter it, and the distances are measured from Q for
    // all three bearings, not from one bearing to the next. They lie 1, 2 and 3 minutes' run past
    // Q.
    double heading = qr.heading;
    double dist = speed * (minutes[i - 1] / 60);
    Pos origin = reckon(Q, heading, dist);
    EXPECT_EQ(XLATXX[i], origin.lat);
    EXPECT_EQ(XLONGXX[i], origin.lon);
    EXPECT_DOUBLE_EQ(XBEAR1[i], qr.heading + relative[i - 1]);
    // The course from Q to R is about 34 degrees, so subtracting 40 or 50 goes below zero and
    // needs 360 added, while subtracting 30 does not.
    double bear2 = qr.heading - relative[i - 1];
    EXPECT_DOUBLE_EQ(XBEAR2[i], bear2 < 0 ? bear2 + 360 : bear2);
    want.push_back(progress(Q, origin, qr.heading, dist));
  }
  want.push_back(progress(Q, R, qr.heading, qr.dist));
  // Every line read ahead is echoed once, by the first bearing's look-ahead.
  EXPECT_EQ(main_lines(), want);
  expect_fixes({Q, R});
}

TEST_F(Replay, ABearingTooWideToRecordIsNotDrawnAndTheReplayGoesOn) {
  const std::vector<std::string> file = {
      first("090000", P),
      course("090500", Q),
      bearing("090600", Q, 1e5),        // written as "*****"
      bearing("090630", NOWHERE, 1e5),  // the same without a position: nothing is read ahead for it
      bearing("090700", R, 10.0),
      course("091000", R),
  };
  // Checks the test's own input: index 39 is column 40, where the bearing begins. Were the field
  // written some other way, the warnings below would be tested against the wrong case.
  ASSERT_EQ(file[2].substr(39, 5), "*****");
  replay(file);

  Leg pq = inverse(P, Q), qr = inverse(Q, R);
  const std::string warning = " WARNING:  REPLAY FILE VELT0905.315, LINE ";
  const std::string why = ": BEARING \"*****\" (TOO LARGE TO RECORD) IS NOT DRAWN";
  EXPECT_EQ(main_lines(), (std::vector<std::string>{progress(P, Q, pq.heading, pq.dist), warning + "3" + why,
                                                    warning + "4" + why, progress(Q, R, qr.heading, qr.dist)}));
  EXPECT_TRUE(pauses.empty());
  ASSERT_EQ(NBEAR, 1);
  EXPECT_EQ(XLATXX[1], R.lat);
  EXPECT_DOUBLE_EQ(XBEAR1[1], pq.heading + 10.0);
  expect_fixes({Q, R});
}

// --- One record line read on its own

TEST(ReplayRecord, EachValueComesFromItsColumns) {
  // These give the table entries their optional types. An empty optional means that the field did
  // not hold a readable value, which the comparisons below keep apart from a 0 read from a blank
  // field.
  const auto d = [](double v) { return std::optional<double>(v); };
  const auto l = [](long v) { return std::optional<long>(v); };
  const std::optional<double> no_number;
  const std::optional<long> no_whole;
  // The four time values are read separately. In "246060" hour, minute and second are each out of
  // range and give nothing, yet hhmm is 2460; in "09 550" the hour 9 and second 50 are read, while
  // the minute " 5" and with it hhmm are not. A lost character shifts the later fields, and the
  // decimal point out of its place makes them unreadable rather than wrong numbers.
  const struct {
    const char* name;
    std::string line;
    char kind;
    std::optional<long> hhmm, hour, minute, second;
    std::optional<double> lat, lon, bearing;
    bool too_wide;
  } cases[] = {
      {"course record: no bearing", "  3* 090537 031505   32.7003 -117.2514                 263.  9.5", '*', l(905),
       l(9), l(5), l(37), d(32.7003), d(-117.2514), no_number, false},
      {"bearing record", " 14D.091203 031505   32.6968 -117.2791  45.0", 'D', l(912), l(9), l(12), l(3),
       d(32.6968), d(-117.2791), d(45.0), false},
      {"bearing too wide for its columns", " 14D.091203 031505    0.0000    0.0000 *****", 'D', l(912), l(9), l(12),
       l(3), d(0.0), d(0.0), no_number, true},
      {"blank fields read 0 (but the bearing); a short line reads blank", "  1C", 'C', l(0), l(0), l(0), l(0), d(0.0),
       d(0.0), no_number, false},
      {"empty line", "", ' ', l(0), l(0), l(0), l(0), d(0.0), d(0.0), no_number, false},
      {"a bearing record cut before its bearing", " 12D 090550 031526   57.5019   -6.9964", 'D', l(905), l(9),
       l(5), l(50), d(57.5019), d(-6.9964), no_number, false},
      {"one character lost at column 22: the fields shift", " 12D 090550 031526  57.5019   -6.9964  45.0", 'D',
       l(905), l(9), l(5), l(50), no_number, no_number, no_number, false},
      {"not the writer's decimals", " 12D 090550 031526    57.502  -6.99640  45.", 'D', l(905), l(9), l(5), l(50),
       no_number, no_number, no_number, false},
      {"a time piece not zero-padded", " 12D 09 550 031526   57.5019   -6.9964  45.0", 'D', no_whole, l(9), no_whole,
       l(50), d(57.5019), d(-6.9964), d(45.0), false},
      {"the extremes are positions", "  1T 235959 031505   90.0000 -180.0000 -99.9", 'T', l(2359), l(23), l(59),
       l(59), d(90.0), d(-180.0), d(-99.9), false},
      {"beyond the extremes they are not", "  1T 246060 031505  -90.0001  180.0001 1000.", 'T', l(2460), no_whole,
       no_whole, no_whole, no_number, no_number, no_number, false},
      {"infinities and huge numbers", "  1D 090000 031505     1e999    -1e999 1e99 ", 'D', l(900), l(9), l(0), l(0),
       no_number, no_number, no_number, false},
      {"letters", "  1D 09O000 031505   32.7OO3 -117.2X14 4S.0 ", 'D', no_whole, l(9), no_whole, l(0), no_number,
       no_number, no_number, false},
      {"negative times", "  1* -1-1-1 031505   32.7003 -117.2514", '*', no_whole, no_whole, no_whole, no_whole,
       d(32.7003), d(-117.2514), no_number, false},
      {"only 80 columns count", "  3* 090537 031505   32.7003 -117.2514" + std::string(42, ' ') + "1e999x", '*',
       l(905), l(9), l(5), l(37), d(32.7003), d(-117.2514), no_number, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayRecord r = read_replay_record(c.line);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.hhmm, c.hhmm);
    EXPECT_EQ(r.hour, c.hour);
    EXPECT_EQ(r.minute, c.minute);
    EXPECT_EQ(r.second, c.second);
    EXPECT_EQ(r.latitude, c.lat);
    EXPECT_EQ(r.longitude, c.lon);
    EXPECT_EQ(r.bearing, c.bearing);
    // Separates the two ways a bearing can be absent: asterisks set this flag and lead to a
    // warning in a replay, while a blank or damaged field leaves it false, which in a "D" record
    // stops the program.
    EXPECT_EQ(r.bearing_too_wide, c.too_wide);
  }
}

// --- What start-up is left with

TEST_F(Replay, FileWithoutLegsShowsTheFirstPosition) {
  // None of these records makes a leg: the comment has no position, the course record at 09:01
  // repeats P, and the last has latitude 0. P is then entered as the one fix so that the plot has
  // a position to start from.
  write_file("VELT0905.315", {comment("085000", NOWHERE, "NO FIX"), first("090000", P), course("090100", P),
                              course("090500", {0.0, -117.3})});
  // Cleared first so that the checks on CURLAT and CURLONG below show that REPLAY_START itself set
  // them.
  CURLAT = 0;
  CURLONG = 0;
  answers = {"VELT0905.315", ""};
  REPLAY_START();
  expect_fixes({P});
  EXPECT_EQ(GPSLAT, P.lat);
  EXPECT_EQ(GPSLONG, P.lon);
  EXPECT_EQ(CURLAT, P.lat);
  EXPECT_EQ(CURLONG, P.lon);
  EXPECT_EQ(ITSTART, 0);
  EXPECT_TRUE(main_lines().empty());
}

TEST_F(Replay, StartUpPlacesTheShipOnTheLastFix) {
  // The bearing at S comes last and has a position of its own, but it is no fix, so the ship
  // stands at R.
  write_file("VELT0905.315", {first("090000", P), course("090500", Q), course("091000", R), bearing("091100", S, 5.0)});
  answers = {"VELT0905.315", ""};
  REPLAY_START();
  expect_fixes({Q, R});
  EXPECT_EQ(CURLAT, R.lat);
  EXPECT_EQ(CURLONG, R.lon);
  EXPECT_EQ(HEADING, inverse(Q, R).heading);
}

TEST_F(Replay, FullTablesDropTheOldestEntriesAndTellTheOperatorOnce) {
  std::vector<std::string> file = {first("000000", {10.0, 20.0})};
  // Two fixes and three bearings more than the tables hold. A bearing is added only beside a leg,
  // so this needs MAXBEAR + 3 to be no larger than MAXFIX + 2; keep that in mind when changing
  // either size.
  const long legs = MAXFIX + 2, bearings = MAXBEAR + 3;
  for (long i = 1; i <= legs; ++i) {
    // Steps of 181 seconds are the shortest that still count as legs, and the remainder wraps the
    // time at midnight. Leg 477 falls at 86337 seconds, 23:58:57, and leg 478 at 86518 - 86400 =
    // 118 seconds, 00:01:58.
    long t = (i * 181) % 86400;
    char hhmmss[8];
    std::snprintf(hhmmss, sizeof hhmmss, "%02ld%02ld%02ld", t / 3600, t / 60 % 60, t % 60);
    // One step of 0.0001 degree is the smallest the record keeps, so neighbouring legs still
    // differ after writing, and a latitude in the table tells which leg it came from.
    file.push_back(course(hhmmss, {10.0 + i * 1e-4, 20.0}));
    if (i <= bearings) file.push_back(bearing(hhmmss, {10.0 + i * 1e-4, 20.0001}, 1.0));
  }
  replay(file);

  ASSERT_EQ(NFIX, MAXFIX);
  EXPECT_NEAR(LATXX[1], 10.0 + 3e-4, 1e-9);  // legs 1 and 2 dropped
  EXPECT_NEAR(LATXX[MAXFIX], 10.0 + legs * 1e-4, 1e-9);
  ASSERT_EQ(NBEAR, MAXBEAR);
  EXPECT_NEAR(XLATXX[1], 10.0 + 4e-4, 1e-9);  // bearings 1 to 3 dropped
  EXPECT_NEAR(XLATXX[MAXBEAR], 10.0 + bearings * 1e-4, 1e-9);

  // Counts the lines rather than looking for one, since several entries are dropped from both
  // tables and the notice must not come with each of them.
  int told_fixes = 0, told_bearings = 0;
  for (const auto& l : main_lines()) {
    told_fixes += l.find("TRACK TABLE FULL") != std::string::npos;
    told_bearings += l.find("BEARING TABLE FULL") != std::string::npos;
  }
  EXPECT_EQ(told_fixes, 1);
  EXPECT_EQ(told_bearings, 1);
}

// --- Line ends and the layout itself

TEST_F(Replay, ReadsTheRecordLayoutOfARealFile) {
  const std::string fixture = std::string(SOURCE_DIR) + "/tests/record/fixtures/replay/worked_example.velt";
  std::ifstream in(fixture);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 15u);
  // The test files above are built by the same rule.
  EXPECT_EQ(record('D', "091203", {32.6968, -117.2791}, " 45.0", 14, true), lines[3]);
  EXPECT_EQ(record('T', "091300", {32.6961, -117.2830}, "", 15, true), lines[4]);

  const Pos first_pos{32.7, -117.25}, leg1{32.7003, -117.2514}, turn{32.6961, -117.2830}, far{-45.1234, 179.9999};
  const struct {
    const char* answer;
    const char* eol;
    std::vector<Pos> fixes;
  } cases[] = {
      {"", "\n", {leg1, turn, far}},
      {"", "\r\n", {leg1, turn, far}},
      {"0913", "\r\n", {leg1, turn}},
      {"905", "\n", {first_pos}},  // the first record already ends it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    SCOPED_TRACE(std::string(c.eol) == "\n" ? "LF" : "CR LF");
    RESET_STATE();
    NFIX = 1;
    clear_written_lines();
    write_file("VELT0905.315", lines, c.eol);
    answers = {"VELT0905.315", c.answer};
    GETREPLAY();
    expect_fixes(c.fixes);
    // A run that stops at the first record has neither leg nor bearing to check, so the
    // comparisons below are for the longer runs only. In them h - 315 is h + 45 - 360, the wrapped
    // form of the first bearing.
    if (c.fixes.size() >= 2) {
      double h = inverse(first_pos, leg1).heading;
      ASSERT_EQ(NBEAR, 1);
      EXPECT_EQ(XLATXX[1], 32.6968);
      EXPECT_DOUBLE_EQ(XBEAR1[1], h + 45.0 > 360 ? h - 315.0 : h + 45.0);
      EXPECT_NEAR(SPEED,
                  c.fixes.size() == 3 ? inverse(turn, far).dist / (14 + 46.0 / 60 + 59.0 / 3600)
                                      : inverse(leg1, turn).dist / (7.0 / 60 + 23.0 / 3600),
                  1e-6);
    }
  }
}

TEST_F(Replay, LongAndShortLinesReadAs80Columns) {
  std::string long_comment(120, 'X');
  // A course record is 38 + 1 + 25 = 64 characters long, and 60 blanks put the digits at column
  // 125. Were they read or echoed, the line cut to 80 columns expected below would not match.
  std::string long_course = course("090500", Q) + std::string(60, ' ') + "9999";  // beyond column 80
  const std::vector<std::string> file = {first("090000", P),
                                         "",
                                         comment("090200", NOWHERE, long_comment),
                                         bearing("090300", NOWHERE, 30.0),
                                         record('E', "090400", P),
                                         long_course,
                                         record('T', "091000", R)};
  write_file("VELT0905.315", file, "\r\n");
  answers = {"VELT0905.315", ""};
  GETREPLAY();
  expect_fixes({Q, R});
  ASSERT_EQ(NBEAR, 1);
  // The echoed lines are blank-filled or cut to 80 columns, with no CR.
  ASSERT_GE(main_lines().size(), 2u);
  // The bearing at 09:03 has no position and reads ahead. The "E" record at P is no new position,
  // so the next line is read as well and Q ends the search: those two lines are the first written
  // to the main window. The long comment stands before the bearing and is not echoed.
  EXPECT_EQ(main_lines()[0], echo(file[4]));
  EXPECT_EQ(main_lines()[1], long_course.substr(0, 80));
}

// --- What the record writer wrote, read back

TEST_F(Replay, ReadsBackWhatTheRecordWriterWrote) {
  TRACKFILE = "VELT2350.314";
  BAKFILE = "BAK_2350.314";
  LOGFILE = "LOG_2350.314";
  // The names are set by hand here and not by OPENFILE, so the empty files are created here too,
  // ready for DATAOUT to append to.
  for (const char* f : {"VELT2350.314", "BAK_2350.314", "LOG_2350.314"}) std::ofstream(f).close();
  EFFORT = true;

  // A ship going south-west through midnight; positions with more decimals
  // than the records keep.
  struct Event {
    int day, h, m, s;
    char code;
    Pos at;
    std::string text;
  };
  const std::string course_text = std::string(15, ' ') + " 225." + "  9.8";
  // Legs come from events 1, 2, 6, 8 and 9, four minutes apart, with event 6 just past midnight.
  // Event 7, the turn at 00:03:30, falls 1.5 minutes after a leg and is skipped. The indexes in
  // want below follow from this, so an event added in the middle shifts them.
  const std::vector<Event> events = {
      {14, 23, 50, 0, 'B', {32.712345, -117.254321}, "BRONVELT2:  THIS IS THE FIRST POSITION"},
      {14, 23, 54, 0, '*', {32.701234, -117.265432}, course_text},
      {14, 23, 58, 0, '*', {32.690123, -117.276543}, course_text},
      {14, 23, 59, 0, 'D', {32.687777, -117.279999}, fixed_field(45.0, 5, 1)},
      {14, 23, 59, 30, 'D', {32.687, -117.28}, fixed_field(1e5, 5, 1)},  // a device's $1e5#: "*****"
      {15, 0, 0, 30, 'C', {32.686666, -117.281111}, "PAIR AT 2 OCLOCK"},
      {15, 0, 2, 0, '*', {32.679012, -117.287654}, course_text},
      {15, 0, 3, 30, 'T', {32.675555, -117.291111}, ""},  // 1.5 minutes after the last leg
      {15, 0, 6, 0, '*', {32.667901, -117.298765}, course_text},
      {15, 0, 10, 0, 'T', {32.656789, -117.309876}, ""},
  };
  for (const auto& e : events) {
    // DATAOUT takes the record's time from the clock and its position from CURLAT and CURLONG, so
    // these are set before each call.
    set_test_clock(LocalTime{2026, 3, e.day, e.h, e.m, e.s, 0});
    CURLAT = e.at.lat;
    CURLONG = e.at.lon;
    RecordText text;
    text = e.text;
    DATAOUT(TRACK_AND_BACKUP, e.code, text);
  }
  set_test_clock(std::nullopt);

  // Clears the writer's state, so that what the tables hold afterwards can only have come from the
  // file.
  RESET_STATE();
  NFIX = 1;
  answers = {"VELT2350.314", ""};
  GETREPLAY();

  // Rounds as the records do, to four decimals: 32.701234 becomes 32.7012. Dividing can differ
  // from the parsed text in the last bit, hence the tolerance of 1e-9 and no exact comparison.
  auto rounded = [](Pos p) { return Pos{std::round(p.lat * 1e4) / 1e4, std::round(p.lon * 1e4) / 1e4}; };
  const std::vector<Pos> want = {rounded(events[1].at), rounded(events[2].at), rounded(events[6].at),
                                 rounded(events[8].at), rounded(events[9].at)};
  ASSERT_EQ(NFIX, 5);
  for (long i = 1; i <= 5; ++i) {
    EXPECT_NEAR(LATXX[i], want[i - 1].lat, 1e-9) << "fix " << i;
    EXPECT_NEAR(LONGXX[i], want[i - 1].lon, 1e-9) << "fix " << i;
  }
  ASSERT_EQ(NBEAR, 1) << "the bearing written as asterisks is not drawn";
  const std::vector<std::string> shown = main_lines();
  EXPECT_EQ(std::count(shown.begin(), shown.end(),
                       " WARNING:  REPLAY FILE VELT2350.314, LINE 5: BEARING \"*****\" (TOO LARGE TO RECORD) IS NOT DRAWN"),
            1);
  EXPECT_NEAR(XLATXX[1], rounded(events[3].at).lat, 1e-9);
  EXPECT_NEAR(XLONGXX[1], rounded(events[3].at).lon, 1e-9);
  // The bearing at 23:59:00 follows the leg of 23:58:00, so its heading is the course from the
  // first fix to the second.
  double h = inverse(want[0], want[1]).heading;
  EXPECT_NEAR(XBEAR1[1], h + 45.0 > 360 ? h - 315.0 : h + 45.0, 1e-6);
  EXPECT_NEAR(XBEAR2[1], h - 45.0, 1e-6);
  // The leg across midnight (fix 3) was taken; the last leg took 4 minutes.
  EXPECT_NEAR(SPEED, inverse(want[3], want[4]).dist / (4.0 / 60), 1e-6);
}

// --- Failures stop the program and name the file

TEST_F(Replay, FailuresStopTheProgramNamingTheFile) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    const char* typed_name;
    const char* limit;
    std::vector<const char*> message_parts;
    size_t questions;  // lines written to the USER window
  } cases[] = {
      {"missing file", {}, "VELT0000.000", "", {"VELT0000.000"}, 1},
      {"a directory", {}, "VELTDIR.000", "", {"UNABLE TO OPEN REPLAY FILE VELTDIR.000: a directory"}, 1},
      {"limit not a number", {first("090000", P)}, "VELT0905.315", "9:05", {"VELT0905.315", "9:05"}, 2},
      {"latitude not a number",
       {first("090000", P), course("090500", Q), "  3* 091000 031505   32.7OO3 -117.2514"},
       "VELT0905.315",
       "",
       {"VELT0905.315", "LINE 3", "32.7OO3"},
       2},
      {"bearing not a number",
       {first("090000", P), record('D', "090500", Q, "4S.0")},
       "VELT0905.315",
       "",
       {"VELT0905.315", "LINE 2", "4S.0"},
       2},
      {"infinite latitude",
       {first("090000", P), at_columns(course("090500", Q), 21, "   1e999")},
       "VELT0905.315",
       "",
       {"VELT0905.315", "LINE 2", "COLUMNS 21-28", "1e999"},
       2},
      {"latitude beyond the pole",
       {first("090000", P), at_columns(course("090500", Q), 21, "999.9999")},
       "VELT0905.315",
       "",
       {"LINE 2", "COLUMNS 21-28", "999.9999"},
       2},
      {"longitude beyond the date line, in a record that only gives the first position",
       {at_columns(comment("090000", P, "START"), 29, " -180.0001")},
       "VELT0905.315",
       "",
       {"LINE 1", "COLUMNS 29-38", "-180.0001"},
       2},
      {"hour 99",
       {first("090000", P), course("999999", Q)},
       "VELT0905.315",
       "",
       {"LINE 2", "COLUMNS 6-7", "\"99\""},
       2},
      {"minute 60",
       {first("090000", P), course("096000", Q)},
       "VELT0905.315",
       "",
       {"LINE 2", "COLUMNS 8-9", "\"60\""},
       2},
      {"bearing of 1e99",
       {first("090000", P), record('D', "090500", Q, " 1e99")},
       "VELT0905.315",
       "",
       {"LINE 2", "COLUMNS 40-44", "1e99"},
       2},
      {"a bearing record cut before its bearing",
       {first("090000", P), " 12D 090550 031526   57.5019   -6.9964"},
       "VELT0905.315",
       "",
       {"VELT0905.315", "LINE 2", "COLUMNS 40-44", "\"     \""},
       2},
      {"one character lost at column 22",
       {first("090000", P), course("090500", Q).erase(21, 1)},
       "VELT0905.315",
       "",
       {"VELT0905.315", "LINE 2", "COLUMNS 21-28"},
       2},
      {"control characters quoted visibly",
       {first("090000", P), record('D', "090500", Q, "4\a5\x1b")},
       "VELT0905.315",
       "",
       {"LINE 2", "COLUMNS 40-44", "\"4\\x075\\x1B \""},
       2},
      {"time not a number",
       {first("090000", P), std::string(" 12* ") + " 09:00" + " 031505 " + "  32.7003" + " -117.2514"},
       "VELT0905.315",
       "",
       {"VELT0905.315", "LINE 2"},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RESET_STATE();
    NFIX = 1;
    clear_written_lines();
    // The cases without lines name something other than the track file, and an empty list leaves
    // the scratch directory as it is.
    if (!c.lines.empty()) write_file("VELT0905.315", c.lines);
    // Creating a directory that already exists is no error for this call, so it can be repeated
    // for each case.
    fs::create_directory("VELTDIR.000");
    answers = {c.typed_name, c.limit};
    std::string message;
    try {
      GETREPLAY();
      ADD_FAILURE() << "the replay went on";
    } catch (const ProgramStop& stop) {
      message = stop.what();
    }
    for (const char* part : c.message_parts) EXPECT_NE(message.find(part), std::string::npos) << message;
    // One question means that the program stopped on the file name before asking for the time
    // limit; two means that the file could be opened and the failure came from the limit or from a
    // line. In the control-character case the text has four characters, so the fifth column is
    // quoted as a blank.
    EXPECT_EQ(written_lines(REPLAY_WINDOW).size(), c.questions);
  }
}

TEST_F(Replay, TextOfOtherRecordsIsNotReadAsNumbers) {
  // Both texts begin in columns 40-44, where a bearing record has its number. They are read as a
  // bearing for kind "D" only, so neither a stop nor a fix comes of them.
  replay({first("090000", P), comment("090100", P, "45.0 OR SO, ABC"), record('H', "090200", P, "*****"),
          course("090500", Q)});
  expect_fixes({Q});
}

// --- Whale fixes

// A fix whose ellipse was too wide for the fix file's columns (asterisks) is
// drawn as the live program showed it, without its ellipse.
TEST_F(Replay, AFixWithAnEllipseTooWideToRecordIsDrawn) {
  FixRecord f;
  f.number = 2;
  f.hour = 9, f.minute = 2, f.second = 30, f.month = 3, f.day = 15, f.year = 5;
  f.lat = 32.78, f.lon = -117.2, f.range = 3.1, f.rms = 6.83;
  f.major = 1000.0, f.minor = 830.868, f.orient = 40, f.n = 4, f.verdict = "AMBIGUOUS";
  // The fix file is found by its name: FIX_ takes the place of VELT and the rest, 0905.315, is
  // shared with the track file that replay() writes. The fix at 09:02:30 lies before the last
  // track record at 09:05.
  write_file("FIX_0905.315", {fix_record_line(f)});
  NFIX = 1;
  REPLAY = true;
  replay({first("090000", P), course("090500", Q)});
  ASSERT_EQ(NWHALE, 1);
  EXPECT_EQ(WHALEXX[1].number, 2);
  EXPECT_DOUBLE_EQ(WHALEXX[1].lat, 32.78);
  // Zero axes stand for an ellipse that is not known; the position and number are kept.
  EXPECT_EQ(WHALEXX[1].major, 0.0);
  EXPECT_EQ(WHALEXX[1].minor, 0.0);
}

// Odd neighbours of a track file: a FIFO named as the fix file would hold the
// replay for good, a link to /dev/zero would grow a line without end. Neither
// is read; the replay names them and goes on. As the replayed file they stop
// the program with the reason.
TEST_F(Replay, OnlyRegularFilesAreRead) {
  for (const char* odd : {"fifo", "zero"}) {
    SCOPED_TRACE(odd);
    // Both mkfifo and create_symlink fail if the name is taken, so the entry of the previous round
    // is removed first. Opening a FIFO for reading waits for a writer, so a replay that opened it
    // would hang this test instead of failing it.
    fs::remove("FIX_0905.315");
    if (std::string(odd) == "fifo")
      ASSERT_EQ(mkfifo("FIX_0905.315", 0600), 0);
    else
      fs::create_symlink("/dev/zero", "FIX_0905.315");
    RESET_STATE();
    clear_written_lines();
    NFIX = 1;
    REPLAY = true;
    replay({first("090000", P), course("090500", Q)});
    expect_fixes({Q});
    const auto lines = main_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l == " WARNING:  FIX FILE FIX_0905.315: not a regular file: NO FIXES DRAWN";
    }));
  }
  // The regular track file left by the loop has to go before a FIFO can take its name.
  fs::remove("VELT0905.315");
  ASSERT_EQ(mkfifo("VELT0905.315", 0600), 0);
  RESET_STATE();
  answers = {"VELT0905.315", ""};
  std::string message;
  try {
    GETREPLAY();
  } catch (const ProgramStop& stop) {
    message = stop.what();
  }
  EXPECT_EQ(message, " UNABLE TO OPEN REPLAY FILE VELT0905.315: not a regular file");
}

// The candidate whales of the run stand in the replay as they stood at its
// time: each as it last grew (the one grown last drawn on top), gone once
// confirmed, absorbed, rejected or forgotten.
TEST_F(Replay, CandidatesAsTheyStoodAtTheReplaysTime) {
  // Builds one line of the fix file for a candidate. The latitude differs between the proposals so
  // that a check can tell which growth of a candidate is shown, and n rises with the minute.
  auto record = [](char code, int number, int minute, double lat = 32.7, int other = 0) {
    FixRecord r;
    r.code = code;
    r.number = number;
    r.hour = 9, r.minute = minute, r.second = 10, r.month = 3, r.day = 15, r.year = 5;
    r.lat = lat, r.lon = -117.2, r.major = 0.4, r.minor = 0.2, r.orient = 10, r.n = 5 + minute;
    r.verdict = "AMBIGUOUS", r.mirror = true, r.mirror_lat = 32.6, r.mirror_lon = -117.3;
    r.other = other;
    r.members = {90000, 90100};
    return fix_record_line(r);
  };
  // Traced to 09:05: candidates 1 and 2 are proposed, 1 grows and moves above 2, 3 is proposed and
  // then absorbed into 1, and 1 grows again, which leaves 2 below 1 at latitude 32.75. Later 2 is
  // rejected, 4 comes and is forgotten, and 1 is confirmed, so nothing is left at the end.
  write_file("FIX_0905.315", {record(PROPOSED_CODE, 1, 1, 32.71), record(PROPOSED_CODE, 2, 2, 32.72),
                              record(PROPOSED_CODE, 1, 3, 32.73), record(PROPOSED_CODE, 3, 4, 32.74),
                              record(ABSORBED_CODE, 3, 5, 0, 1), record(PROPOSED_CODE, 1, 5, 32.75),
                              record(REJECTED_CODE, 2, 6), record(PROPOSED_CODE, 4, 7, 32.77),
                              record(FORGOTTEN_CODE, 4, 8), record(CONFIRMED_CODE, 1, 9, 0, 1)});
  std::vector<std::string> track = {first("090000", P)};
  // The limit stops the replay at a record of its minute, so each limit below needs a track record
  // there. These records stand at whole minutes and the candidates' at 10 seconds past: a
  // candidate record later in the same minute still counts.
  for (const char* t : {"090200", "090300", "090400", "090500", "090700", "090800", "090900"})
    track.push_back(course(t, Q));
  const struct {
    const char* limit;
    std::vector<std::pair<int, double>> shown;  // number and latitude, bottom to top
  } cases[] = {
      {"0902", {{1, 32.71}, {2, 32.72}}},
      {"0903", {{2, 32.72}, {1, 32.73}}},
      {"0904", {{2, 32.72}, {1, 32.73}, {3, 32.74}}},
      {"0905", {{2, 32.72}, {1, 32.75}}},
      {"0907", {{1, 32.75}, {4, 32.77}}},
      {"0908", {{1, 32.75}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("limit '") + c.limit + "'");
    RESET_STATE();
    clear_written_lines();
    NFIX = 1;
    REPLAY = true;
    replay(track, c.limit);
    ASSERT_EQ(NCAND, static_cast<int>(c.shown.size()));
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const CandidateMark& m = CANDXX[static_cast<long>(i) + 1];
      EXPECT_EQ(m.fit.number, c.shown[i].first);
      EXPECT_DOUBLE_EQ(m.fit.lat, c.shown[i].second);
      EXPECT_TRUE(m.fit.ambiguous);
      EXPECT_DOUBLE_EQ(m.fit.major, 0.4);
    }
    EXPECT_EQ(NWHALE, 0) << "a confirmation's fix is its F record, not the candidate";
    const auto lines = main_lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("FIX FILE") != std::string::npos; }));
  }
}

// The fixes of the run are read from the fix file beside the track file
// (FIX_ for VELT) and drawn: those made up to the minute of the record that
// ended the replay; a damaged line is named and skipped; alarm records (other
// codes) are not fixes; a fix on the side its fit called wrong is no whale,
// and a fix the operator withdrew is not drawn.
TEST_F(Replay, FixesOfTheRunComeFromTheFixFile) {
  auto fix = [](int number, int hour, int minute, const char* verdict) {
    FixRecord f;
    f.number = number;
    f.hour = hour, f.minute = minute, f.second = 30, f.month = 3, f.day = 15, f.year = 5;
    // The latitude is derived from the number, so the check below finds a fix drawn with another
    // one's position: number 3 stands at 32.79.
    f.lat = 32.76 + number * 0.01, f.lon = -117.2;
    f.major = 0.3, f.minor = 0.1, f.orient = 40, f.n = 9, f.verdict = verdict;
    // A mirror position is written for all of these fixes, resolved ones included, so the check on
    // m.ambiguous shows that the verdict decides and not the presence of a mirror.
    f.mirror = true, f.mirror_lat = 32.7, f.mirror_lon = -117.3;
    return fix_record_line(f);
  };
  auto alarm = [](char code, int number, int minute) {
    FixRecord a;
    a.code = code;
    a.number = number;
    a.hour = 9, a.minute = minute, a.second = 40, a.month = 3, a.day = 15, a.year = 5;
    a.lat = 32.74, a.lon = -117.24, a.range = 0.2, a.zone_m = 500;
    return fix_record_line(a);
  };
  write_file("FIX_0905.315", {fix(1, 9, 2, "RESOLVED"), alarm(ALARM_CODE, 1, 2), fix(3, 9, 5, "AMBIGUOUS"),
                              "   4 F this is not a fix", fix(6, 9, 6, "OTHER_SIDE"), fix(7, 9, 7, "RESOLVED"),
                              alarm(WITHDRAWN_CODE, 7, 8), fix(5, 9, 9, "RESOLVED"), alarm(ACKNOWLEDGED_CODE, 1, 10)});
  const std::vector<std::string> track = {first("090000", P), course("090500", Q), course("090900", R)};
  const struct {
    const char* limit;
    std::vector<int> numbers;
    bool damaged_line_named;  // the reading went on past line 4
  } cases[] = {{"", {1, 3, 5}, true}, {"0905", {1, 3}, true}, {"0900", {}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("limit '") + c.limit + "'");
    RESET_STATE();
    clear_written_lines();
    NFIX = 1;
    REPLAY = true;
    replay(track, c.limit);
    ASSERT_EQ(NWHALE, static_cast<int>(c.numbers.size()));
    for (std::size_t i = 0; i < c.numbers.size(); ++i) {
      const WhaleMark& m = WHALEXX[static_cast<long>(i) + 1];
      EXPECT_EQ(m.number, c.numbers[i]);
      EXPECT_DOUBLE_EQ(m.lat, 32.76 + c.numbers[i] * 0.01);
      EXPECT_DOUBLE_EQ(m.major, 0.3);
      EXPECT_EQ(m.ambiguous, c.numbers[i] == 3) << "only the ambiguous fix shows its mirror";
      EXPECT_EQ(m.pack, 0);
    }
    const auto lines = main_lines();
    const bool warned = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      // rfind from position 0 tests whether the line begins with this text, leaving the rest of
      // the message open.
      return l.rfind(" WARNING:  FIX FILE FIX_0905.315, LINE 4: COLUMNS 8-9 ARE NOT AN HOUR", 0) == 0;
    });
    EXPECT_EQ(warned, c.damaged_line_named);
    const auto warnings = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("FIX FILE") != std::string::npos;
    });
    EXPECT_EQ(warnings, c.damaged_line_named ? 1 : 0) << "the alarm records are read, not warned of";
  }

  // Without a fix file the replay shows no fixes and says nothing of it.
  std::filesystem::remove("FIX_0905.315");
  RESET_STATE();
  clear_written_lines();
  NFIX = 1;
  REPLAY = true;
  replay(track, "");
  EXPECT_EQ(NWHALE, 0);
  // The search is for "FIX" anywhere, so even a notice that the fix file is absent would fail the
  // test.
  for (const auto& l : main_lines()) EXPECT_EQ(l.find("FIX"), std::string::npos) << l;
}

}  // namespace
