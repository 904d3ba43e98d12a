// Free-form reading: configuration lines, typed entries, bearing messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/freeform.h"
#include "core/text.h"

namespace {

// Lines handed out one by one, as a file or a window would.
LineSource lines_of(std::vector<std::string> lines) {
  // The lambda holds both by shared pointer, so they outlive this function, and copies of the
  // returned source share one position: a line handed out through one copy is not handed out again
  // by another.
  auto index = std::make_shared<std::size_t>(0);
  auto store = std::make_shared<std::vector<std::string>>(std::move(lines));
  return [index, store](std::string& out) {
    // Once the lines are used up the index no longer moves, so later calls also return false, and
    // out is left as it was.
    if (*index >= store->size()) return false;
    out = (*store)[(*index)++];
    return true;
  };
}

// The results tell two failures apart: a value that cannot be read gives bad_value, while a line
// with nothing but blanks gives end_of_input. An empty value, as in a lone comma or slash, is
// neither: the read is ok and the target keeps what it had.
TEST(FreeForm, Numbers) {
  const struct {
    const char* name;
    const char* line;
    FreeResult result;
    double want;
  } cases[] = {
      {"plain integer", "45", FreeResult::ok, 45},
      {"decimal", "123.4", FreeResult::ok, 123.4},
      {"leading blanks and sign", "   -1.5", FreeResult::ok, -1.5},
      {"exponent", "1.5E2", FreeResult::ok, 150},
      {"lower-case exponent with sign", "25e-1", FreeResult::ok, 2.5},
      {"D exponent", "1D1", FreeResult::ok, 10},
      {"point only after digits", "7.", FreeResult::ok, 7},
      {"point before digits", ".25", FreeResult::ok, 0.25},
      {"ends at a comma", "90,45", FreeResult::ok, 90},
      {"ends at a blank", "12 junk", FreeResult::ok, 12},
      {"ends at a slash", "33/", FreeResult::ok, 33},
      {"letters fail", "abc", FreeResult::bad_value, -7},
      {"a hash and digit fail", "#5", FreeResult::bad_value, -7},
      {"digits then letters fail", "12abc", FreeResult::bad_value, -7},
      {"lone sign fails", "-", FreeResult::bad_value, -7},
      {"lone point fails", ".", FreeResult::bad_value, -7},
      {"exponent without digits fails", "1E", FreeResult::bad_value, -7},
      {"infinity words fail", "inf", FreeResult::bad_value, -7},
      {"overflow fails", "1E999", FreeResult::bad_value, -7},
      {"empty text runs out", "", FreeResult::end_of_input, -7},
      {"blanks run out", "     ", FreeResult::end_of_input, -7},
      {"lone comma leaves value", ",", FreeResult::ok, -7},
      {"slash leaves value", "/", FreeResult::ok, -7},
  };
  for (const auto& c : cases) {
    // No case has -7 as its text, so a -7 afterwards shows that nothing was stored, whether the
    // read failed or the value was empty.
    double v = -7;
    EXPECT_EQ(read_free(c.line, {&v}), c.result) << c.name;
    EXPECT_DOUBLE_EQ(v, c.want) << c.name;
  }
}

// The limits are those of the target's type: 40000 would fit an int32_t but is refused for an
// int16_t, whose largest value is 32767.
TEST(FreeForm, IntegersRefuseFractionsAndOverflow) {
  int32_t i = 5;
  EXPECT_EQ(read_free("2.5", {&i}), FreeResult::bad_value);
  // A refused value leaves its target alone, so the 5 set above is still there.
  EXPECT_EQ(i, 5);
  EXPECT_EQ(read_free("99999999999", {&i}), FreeResult::bad_value);
  // The lowest int32_t has no positive counterpart in the type, so a reader that converted the
  // digits first and applied the sign afterwards would overflow here.
  EXPECT_EQ(read_free("-2147483648", {&i}), FreeResult::ok);
  EXPECT_EQ(i, INT32_MIN);
  int16_t s = 0;
  EXPECT_EQ(read_free("40000", {&s}), FreeResult::bad_value);
  EXPECT_EQ(read_free("+12", {&s}), FreeResult::ok);
  EXPECT_EQ(s, 12);
}

// After an optional point the first letter alone decides, in either case: "Tomato" is true and
// ".f" is false. A digit is no truth value, so "1" is refused.
TEST(FreeForm, TruthValues) {
  const struct {
    const char* line;
    FreeResult result;
    bool want;
  } cases[] = {
      {"T", FreeResult::ok, true},        {"F", FreeResult::ok, false},
      {".TRUE.", FreeResult::ok, true},   {"false", FreeResult::ok, false},
      {"Tomato", FreeResult::ok, true},   {".f", FreeResult::ok, false},
      {"yes", FreeResult::bad_value, true}, {"1", FreeResult::bad_value, true},
  };
  for (const auto& c : cases) {
    // Starting from true, the false cases show that a value was stored, and the two refused cases
    // show that nothing was.
    bool v = true;
    EXPECT_EQ(read_free(c.line, {&v}), c.result) << c.line;
    EXPECT_EQ(v, c.want) << c.line;
  }
}

TEST(FreeForm, TextValues) {
  const struct {
    const char* name;
    const char* line;
    const char* want;  // the 5 characters stored
  } cases[] = {
      {"ends at blank", "J B", "J    "},
      {"apostrophes keep the blank", "'J B'", "J B  "},
      {"quotation marks", "\"DW 3\"", "DW 3 "},
      {"cut to length", "ABCDEFG", "ABCDE"},
      {"ends at comma", "DW34,X", "DW34 "},
      {"ends at slash", "AB/CD", "AB   "},
      {"doubled apostrophe is one", "'O''K'", "O'K  "},
      {"unbalanced quote runs to line end", "'ABC", "ABC  "},
  };
  for (const auto& c : cases) {
    // A fresh target for each case, so no characters are left over from the one before. raw()
    // gives all five characters with the padding, which is why the expected texts end in blanks.
    Text<5> t;
    EXPECT_EQ(read_free(c.line, {free_text(t)}), FreeResult::ok) << c.name;
    EXPECT_EQ(t.raw(), c.want) << c.name;
  }
}

TEST(FreeForm, SeparatorsEmptyValuesAndSlash) {
  Text<5> a, b, c;
  a = "old";
  b = "old";
  c = "old";
  // The recording prompt's example: three values separated by commas and blanks.
  EXPECT_EQ(read_free("START, T103, 10:34", {free_text(a), free_text(b), free_text(c)}), FreeResult::ok);
  EXPECT_EQ(a.raw(), "START");
  EXPECT_EQ(b.raw(), "T103 ");
  EXPECT_EQ(c.raw(), "10:34");

  // Blanked first, so that the next two reads show which targets an empty value leaves untouched.
  a.blank();
  b.blank();
  c.blank();
  EXPECT_EQ(read_free(",,,", {free_text(a), free_text(b), free_text(c)}), FreeResult::ok);
  EXPECT_TRUE(a.is_blank() && b.is_blank() && c.is_blank());

  // A leading comma leaves the first value; the rest are read.
  EXPECT_EQ(read_free(",T1, 1:00", {free_text(a), free_text(b), free_text(c)}), FreeResult::ok);
  EXPECT_TRUE(a.is_blank());
  EXPECT_EQ(b.raw(), "T1   ");
  EXPECT_EQ(c.raw(), "1:00 ");

  // These three values carry over from read to read below, so each expectation also depends on the
  // reads before it.
  double x = 1, y = 2, z = 3;
  EXPECT_EQ(read_free("10,,30", {&x, &y, &z}), FreeResult::ok);
  EXPECT_EQ(x, 10);
  // Nothing stands between the two commas, so y keeps its 2 while the read goes on to store 30 in
  // z.
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 30);
  // The slash ends the whole read with an ok result: 8 and 9 are never taken, and y and z keep 2
  // and 30.
  EXPECT_EQ(read_free("7 / 8 9", {&x, &y, &z}), FreeResult::ok);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 30);
  // A bad value stops the read; values before it are stored.
  EXPECT_EQ(read_free("1 x 3", {&x, &y, &z}), FreeResult::bad_value);
  // The 1 was stored before the letter x stopped the read. The 3 after it is not reached, so z
  // still holds 30.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(z, 30);
}

