// The whale fix file: its record layout, the pure reader the replay and the
// offline tools use, and the writer's discipline (append, nothing in replay).
#include <gtest/gtest.h>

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

std::string slurp(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layout, column by column, as the README documents it.
TEST(FixFile, RecordColumns) {
  const std::string line = fix_record_line(sample_fix());
  EXPECT_EQ(line,
            "   3 F 091410 031526  57.4980   -6.9100  57.5241   -6.8437   2.52  52.  14  1.84  0.292  0.071  48. "
            "RESOLVED    57.4722   -6.8580  9.41");
  EXPECT_EQ(line.substr(0, 4), "   3");
  EXPECT_EQ(line[5], 'F');
  EXPECT_EQ(line.substr(7, 6), "091410");
  EXPECT_EQ(line.substr(14, 6), "031526");
  EXPECT_EQ(line.substr(39, 9), "  57.5241");
  EXPECT_EQ(line.substr(58, 7), "   2.52");
  EXPECT_EQ(line.substr(100, 10), "RESOLVED  ");
  EXPECT_EQ(line.size(), 135u);

  FixRecord no_mirror = sample_fix();
  no_mirror.mirror = false;
  no_mirror.verdict = "OTHER_SIDE";
  EXPECT_EQ(fix_record_line(no_mirror).size(), 110u) << "no mirror: the line ends with the verdict";
}

// What is written reads back, to the decimals the columns keep.
TEST(FixFile, ReadsBackWhatItWrites) {
  for (bool mirror : {true, false}) {
    FixRecord w = sample_fix();
    w.mirror = mirror;
    w.verdict = mirror ? "AMBIGUOUS" : "OTHER_SIDE";
    const FixRecordReading reading = read_fix_record(fix_record_line(w));
    ASSERT_TRUE(reading.record) << reading.error;
    const FixRecord& r = *reading.record;
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(r.code, 'F');
    EXPECT_EQ(r.hour * 10000 + r.minute * 100 + r.second, 91410);
    EXPECT_EQ(r.month * 10000 + r.day * 100 + r.year, 31526);
    EXPECT_DOUBLE_EQ(r.ship_lat, 57.498);
    EXPECT_DOUBLE_EQ(r.lon, -6.8437);
    EXPECT_DOUBLE_EQ(r.range, 2.52);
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

// The whale's depth and its range, and the POOR FIT mark, after column 135:
// written after the mirror's columns (blank when there is none), and a record
// without them (as written before they came) still reads, with no depth.
TEST(FixFile, DepthColumnsAfterTheMirror) {
  FixRecord w = sample_fix();
  w.has_depth = true;
  w.depth = 503.6, w.depth_lo = 25, w.depth_hi = 976.2;
  const std::string line = fix_record_line(w);
  EXPECT_EQ(line.substr(135), "  504.   25.  976.");
  w.poor = true;
  w.mirror = false;
  const std::string poor = fix_record_line(w);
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
  auto with = [&](std::size_t first, std::string_view text) {
    std::string s = good;
    s.replace(first - 1, text.size(), text);
    return s;
  };
  const struct {
    const char* name;
    std::string line;
    const char* error;  // start of the message; empty: reads
  } cases[] = {
      {"empty line", "", "NOT A FIX FILE RECORD"},
      {"latitude beyond 90", with(40, "  91.0000"), "COLUMNS 40-48 ARE NOT A LATITUDE"},
      {"letters in the range", with(59, "   abcd"), "COLUMNS 59-65 ARE NOT A RANGE"},
      {"minute 61", with(10, "61"), "COLUMNS 10-11 ARE NOT A MINUTE"},
      {"unknown verdict", with(101, "MAYBE     "), "COLUMNS 101-110 ARE NOT A VERDICT"},
      {"half a mirror", good.substr(0, 122), "COLUMNS 120-129 ARE NOT A LONGITUDE OR BLANKS"},
      {"infinite longitude", with(49, "       inf"), "COLUMNS 49-58 ARE NOT A LONGITUDE"},
      {"letters for the depth", good + "  X", "COLUMNS 137-141 ARE NOT A DEPTH IN METRES"},
      {"text after the depths", good + "  504.   25.  976.      X", "TEXT AFTER COLUMN 158"},
      {"a mark that is not POOR", good + "  504.   25.  976. GOOD", "COLUMNS 155-158 ARE NOT POOR OR BLANKS"},
      {"a record of a code to come", "   3 X 091500 031526  57.4990   -6.9000                      0.42", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FixRecordReading r = read_fix_record(c.line);
    if (*c.error == '\0') {
      ASSERT_TRUE(r.record) << r.error;
      EXPECT_EQ(r.record->code, 'X');
      EXPECT_EQ(r.record->number, 3);
    } else {
      EXPECT_FALSE(r.record);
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
    EXPECT_DOUBLE_EQ(a.record->range, 0.227);
    EXPECT_EQ(a.record->zone_m, 500);
    EXPECT_EQ(a.record->by_mirror, by_mirror);
  }
  const FixRecordReading k = read_fix_record(fix_record_line(acknowledged));
  ASSERT_TRUE(k.record) << k.error;
  EXPECT_EQ(k.record->code, 'K');
  EXPECT_EQ(k.record->number, 12);
  EXPECT_EQ(k.record->hour * 10000 + k.record->minute * 100 + k.record->second, 91440);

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

TEST(FixFile, NameBesideTheTrackFile) {
  EXPECT_EQ(fix_file_for("VELT0905.315"), "FIX_0905.315");
  EXPECT_EQ(fix_file_for("/data/cruise 4/VELT1435.A05"), "/data/cruise 4/FIX_1435.A05");
  EXPECT_EQ(fix_file_for("BAK_0905.315"), "") << "a backup has no fix file of its own name";
}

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
  std::ofstream(FIXFILE.str()).close();
  FixRecord r = sample_fix();
  r.hour = r.minute = r.second = 0;
  r.ship_lat = 0;
  RECORD_WHALE_FIX(r);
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

// A fix file that has gone stops the program naming it, as the track file does.
TEST_F(FixFileWriting, MissingFileStopsTheProgram) {
  FixRecord r = sample_fix();
  try {
    RECORD_WHALE_FIX(r);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_NE(std::string(stop.what()).find("FIX_0905.315"), std::string::npos) << stop.what();
  }
}

}  // namespace
