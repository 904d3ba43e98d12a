// The bearing ("D"), course ("*") and mark ("S") texts read back as they were written, and
// a text that is not in the layout read as nothing rather than as another
// number.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "record/recordline.h"
#include "record/recordtexts.h"
#include "record/replay.h"

namespace {

TEST(RecordTexts, CourseTextReadsBackToItsRoundedValues) {
  const struct {
    const char* name;
    double course, speed;
    double want_course, want_speed;  // NaN: not read
  } cases[] = {
      {"plain", 45.2, 10.04, 45, 10.0},
      {"north", 0, 0, 0, 0},
      {"rounded up to 360", 359.6, 8, 360, 8},
      {"speed too wide for its field", 90, 1000, 90, NAN},
      {"no course yet", NAN, 8, NAN, 8},
  };
  for (const auto& c : cases) {
    const std::string text = COURSE_TEXT(c.course, c.speed);
    ASSERT_EQ(text.size(), 25u) << c.name;
    EXPECT_EQ(text.substr(0, 15), std::string(15, ' ')) << c.name;
    const CourseText read = read_course_text(text);
    if (std::isnan(c.want_course)) {
      EXPECT_TRUE(std::isnan(read.course)) << c.name << ": " << text;
    } else {
      EXPECT_EQ(read.course, c.want_course) << c.name << ": " << text;
    }
    if (std::isnan(c.want_speed)) {
      EXPECT_TRUE(std::isnan(read.speed)) << c.name << ": " << text;
    } else {
      EXPECT_DOUBLE_EQ(read.speed, c.want_speed) << c.name << ": " << text;
    }
  }
  // A record whose trailing blanks were dropped, or that was cut before its
  // speed, still gives what it holds.
  EXPECT_EQ(read_course_text("                 45.").course, 45);
  EXPECT_TRUE(std::isnan(read_course_text("                 45.").speed));
  EXPECT_TRUE(std::isnan(read_course_text("").course));
}

TEST(RecordTexts, MarkTextReadsBackToTheMagnitudesWritten) {
  const std::string text = MARK_TEXT(-57.5467, -6.9383, 337.4, 2.34);
  EXPECT_EQ(text, "   57 32.8    6 56.3 337.  2.3");
  const std::optional<MarkText> mark = read_mark_text(text);
  ASSERT_TRUE(mark);
  // Minutes to a tenth: within 0.1/60 degree of the point, without its sign.
  EXPECT_NEAR(mark->lat, 57.5467, 0.1 / 60);
  EXPECT_NEAR(mark->lon, 6.9383, 0.1 / 60);
  EXPECT_EQ(mark->bearing, 337);
  EXPECT_DOUBLE_EQ(mark->distance, 2.3);
}

TEST(RecordTexts, MarkTextsOutOfTheLayoutAreNotMarks) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"latitude too wide for its field", MARK_TEXT(1e6, 6.9, 10, 1)},
      {"beyond the pole", "   91  0.0    6 56.3 337.  2.3"},
      {"beyond 180 degrees", "   57 32.8  180 30.0 337.  2.3"},
      {"cut before the distance", "   57 32.8    6 56.3 337."},
      {"minutes shifted a column", "   57  32.8   6 56.3 337.  2.3"},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_FALSE(read_mark_text(c.text)) << c.name << ": '" << c.text << "'";
}

}  // namespace

// A bearing's text in a whole record reads back, through the reader the
// replay and the offline tools share, as the bearing rounded to its decimal;
// one too wide for its five columns reads as no bearing.
TEST(RecordTexts, BearingTextReadsBackFromItsRecord) {
  const struct {
    double bearing;
    std::optional<double> want;
  } cases[] = {{42.54, 42.5}, {0, 0.0}, {180, 180.0}, {99999, std::nullopt}};
  for (const auto& c : cases) {
    RecordFields fields;
    fields.code = 'D';
    fields.text = BEARING_TEXT(c.bearing);
    const ReplayRecord read = read_replay_record(RECORD_LINE(fields));
    EXPECT_EQ(read.bearing, c.want) << c.bearing << ": \"" << fields.text << "\"";
  }
}