TEST(FreeForm, ReadsGoOnToNextLinesAndIgnoreTheRest) {
  // A truth value alone on its line takes the speed from the next line (the
  // configuration's test-mode line written on two lines), empty lines skipped.
  bool test_mode = false;
  // The first read needs two values but its first line holds one, so it draws three more lines
  // from the source: two empty ones and the one with 10.5. The words after 10.5 are dropped with
  // their line, and the next read starts at "F".
  double speed = 0;
  LineSource src = lines_of({"T", "", "   ", "10.5 extra words", "F"});
  EXPECT_EQ(read_free(src, {&test_mode, &speed}), FreeResult::ok);
  EXPECT_TRUE(test_mode);
  EXPECT_EQ(speed, 10.5);
  // Set to true so that the F has something to change.
  bool replay = true;
  EXPECT_EQ(read_free(src, {&replay}), FreeResult::ok);
  EXPECT_FALSE(replay);
  // The five lines are used up, and a read that finds no value before the source ends says
  // end_of_input rather than bad_value.
  EXPECT_EQ(read_free(src, {&replay}), FreeResult::end_of_input);
}

TEST(FreeForm, BadInputGetsADefinedResult) {
  std::string huge(10000, '9');
  double v = 1;
  EXPECT_EQ(read_free(huge, {&v}), FreeResult::bad_value);  // too large for a real
  // The opening apostrophe is never closed, so the text runs to the end of the line and is then
  // cut to the 40 characters of the target.
  std::string long_text = "'" + std::string(10000, 'x');
  Text<40> t;
  EXPECT_EQ(read_free(long_text, {free_text(t)}), FreeResult::ok);
  EXPECT_EQ(t.raw(), std::string(40, 'x'));
  // The length 3 keeps the NUL inside the string, which would otherwise end at it. The literal is
  // split because "\05" would be read as one octal escape. The NUL does not end the number as a
  // blank would, so the 4 before it is not accepted.
  std::string with_nul("4\0" "5", 3);
  EXPECT_EQ(read_free(with_nul, {&v}), FreeResult::bad_value);
  EXPECT_EQ(read_free("\xc3\xa9", {&v}), FreeResult::bad_value);
  // Lengths count bytes, not letters: two bytes, one byte and two bytes fill the five places
  // exactly, so nothing is cut or padded.
  Text<5> u;
  EXPECT_EQ(read_free("\xc3\xa9t\xc3\xa9", {free_text(u)}), FreeResult::ok);
  EXPECT_EQ(u.raw(), "\xc3\xa9t\xc3\xa9");
}

// Unlike read_free, this reader gives commas, quotes and blanks no meaning. The line is longer
// than 120 characters, so its first 120 are kept.
TEST(FreeForm, WholeLineKeepsCommasAndQuotes) {
  Text<120> comment;
  std::string line = "GROUP OF 5, \"two\" calves, 'close' " + std::string(130, '.');
  read_whole_line(line, free_text(comment));
  EXPECT_EQ(comment.raw(), line.substr(0, 120));
  // The target still holds the long line here, so the 115 blanks expected after "short" show that
  // the old characters are overwritten.
  read_whole_line("short", free_text(comment));
  EXPECT_EQ(comment.raw(), "short" + std::string(115, ' '));
}

}  // namespace
