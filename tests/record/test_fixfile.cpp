// The whale fix file: its record layout, the pure reader the replay and the
// offline tools use, and the writer's discipline (append, nothing in replay).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/state.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/stop.h"
#include "record/fixfile.h"
#include "tests/support/scratch_dir.h"

namespace {

// Checks the fix file's lines in both directions: records are turned into text and compared column
// by column, read back, and damaged on purpose to see which columns the reader names. The line
// functions need no file or global, so most tests here work on strings alone; the FixFileWriting
// tests at the end go through the globals, the test clock and a real file. A record's code decides
// which columns follow the common first 39. The sample built here is a complete fix with a mirror,
// and tests copy it and change only the fields they are about. Its time, date and ship position
// equal those the writing fixture sets, so a stamped record can be compared with it directly.
FixRecord sample_fix() {
  FixRecord r;
  r.number = 3;
  r.hour = 9, r.minute = 14, r.second = 10, r.month = 3, r.day = 15, r.year = 26;
  r.ship_lat = 57.498, r.ship_lon = -6.91;
  r.lat = 57.5241, r.lon = -6.8437;
  r.range = 2.52, r.bearing = 52.4, r.n = 14, r.rms = 1.84;
  r.major = 0.292, r.minor = 0.071, r.orient = 48.0;
  r.verdict = "RESOLVED";
  r.mirror = true;
  r.mirror_lat = 57.4722, r.mirror_lon = -6.858, r.mirror_rms = 9.41;
  return r;
}

// A file that cannot be opened reads as an empty string here, so this cannot tell a missing file
// from an empty one.
std::string slurp(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layout, column by column, as bronvelt-files(5) documents it.
TEST(FixFile, RecordColumns) {
  const std::string line = fix_record_line(sample_fix());
  EXPECT_EQ(line,
            "   3 F 091410 031526  57.4980   -6.9100  57.5241   -6.8437   2.52  52.  14  1.84  0.292  0.071  48. "
            "RESOLVED    57.4722   -6.8580  9.41");
  // The documented columns count from 1 and substr from 0, so column 6, the code, is line[5], and
  // columns 40-48, the fix's latitude, start at index 39.
  EXPECT_EQ(line.substr(0, 4), "   3");
  EXPECT_EQ(line[5], 'F');
  EXPECT_EQ(line.substr(7, 6), "091410");
  EXPECT_EQ(line.substr(14, 6), "031526");
  EXPECT_EQ(line.substr(39, 9), "  57.5241");
  EXPECT_EQ(line.substr(58, 7), "   2.52");
  EXPECT_EQ(line.substr(100, 10), "RESOLVED  ");
  // The mirror's three values take columns 111-135: 9 for the latitude, 10 for the longitude and 6
  // for the residual.
  EXPECT_EQ(line.size(), 135u);

  FixRecord no_mirror = sample_fix();
  no_mirror.mirror = false;
  // Ten characters, the longest verdict used here, so it fills columns 101-110 to the end.
  no_mirror.verdict = "OTHER_SIDE";
  EXPECT_EQ(fix_record_line(no_mirror).size(), 110u) << "no mirror: the line ends with the verdict";
}

// What is written reads back, to the decimals the columns keep.
TEST(FixFile, ReadsBackWhatItWrites) {
  // Both forms of the line are read: with the mirror's columns, and ending after the verdict.
  for (bool mirror : {true, false}) {
    FixRecord w = sample_fix();
    w.mirror = mirror;
    w.verdict = mirror ? "AMBIGUOUS" : "OTHER_SIDE";
    const FixRecordReading reading = read_fix_record(fix_record_line(w));
    // Fatal on failure, because the record is dereferenced just below.
    ASSERT_TRUE(reading.record) << reading.error;
    const FixRecord& r = *reading.record;
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(r.code, 'F');
    // Folded into one number, so three fields are checked at once: 9, 14 and 10 give 91410.
    EXPECT_EQ(r.hour * 10000 + r.minute * 100 + r.second, 91410);
    EXPECT_EQ(r.month * 10000 + r.day * 100 + r.year, 31526);
    EXPECT_DOUBLE_EQ(r.ship_lat, 57.498);
    EXPECT_DOUBLE_EQ(r.lon, -6.8437);
    EXPECT_DOUBLE_EQ(r.range, 2.52);
    // 52.4 went in and "52." was written, so the fraction is lost for good.
    EXPECT_DOUBLE_EQ(r.bearing, 52.0) << "the bearing column has no decimals";
    EXPECT_EQ(r.n, 14);
    EXPECT_DOUBLE_EQ(r.major, 0.292);
    EXPECT_DOUBLE_EQ(r.orient, 48.0);
    EXPECT_EQ(r.verdict, w.verdict);
    EXPECT_EQ(r.mirror, mirror);
    if (mirror) {
      EXPECT_DOUBLE_EQ(r.mirror_lon, -6.858);
    }
  }
}

// No value runs into the one before it, however wide: a value too wide for
// its columns goes in as asterisks and reads back as no value, and the line
// is still read (the fix is drawn in the replay, exported by the tools).
TEST(FixFile, ValuesTooWideReadBackAsNoValue) {
  FixRecord w = sample_fix();
  // Chosen around the field widths. 830.868 is exactly 7 characters and would fill its 7 columns
  // with no blank before it, so it counts as too wide, as do 1000.000 and, in 4 columns, 12345.
  // 6.83 and 83.05 still fit.
  w.rms = 6.83, w.major = 830.868, w.minor = 1000.0, w.range = 83.05, w.n = 12345, w.mirror_rms = 123.4;
  const std::string line = fix_record_line(w);
  // The two neighbours 6.83 and 830.868 written without a gap would give this run of digits, which
  // no reader could split.
  EXPECT_EQ(line.find("6.83830"), std::string::npos) << line;
  // The first column of the values from the range to the mirror's residual, the verdict apart. A
  // blank in each keeps the fields apart, even where asterisks follow.
  for (std::size_t column : {59, 66, 71, 75, 81, 88, 95, 111, 120, 130})
    EXPECT_EQ(line[column - 1], ' ') << "column " << column << " of " << line;
  const FixRecordReading reading = read_fix_record(line);
  ASSERT_TRUE(reading.record) << reading.error;
  const FixRecord& r = *reading.record;
  EXPECT_DOUBLE_EQ(r.rms, 6.83);
  EXPECT_DOUBLE_EQ(r.range, 83.05);
  // A decimal field of asterisks reads as NaN and a whole-number field as -1, so code using these
  // values must test for both.
  EXPECT_TRUE(std::isnan(r.major));
  EXPECT_TRUE(std::isnan(r.minor));
  EXPECT_TRUE(std::isnan(r.mirror_rms));
  EXPECT_EQ(r.n, -1);
  EXPECT_DOUBLE_EQ(r.mirror_lat, 57.4722);

  FixRecord alarm = sample_fix();
  alarm.code = ALARM_CODE;
  // An alarm's range has three decimals, so 123.456 already fills the 7 columns, and a radius of
  // seven digits exceeds its 6.
  alarm.range = 123.456, alarm.zone_m = 1234567;
  const FixRecordReading a = read_fix_record(fix_record_line(alarm));
  ASSERT_TRUE(a.record) << a.error;
  EXPECT_TRUE(std::isnan(a.record->range));
  EXPECT_EQ(a.record->zone_m, -1);
}

// The whale's depth and its range, and the POOR FIT mark, after column 135:
// written after the mirror's columns (blank when there is none), and a record
// without them (as written before they came) still reads, with no depth.
TEST(FixFile, DepthColumnsAfterTheMirror) {
  FixRecord w = sample_fix();
  w.has_depth = true;
  // Written as whole metres: 503.6 becomes 504 and 976.2 becomes 976, which is what the reader
  // returns below.
  w.depth = 503.6, w.depth_lo = 25, w.depth_hi = 976.2;
  const std::string line = fix_record_line(w);
  EXPECT_EQ(line.substr(135), "  504.   25.  976.");
  w.poor = true;
  w.mirror = false;
  const std::string poor = fix_record_line(w);
  // Columns 136-153 hold the three depths, 154 is blank and 155-158 hold POOR. The length stays
  // 158 without a mirror, since its 25 columns are filled with blanks to keep the later ones in
  // place.
  EXPECT_EQ(poor.size(), 158u);
  EXPECT_EQ(poor.substr(110, 25), std::string(25, ' ')) << "no mirror: its columns blank";
  EXPECT_EQ(poor.substr(154), "POOR");
  for (int k = 0; k < 2; ++k) {
    const FixRecordReading r = read_fix_record(k == 0 ? line : poor);
    ASSERT_TRUE(r.record) << r.error;
    EXPECT_TRUE(r.record->has_depth);
    EXPECT_DOUBLE_EQ(r.record->depth, 504);
    EXPECT_DOUBLE_EQ(r.record->depth_lo, 25);
    EXPECT_DOUBLE_EQ(r.record->depth_hi, 976);
    // The first pass reads the line with a mirror and no mark, the second the one with the mark
    // and no mirror, so neither can be mistaken for the other.
    EXPECT_EQ(r.record->poor, k == 1);
    EXPECT_EQ(r.record->mirror, k == 0);
  }
  const FixRecordReading old = read_fix_record(fix_record_line(sample_fix()));
  ASSERT_TRUE(old.record) << old.error;
  EXPECT_FALSE(old.record->has_depth);
  EXPECT_FALSE(old.record->poor);
}

// A damaged line names the columns that are wrong; codes the reader does not
// know read their first 39 columns only.
TEST(FixFile, ReaderRefusesDamagedLines) {
  const std::string good = fix_record_line(sample_fix());
  // Takes the column as documented, from 1, and overwrites as many characters as the text has. The
  // line keeps its length, so a row damages one field and leaves the rest aligned; with(10, "61")
  // turns 091410 into 096110.
  auto with = [&](std::size_t first, std::string_view text) {
    std::string s = good;
    s.replace(first - 1, text.size(), text);
    return s;
  };
  const struct {
    const char* name;
    std::string line;
    // The rows expect the first wrong field to be named. Cutting the line at column 122 leaves the
    // mirror latitude whole and its longitude begun, so the message is about columns 120-129.
    const char* error;  // start of the message; empty: reads
  } cases[] = {
      {"empty line", "", "NOT A FIX FILE RECORD"},
      {"latitude beyond 90", with(40, "  91.0000"), "COLUMNS 40-48 ARE NOT A LATITUDE"},
      {"letters in the range", with(59, "   abcd"), "COLUMNS 59-65 ARE NOT A RANGE"},
      {"minute 61", with(10, "61"), "COLUMNS 10-11 ARE NOT A MINUTE"},
      {"unknown verdict", with(101, "MAYBE     "), "COLUMNS 101-110 ARE NOT A VERDICT"},
      {"half a mirror", good.substr(0, 122), "COLUMNS 120-129 ARE NOT A LONGITUDE OR BLANKS"},
      {"infinite longitude", with(49, "       inf"), "COLUMNS 49-58 ARE NOT A LONGITUDE"},
      {"letters for the depth", good + "  X", "COLUMNS 136-141 ARE NOT A DEPTH IN METRES"},
      {"text after the depths", good + "  504.   25.  976.      X", "TEXT AFTER COLUMN 158"},
      {"a mark that is not POOR", good + "  504.   25.  976. GOOD", "COLUMNS 155-158 ARE NOT POOR OR BLANKS"},
      {"a record of a code to come", "   3 X 091500 031526  57.4990   -6.9000                      0.42", ""},
      {"column 113 lost: the mirror latitude shifts", std::string(good).erase(112, 1),
       "COLUMNS 111-119 ARE NOT A LATITUDE OR BLANKS"},
      {"a latitude without its 4 decimals", with(40, "   57.524"), "COLUMNS 40-48 ARE NOT A LATITUDE"},
      {"a range not right-justified", with(59, " 2.52  "), "COLUMNS 59-65 ARE NOT A RANGE"},
      {"an hour not zero-padded", with(8, " 9"), "COLUMNS 8-9 ARE NOT AN HOUR"},
      {"control characters quoted visibly", with(59, "\a\x1b  2.5"), "COLUMNS 59-65 ARE NOT A RANGE: \"\\x07\\x1B  2.5\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FixRecordReading r = read_fix_record(c.line);
    // Only the row with code X reads: its number and code are taken, and what follows column 39 is
    // not judged.
    if (*c.error == '\0') {
      ASSERT_TRUE(r.record) << r.error;
      EXPECT_EQ(r.record->code, 'X');
      EXPECT_EQ(r.record->number, 3);
    } else {
      EXPECT_FALSE(r.record);
      // rfind with position 0 matches at the start only, so the message may go on, for instance
      // with the damaged text quoted.
      EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
  }
}

// The exclusion-zone alarm's records: raised (A, with the position inside,
// its range from the zone's centre, the radius and which solution) and
// acknowledged (K, the first 39 columns).
TEST(FixFile, AlarmRecordsWriteAndReadBack) {
  FixRecord raised;
  raised.code = ALARM_CODE;
  raised.number = 12;
  raised.hour = 9, raised.minute = 14, raised.second = 12, raised.month = 3, raised.day = 15, raised.year = 26;
  raised.ship_lat = 57.498, raised.ship_lon = -6.91;
  raised.lat = 57.5011, raised.lon = -6.913, raised.range = 0.2266, raised.zone_m = 500;
  // A copy that still carries the position, range and radius. Its line must nevertheless end at
  // column 39, because the code, not the fields filled, decides what is written.
  FixRecord acknowledged = raised;
  acknowledged.code = ACKNOWLEDGED_CODE;
  acknowledged.second = 40;

  EXPECT_EQ(fix_record_line(raised), "  12 A 091412 031526  57.4980   -6.9100  57.5011   -6.9130  0.227   500 FIX");
  raised.by_mirror = true;
  EXPECT_EQ(fix_record_line(raised), "  12 A 091412 031526  57.4980   -6.9100  57.5011   -6.9130  0.227   500 MIRROR");
  EXPECT_EQ(fix_record_line(acknowledged), "  12 K 091440 031526  57.4980   -6.9100");

  for (bool by_mirror : {false, true}) {
    raised.by_mirror = by_mirror;
    const FixRecordReading a = read_fix_record(fix_record_line(raised));
    ASSERT_TRUE(a.record) << a.error;
    EXPECT_EQ(a.record->code, 'A');
    EXPECT_EQ(a.record->number, 12);
    EXPECT_DOUBLE_EQ(a.record->lat, 57.5011);
    EXPECT_DOUBLE_EQ(a.record->lon, -6.913);
    // 0.2266 was rounded to the three decimals of the column.
    EXPECT_DOUBLE_EQ(a.record->range, 0.227);
    EXPECT_EQ(a.record->zone_m, 500);
    EXPECT_EQ(a.record->by_mirror, by_mirror);
  }
  const FixRecordReading k = read_fix_record(fix_record_line(acknowledged));
  ASSERT_TRUE(k.record) << k.error;
  EXPECT_EQ(k.record->code, 'K');
  EXPECT_EQ(k.record->number, 12);
  EXPECT_EQ(k.record->hour * 10000 + k.record->minute * 100 + k.record->second, 91440);

  // The loop above left this true; the damaged rows are cut from a line that ends in FIX.
  raised.by_mirror = false;
  const std::string good = fix_record_line(raised);
  const struct {
    const char* name;
    std::string line;
    const char* error;
  } damaged[] = {
      {"no range", good.substr(0, 58), "COLUMNS 59-65 ARE NOT A RANGE"},
      {"letters for the radius", good.substr(0, 65) + "   abc FIX", "COLUMNS 66-71 ARE NOT A RADIUS IN METRES"},
      {"neither FIX nor MIRROR", good.substr(0, 72) + "SIDE", "COLUMNS 73-78 ARE NOT FIX OR MIRROR"},
      {"text after the record", good + "    X", "TEXT AFTER COLUMN 78"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    const FixRecordReading r = read_fix_record(c.line);
    EXPECT_FALSE(r.record);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

// Candidate records: a proposal (P) in the fix's layout with its bearings'
// times after column 159, and the records that end a candidate (C and M name
// another number in columns 40-44; R and O hold the stamp only).
TEST(FixFile, CandidateRecordsWriteAndReadBack) {
  FixRecord proposed = sample_fix();
  proposed.code = PROPOSED_CODE;
  proposed.number = 4;
  proposed.verdict = "AMBIGUOUS";
  proposed.has_depth = true, proposed.depth = 12, proposed.depth_lo = 0, proposed.depth_hi = 40;
  // Times as HHMMSS in one integer: 85702 is 08:57:02 and is written with its leading zero, as
  // 085702.
  proposed.members = {85702, 85818, 85931, 90112, 90240, 91410};
  const std::string line = fix_record_line(proposed);
  EXPECT_EQ(line.substr(0, 6), "   4 P");
  EXPECT_EQ(line.substr(100, 10), "AMBIGUOUS ");
  EXPECT_EQ(line.substr(135, 24), "   12.    0.   40.      ") << "depth as a fix's; column 159 blank";
  // The times start at column 160, six digits and a blank each, so time k (from 0) starts at 160 +
  // 7k; the sixth is in columns 195-200, the place the cut-short row below is reported at.
  EXPECT_EQ(line.substr(159), "085702 085818 085931 090112 090240 091410");

  // Without a depth its columns are blank but still present, so the times are found at the same
  // place.
  for (bool depth : {true, false}) {
    FixRecord w = proposed;
    w.has_depth = depth;
    const FixRecordReading reading = read_fix_record(fix_record_line(w));
    ASSERT_TRUE(reading.record) << reading.error;
    EXPECT_EQ(reading.record->code, 'P');
    EXPECT_EQ(reading.record->number, 4);
    EXPECT_EQ(reading.record->has_depth, depth);
    EXPECT_DOUBLE_EQ(reading.record->lat, 57.5241);
    EXPECT_DOUBLE_EQ(reading.record->mirror_lon, -6.858);
    EXPECT_EQ(reading.record->members, proposed.members);
  }

  // A long-lived candidate keeps its newest times only.
  FixRecord many = proposed;
  many.members.clear();
  // One time per second from 10:00:00. Seconds carry into minutes at 60, so the last, k = 699, is
  // 101139 and not an impossible 100699, which the reader would refuse.
  for (int k = 0; k < 700; ++k) many.members.push_back(100000 + (k / 60) * 100 + k % 60);
  const std::string long_line = fix_record_line(many);
  EXPECT_LT(long_line.size(), 4096u);
  const FixRecordReading kept = read_fix_record(long_line);
  ASSERT_TRUE(kept.record) << kept.error;
  ASSERT_EQ(kept.record->members.size(), CANDIDATE_MEMBERS_KEPT);
  EXPECT_EQ(kept.record->members.back(), many.members.back());
  // The oldest times are the ones dropped: the first one kept lies CANDIDATE_MEMBERS_KEPT places
  // before the end of the list.
  EXPECT_EQ(kept.record->members.front(), many.members[700 - CANDIDATE_MEMBERS_KEPT]);

  FixRecord ended;
  ended.number = 4;
  ended.hour = 9, ended.minute = 20, ended.second = 5, ended.month = 3, ended.day = 15, ended.year = 26;
  ended.ship_lat = 57.498, ended.ship_lon = -6.91;
  // Set for the four codes alike; only C and M write it, so R and O must read back 0.
  ended.other = 7;
  const struct {
    char code;
    const char* line;
    int other;  // as read back
  } ends[] = {
      {CONFIRMED_CODE, "   4 C 092005 031526  57.4980   -6.9100    7", 7},
      {ABSORBED_CODE, "   4 M 092005 031526  57.4980   -6.9100    7", 7},
      {REJECTED_CODE, "   4 R 092005 031526  57.4980   -6.9100", 0},
      {FORGOTTEN_CODE, "   4 O 092005 031526  57.4980   -6.9100", 0},
  };
  for (const auto& c : ends) {
    SCOPED_TRACE(c.code);
    ended.code = c.code;
    EXPECT_EQ(fix_record_line(ended), c.line);
    const FixRecordReading r = read_fix_record(c.line);
    ASSERT_TRUE(r.record) << r.error;
    EXPECT_EQ(r.record->code, c.code);
    EXPECT_EQ(r.record->number, 4);
    EXPECT_EQ(r.record->other, c.other);
    EXPECT_TRUE(ENDS_CANDIDATE(c.code));
  }
  // Neither a proposal nor a withdrawal ends a candidate, so code that closes candidates on
  // ENDS_CANDIDATE leaves them open on these two.
  EXPECT_FALSE(ENDS_CANDIDATE(PROPOSED_CODE));
  EXPECT_FALSE(ENDS_CANDIDATE(WITHDRAWN_CODE));

  const struct {
    const char* name;
    std::string line;
    const char* error;
  } damaged[] = {
      {"a time cut short", line.substr(0, line.size() - 2), "COLUMNS 195-200 ARE NOT A TIME HHMMSS"},
      {"minute 61 in a time", line.substr(0, 159) + "086102", "COLUMNS 160-165 ARE NOT A TIME HHMMSS"},
      {"times run together", line.substr(0, 165) + "085818", "COLUMNS 167-172 ARE NOT A TIME HHMMSS"},
      {"no blank before the times", line.substr(0, 158) + "085702", "COLUMNS 160-165 ARE NOT A TIME HHMMSS"},
      {"text after a confirmation's fix", "   4 C 092005 031526  57.4980   -6.9100    7 X", "TEXT AFTER COLUMN 44"},
      {"a confirmation without its fix", "   4 C 092005 031526  57.4980   -6.9100", "COLUMNS 40-44 ARE NOT A NUMBER"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    const FixRecordReading r = read_fix_record(c.line);
    EXPECT_FALSE(r.record);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

// The health history: each change of a strip item as a line of its own,
// read back by the reader the export and the offline tools call.
TEST(FixFile, HealthChangesWriteAndReadBack) {
  HealthChange change;
  // The number field holds the strip item here, not a fix's number. The code is not set by the
  // test, yet the line carries H.
  change.stamp.number = HEALTH_GPS_ITEM;
  change.stamp.hour = 9, change.stamp.minute = 14, change.stamp.second = 10;
  change.stamp.month = 3, change.stamp.day = 15, change.stamp.year = 26;
  change.stamp.ship_lat = 57.498, change.stamp.ship_lon = -6.91;
  change.level = "AMBER";
  change.text = "GPS POSITION 16 S OLD";
  const std::string line = health_record_line(change);
  // The colour is in columns 41-45, padded to five, 46 is blank and the text runs from 47 to 120.
  EXPECT_EQ(line, "   1 H 091410 031526  57.4980   -6.9100 AMBER GPS POSITION 16 S OLD");

  const struct {
    const char* name;
    int item;
    const char* level;
    // What the reader returns can differ from what went in: columns 47-120 hold 74 characters, so
    // 100 are cut to 74, and a line end becomes a blank so that one change stays one line.
    std::string text, read_back;
  } cases[] = {
      {"the GPS back", HEALTH_GPS_ITEM, "GREEN", "GPS POSITION BACK", "GPS POSITION BACK"},
      {"the bearing device lost", HEALTH_BEARING_ITEM, "RED", "BEARING DEVICE LOST", "BEARING DEVICE LOST"},
      {"the clock", HEALTH_CLOCK_ITEM, "RED", "COMPUTER CLOCK DIFFERS FROM GPS TIME BY -40.0 S",
       "COMPUTER CLOCK DIFFERS FROM GPS TIME BY -40.0 S"},
      {"a line too long is cut at column 120", HEALTH_GPS_ITEM, "RED", std::string(100, 'X'), std::string(74, 'X')},
      {"a control character cannot break the line", HEALTH_GPS_ITEM, "RED", "A\nB", "A B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    change.stamp.number = c.item;
    change.level = c.level;
    change.text = c.text;
    const HealthChangeReading r = read_health_record(health_record_line(change));
    ASSERT_TRUE(r.change) << r.error;
    EXPECT_EQ(r.change->stamp.code, HEALTH_CODE);
    EXPECT_EQ(r.change->stamp.number, c.item);
    EXPECT_EQ(r.change->stamp.hour * 10000 + r.change->stamp.minute * 100 + r.change->stamp.second, 91410);
    EXPECT_DOUBLE_EQ(r.change->stamp.ship_lon, -6.91);
    EXPECT_EQ(r.change->level, c.level);
    EXPECT_EQ(r.change->text, c.read_back);
  }
  // Readers of fixes pass over it as they do over an alarm.
  const FixRecordReading as_fix = read_fix_record(line);
  ASSERT_TRUE(as_fix.record) << as_fix.error;
  EXPECT_EQ(as_fix.record->code, 'H');

  const struct {
    const char* name;
    std::string line;
    const char* error;
  } damaged[] = {
      {"a fix, not a health change", fix_record_line(sample_fix()), "NOT A HEALTH RECORD (CODE F)"},
      {"no colour", line.substr(0, 39), "COLUMNS 41-45 ARE NOT GREEN, AMBER OR RED"},
      {"a colour of its own", line.substr(0, 40) + "BLUE  GPS", "COLUMNS 41-45 ARE NOT GREEN, AMBER OR RED"},
      {"the colour run into the text", line.substr(0, 40) + "AMBERGPS", "COLUMNS 41-45 ARE NOT GREEN, AMBER OR RED"},
      {"nothing told", line.substr(0, 46), "COLUMNS 47-120 ARE NOT THE LINE TOLD"},
      {"past column 120", line + std::string(80, 'X'), "TEXT AFTER COLUMN 120"},
      {"a damaged time", line.substr(0, 7) + "25" + line.substr(9), "COLUMNS 8-9 ARE NOT AN HOUR"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    const HealthChangeReading r = read_health_record(c.line);
    EXPECT_FALSE(r.change);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

// VELT at the start of the file name is replaced by FIX_ and the rest is kept, as is the
// directory, even with a blank in it. A name that does not start so gives an empty string, which
// callers must expect.
TEST(FixFile, NameBesideTheTrackFile) {
  EXPECT_EQ(fix_file_for("VELT0905.315"), "FIX_0905.315");
  EXPECT_EQ(fix_file_for("/data/cruise 4/VELT1435.A05"), "/data/cruise 4/FIX_1435.A05");
  EXPECT_EQ(fix_file_for("BAK_0905.315"), "") << "a backup has no fix file of its own name";
}

// Sets the globals and the clock a stamp is taken from to the values sample_fix holds. It names
// the fix file but does not create it, so a test that expects a record to be written has to create
// it first.
class FixFileWriting : public ::testing::Test {
 protected:
  void SetUp() override {
    RESET_STATE();
    set_test_clock(LocalTime{2026, 3, 15, 9, 14, 10, 0});
    FIXFILE = "FIX_0905.315";
    CURLAT = 57.498;
    CURLONG = -6.91;
  }
  void TearDown() override {
    set_test_clock(std::nullopt);
    RESET_STATE();
  }
  ScratchDir dir_{"bronvelt-fixfile"};
};

// Each record is appended after the ones before it, stamped with the clock
// and the ship's position; in replay nothing is written.
TEST_F(FixFileWriting, AppendsStampedRecordsAndNothingInReplay) {
  // Creates the file empty, since a record is only appended to one that exists.
  std::ofstream(FIXFILE.str()).close();
  FixRecord r = sample_fix();
  // Made wrong on purpose: the lines expected below hold 09:14:10 and 57.498, so they match only
  // if the writer replaces these with the clock and CURLAT.
  r.hour = r.minute = r.second = 0;
  r.ship_lat = 0;
  RECORD_WHALE_FIX(r);
  // The number is the caller's; writing a record does not advance it.
  r.number = 4;
  RECORD_WHALE_FIX(r);
  FixRecord first = sample_fix();
  FixRecord second = sample_fix();
  second.number = 4;
  EXPECT_EQ(slurp("FIX_0905.315"), fix_record_line(first) + "\n" + fix_record_line(second) + "\n");

  REPLAY = true;
  r.number = 5;
  RECORD_WHALE_FIX(r);
  EXPECT_EQ(slurp("FIX_0905.315"), fix_record_line(first) + "\n" + fix_record_line(second) + "\n");
}

// A health change is stamped and appended like a fix; none in a replay or
// while no fix file is named.
TEST_F(FixFileWriting, HealthChangesAreAppended) {
  std::ofstream(FIXFILE.str()).close();
  // Equal to the test clock's time, so the stamp is the same whichever of the two it is taken
  // from.
  IHR = 9, IMIN = 14, ISEC = 10;
  RECORD_HEALTH_CHANGE(HEALTH_GPS_ITEM, "RED", "GPS POSITION 61 S OLD");
  EXPECT_EQ(slurp("FIX_0905.315"), "   1 H 091410 031526  57.4980   -6.9100 RED   GPS POSITION 61 S OLD\n");
  REPLAY = true;
  RECORD_HEALTH_CHANGE(HEALTH_GPS_ITEM, "GREEN", "GPS POSITION BACK");
  // Replay is switched off again, so the next call is held back by the empty file name alone.
  REPLAY = false;
  FIXFILE = "";
  RECORD_HEALTH_CHANGE(HEALTH_GPS_ITEM, "GREEN", "GPS POSITION BACK");
  // Still the first line only: 46 columns up to the text, 21 of text and the line end.
  EXPECT_EQ(slurp("FIX_0905.315").size(), 68u);
}

// A fix file that has gone stops the program naming it, as the track file does.
TEST_F(FixFileWriting, MissingFileStopsTheProgram) {
  // No file is created in this test, so the first record already meets the missing one.
  FixRecord r = sample_fix();
  try {
    RECORD_WHALE_FIX(r);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_NE(std::string(stop.what()).find("FIX_0905.315"), std::string::npos) << stop.what();
  }
}

}  // namespace
