// The survey reader: records read back with their dates, the track from the
// log file or the records, and each bearing placed where the hydrophones
// were. The recorded fixture is a real run of the program with the device
// simulator (tests/survey/record-fixture.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "geo/greatcircle.h"
#include "survey/survey.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/survey/fixtures/";

double distance_nm(double lat1, double lon1, double lat2, double lon2) {
  double bearing = -1.0, nm = 0;
  GREATCIRCLE(lat1, lon1, lat2, lon2, bearing, nm);
  return nm;
}

void copy_fixture(const std::string& name) {
  std::filesystem::copy_file(FIXTURES + name, name);
}

}  // namespace

TEST(SurveyRecord, ReadsWhatReplayHasNoUseFor) {
  std::string why;
  auto r = read_survey_record(" 23D.090650 031526   57.5039   -6.9928  10.3", why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(r->number, 23);
  EXPECT_EQ(r->values.kind, 'D');
  EXPECT_TRUE(r->effort);
  EXPECT_EQ(r->year, 2026);
  EXPECT_EQ(r->month, 3);
  EXPECT_EQ(r->day, 15);
  EXPECT_EQ(survey_iso_time(r->time), "2026-03-15T09:06:50");
  EXPECT_DOUBLE_EQ(*r->values.latitude, 57.5039);
  EXPECT_DOUBLE_EQ(*r->values.bearing, 10.3);
  EXPECT_EQ(r->text, " 10.3");

  // A comment longer than the 80 columns replay reads keeps all its text;
  // a record with effort off has no mark; 1999 is read as 1999.
  std::string comment(100, 'X');
  r = read_survey_record(" 17C 235959 123199  -45.1234  179.9999 " + comment + "   ", why);
  ASSERT_TRUE(r) << why;
  EXPECT_FALSE(r->effort);
  EXPECT_EQ(r->text, comment);
  EXPECT_EQ(survey_iso_time(r->time), "1999-12-31T23:59:59");
  EXPECT_EQ(survey_iso_time(r->time, 1), "2000-01-01T00:00:00");
  EXPECT_EQ(survey_iso_time(r->time, -3600), "1999-12-31T22:59:59");
}

TEST(SurveyRecord, LinesThatAreNotRecordsSayWhy) {
  struct Case {
    const char* name;
    std::string line;
    const char* why;
  } cases[] = {
      {"cut short by a power cut", " 23D.090650 031526   57.5039", "shorter"},
      {"no kind", " 23 .090650 031526   57.5039   -6.9928  10.3", "kind"},
      {"minute 61", " 23D.096150 031526   57.5039   -6.9928  10.3", "time"},
      {"30 February", " 23D.090650 023026   57.5039   -6.9928  10.3", "date"},
      {"month 13", " 23D.090650 131526   57.5039   -6.9928  10.3", "date"},
      {"latitude beyond 90", " 23D.090650 031526   97.5039   -6.9928  10.3", "latitude"},
      {"longitude not a number", " 23D.090650 031526   57.5039   -6.99x8  10.3", "longitude"},
      {"bearing as asterisks", " 23D.090650 031526   57.5039   -6.9928 *****", "asterisks"},
      {"bearing not a number", " 23D.090650 031526   57.5039   -6.9928  1O.3", "bearing"},
      {"a bearing record cut before its bearing", " 12D 090550 031526   57.5019   -6.9964", "bearing"},
      {"one character lost at column 22", " 12D 090550 031526  57.5019   -6.9964  10.3", "latitude"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(read_survey_record(c.line, why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
  // Text in columns 40-44 of other records is not a bearing.
  std::string why;
  EXPECT_TRUE(read_survey_record(" 21C.090649 031526   57.5036   -6.9934 WHALE BLOWS AHEAD", why)) << why;
}

TEST(SurveyRecord, CompanionFilesShareTheTimeAndDate) {
  EXPECT_EQ(survey_companion("VELT0904.315", "LOG_"), "LOG_0904.315");
  EXPECT_EQ(survey_companion("/data/cruise 3/VELT1435.A05", "FIX_"), "/data/cruise 3/FIX_1435.A05");
  EXPECT_EQ(survey_companion("track.txt", "LOG_"), "");
  EXPECT_EQ(survey_companion("/data/VELT0904.3150", "LOG_"), "");
}

TEST(RecordedSurvey, TrackFromTheLogFileAndBearingsNearTheShip) {
  ScratchDir scratch;
  for (const char* name : {"VELT0904.315", "LOG_0904.315", "BRONVELT2.INP"}) copy_fixture(name);
  Survey s;
  std::string error;
  ASSERT_TRUE(read_survey("VELT0904.315", {}, s, error)) << error;
  EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
  EXPECT_EQ(s.records.size(), 74u);
  EXPECT_TRUE(s.track_from_log);
  EXPECT_EQ(s.log_path, "LOG_0904.315");
  EXPECT_EQ(s.track.points.size(), 117u);  // every line of the log has a position
  EXPECT_EQ(s.tow_from, "BRONVELT2.INP");
  EXPECT_DOUBLE_EQ(s.tow_nm, 300.0 / 1853.0);
  ASSERT_EQ(s.bearings.size(), 41u);
  for (const SurveyBearing& b : s.bearings) {
    const SurveyRecord& r = s.records[b.record];
    // The record's position is the ship's at its last GPS poll: a few
    // seconds old, or as old as the prompt the operator had open when the
    // bearing came (two in this survey, some 13 seconds): within 0.05 miles.
    EXPECT_LT(distance_nm(b.ship_lat, b.ship_lon, *r.values.latitude, *r.values.longitude), 0.05)
        << "line " << r.line;
    double along = distance_nm(b.lat, b.lon, b.ship_lat, b.ship_lon);
    EXPECT_LE(along, s.tow_nm + 1e-6) << "line " << r.line;
    EXPECT_GT(along, 0.5 * s.tow_nm) << "line " << r.line;
  }
}

TEST(RecordedSurvey, WithoutTheLogFileTheRecordsGiveTheTrack) {
  ScratchDir scratch;
  copy_fixture("VELT0904.315");
  Survey from_records;
  std::string error;
  SurveyOptions tow;
  tow.tow_metres = 100;
  ASSERT_TRUE(read_survey("VELT0904.315", tow, from_records, error)) << error;
  EXPECT_FALSE(from_records.track_from_log);
  EXPECT_EQ(from_records.tow_from, "--tow");
  EXPECT_DOUBLE_EQ(from_records.tow_nm, 100.0 / 1853.0);
  EXPECT_EQ(from_records.bearings.size(), 41u);

  // The same bearings with the log's fixes: the same places within what the
  // records' positions lag behind the ship (see above), the same axis within
  // a few degrees.
  copy_fixture("LOG_0904.315");
  Survey from_log;
  ASSERT_TRUE(read_survey("VELT0904.315", tow, from_log, error)) << error;
  ASSERT_EQ(from_log.bearings.size(), from_records.bearings.size());
  for (std::size_t i = 0; i < from_log.bearings.size(); ++i) {
    const SurveyBearing &a = from_log.bearings[i], &b = from_records.bearings[i];
    EXPECT_LT(distance_nm(a.lat, a.lon, b.lat, b.lon), 0.05) << i;
    EXPECT_LT(std::fabs(std::remainder(a.axis - b.axis, 360.0)), 3.0) << i;
  }
}

TEST(RecordedSurvey, UnreadableLinesAreSkippedAndNamed) {
  ScratchDir scratch;
  std::ifstream in(FIXTURES + "VELT0904.315");
  std::ofstream out("VELT0904.315");
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n == 5) line.replace(20, 8, "  57.5x1");
    out << line << '\n';
    if (n == 9) out << '\n';  // an empty line is no record, and no warning
  }
  out << " 99D.092510 031526   57.51";  // cut short by a power cut
  out.close();
  Survey s;
  std::string error;
  ASSERT_TRUE(read_survey("VELT0904.315", {}, s, error)) << error;
  ASSERT_EQ(s.warnings.size(), 2u);
  EXPECT_NE(s.warnings[0].find("VELT0904.315, line 5: skipped: columns 21-28 are not a latitude"), std::string::npos)
      << s.warnings[0];
  EXPECT_NE(s.warnings[1].find("line 76: skipped"), std::string::npos) << s.warnings[1];
  EXPECT_EQ(s.records.size(), 73u);
  EXPECT_EQ(s.tow_from, "default");
  EXPECT_DOUBLE_EQ(s.tow_nm, 300.0 / 1853.0);
}

TEST(RecordedSurvey, FilesThatCannotBeUsedStopTheRead) {
  ScratchDir scratch;
  Survey s;
  std::string error;
  EXPECT_FALSE(read_survey("VELT0904.315", {}, s, error));
  EXPECT_EQ(error, "cannot open VELT0904.315: No such file or directory");

  copy_fixture("VELT0904.315");
  // The tow distance is read as the live program reads it, range and all.
  const struct {
    const char* name;
    const char* config;
    const char* error;
  } configs[] = {
      {"no line 7", "1\n2\n10\n1\n10\n30\n",
       "cannot read the tow distance (line 7) of BRONVELT2.INP: at line 7, FILE ENDS BEFORE THE TOW DISTANCE"},
      {"beyond its range", "1\n2\n10\n1\n10\n30\n10001\n",
       "cannot read the tow distance (line 7) of BRONVELT2.INP: at line 7, THE TOW DISTANCE MUST BE METRES FROM 0 TO "
       "10000, NOT 10001"},
      {"an earlier line out of range", "1\n2\n10\n1\n-1\n30\n250\n",
       "cannot read the tow distance (line 7) of BRONVELT2.INP: at line 5, THE OLD-LINE TIME MUST BE MINUTES FROM 0 TO "
       "525600 (A YEAR), NOT -1"},
  };
  for (const auto& c : configs) {
    std::ofstream("BRONVELT2.INP") << c.config;
    EXPECT_FALSE(read_survey("VELT0904.315", {}, s, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  // A fault after the tow distance does not stop the offline tools: the
  // lines they read are whole.
  std::ofstream("BRONVELT2.INP") << "1\n2\n10\n1\n10\n30\n250\nGGA\n'(I2)'\n0\nMAYBE 10\nF\n";
  ASSERT_TRUE(read_survey("VELT0904.315", {}, s, error)) << error;
  EXPECT_DOUBLE_EQ(s.tow_nm, 250.0 / 1853.0);
  // --tow does without it.
  SurveyOptions tow;
  tow.tow_metres = 250;
  EXPECT_TRUE(read_survey("VELT0904.315", tow, s, error)) << error;
}
