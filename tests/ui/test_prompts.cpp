// The operator prompts, driven the way the operator reaches them: a click on
// a panel box, lines typed into window 20, then the state, the panel texts,
// the track file and GPS.ERR as the operator and the records see them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/clock_test.h"
#include "platform/textio_test.h"
#include "ui/mouse.h"
#include "ui/prompts.h"

namespace {

using uitest::UiTest;

// y of a click inside each box of the panel.
constexpr int SPACING = 95, COMMENT_BOX = 125, OPERATOR_BOX = 155, BEARING = 215, AGE_LIMIT = 275,
              RECORDING = 305, TIMED_UPDATE = 335;

class Prompts : public UiTest {
 protected:
  void click_box(int y) {
    CLICKX = 5;
    CLICKY = y;
    LEFTCLICK();
  }
};

// One visit to a prompt. The lines in typed must all be consumed by that single click, including
// those the prompt rejects. Either function may be null, and the loop tests for that before
// calling it.
struct EntryCase {
  const char* name;
  int box;
  std::vector<std::string> typed;
  std::vector<std::string> want_reentry;  // re-entry lines, in order
  // The code letter is joined directly to the text from column 40 on, so "H  2.5" is code H
  // followed by the five-character field "  2.5".
  std::vector<std::string> want_records;  // code followed by the record text
  std::function<void()> before;
  std::function<void()> check;
};

// The cases share one fixture and run in order. Only NBEAR and DEADTIME are reset for each one, so
// a case that depends on other state must set it in its before function.
TEST_F(Prompts, EntriesAndWhatTheyLeave) {
  const EntryCase cases[] = {
      {"spacing: text rejected, then 2.5 shown and recorded",
       SPACING,
       {"abc", "2.5"},
       {" INVALID ENTRY, Re-enter distance between hydrophones:"},
       {"H  2.5"},
       nullptr,
       [] {
         EXPECT_EQ(HPSPACE, 2.5);
         EXPECT_EQ(HPTEXT, "  2.5");
       }},
      {"spacing: -1 is stored but the label and records stay",
       SPACING,
       {"-1"},
       {},
       {},
       [] { HPTEXT = "  2.5"; },
       [] {
         // The value -1 means "ignore" for the label and the records only. HPSPACE itself does
         // take it, so code that reads HPSPACE can meet a negative spacing.
         EXPECT_EQ(HPSPACE, -1.0);
         EXPECT_EQ(HPTEXT, "  2.5");
       }},
      {"spacing: an empty line waits, a lone comma keeps the last value",
       SPACING,
       {"", "   ", ","},
       {},
       {"H  3.0"},
       [] { HPSPACE = 3.0; },
       [] { EXPECT_EQ(HPTEXT, "  3.0"); }},
      {"bearing: 400 and -1.5 rejected, 360 recorded and plotted",
       BEARING,
       {"400", "-1.5", "360"},
       {" INVALID ENTRY, Re-enter bearing angle from keyboard:",
        " INVALID ENTRY, Re-enter bearing angle from keyboard:"},
       {"D360.0"},
       nullptr,
       [] {
         // The upper bound is inclusive: 360 is accepted as typed and not turned into 0, which
         // matters because 0 is not plotted.
         EXPECT_EQ(BEAR, 360.0);
         EXPECT_EQ(NBEAR, 1);
       }},
      {"bearing: 0 recorded, not plotted", BEARING, {"0"}, {}, {"D  0.0"}, nullptr, [] {
         // A bearing must be above 0 to be plotted, while recording needs only a value above -1.
         // So 0 and -0.5 leave a record but no line on the plot.
         EXPECT_EQ(BEAR, 0.0);
         EXPECT_EQ(NBEAR, 0);
       }},
      {"bearing: between -1 and 0 recorded, not plotted", BEARING, {"-0.5"}, {}, {"D -0.5"}, nullptr,
       [] { EXPECT_EQ(NBEAR, 0); }},
      {"bearing: -1 neither recorded nor plotted", BEARING, {"-1"}, {}, {}, nullptr, [] {
         // BEAR holds -1 after an ignored entry, so its value alone does not show that a bearing
         // was recorded.
         EXPECT_EQ(BEAR, -1.0);
         EXPECT_EQ(NBEAR, 0);
       }},
      {"bearing: a word is rejected, then 45 plotted",
       BEARING,
       {"north", "45"},
       {" INVALID ENTRY, Re-enter bearing angle from keyboard:"},
       {"D 45.0"},
       nullptr,
       [] { EXPECT_EQ(NBEAR, 1); }},
      {"age limit: -2 rejected, 45 taken",
       AGE_LIMIT,
       {"-2", "45"},
       {" INVALID ENTRY, Re-enter new DEADTIME from keyboard:"},
       {},
       nullptr,
       [] { EXPECT_EQ(DEADTIME, 45.0); }},
      {"age limit: 0 ignored", AGE_LIMIT, {"0"}, {}, {}, nullptr, [] { EXPECT_EQ(DEADTIME, 60.0); }},
      {"age limit: -1 ignored", AGE_LIMIT, {"-1"}, {}, {}, nullptr, [] { EXPECT_EQ(DEADTIME, 60.0); }},
      {"age limit: a lone comma counts as -1", AGE_LIMIT, {","}, {}, {}, nullptr,
       [] { EXPECT_EQ(DEADTIME, 60.0); }},
      {"age limit: a slash counts as -1", AGE_LIMIT, {"/"}, {}, {}, nullptr, [] { EXPECT_EQ(DEADTIME, 60.0); }},
      {"age limit: no upper limit", AGE_LIMIT, {"10000"}, {}, {}, nullptr, [] { EXPECT_EQ(DEADTIME, 10000.0); }},
      {"recording: the instruction's example", RECORDING, {"START, T103, 10:34"}, {}, {"rSTARTT103 10:34"}, nullptr, nullptr},
      {"recording: fields cut and filled to 5", RECORDING, {"STARTING, T1, 1:00"}, {}, {"rSTARTT1   1:00"}, nullptr, nullptr},
      {"recording: END alone", RECORDING, {"END"}, {}, {"rEND"}, nullptr, nullptr},
      {"recording: three commas ignore", RECORDING, {",,,"}, {}, {}, nullptr, nullptr},
      {"recording: an empty first field ignores", RECORDING, {", T1, 1:00"}, {}, {}, nullptr, nullptr},
      {"timed update: cut to 5", TIMED_UPDATE, {"ABCDEFG"}, {}, {"UABCDE"}, nullptr, nullptr},
      {"timed update: apostrophes keep a blank", TIMED_UPDATE, {"'D W'"}, {}, {"UD W"}, nullptr, nullptr},
      {"timed update: a comma ignores", TIMED_UPDATE, {","}, {}, {}, nullptr, nullptr},
      {"operator: a blank ends the text", OPERATOR_BOX, {"J B"}, {}, {"OJ"}, nullptr,
       [] { EXPECT_EQ(OPERATOR, "J    "); }},
      {"operator: apostrophes keep the blank", OPERATOR_BOX, {"'J B'"}, {}, {"OJ B"}, nullptr,
       [] { EXPECT_EQ(OPERATOR, "J B  "); }},
      {"comment: an empty line is an empty comment", COMMENT_BOX, {""}, {}, {"C"}, nullptr,
       [] { EXPECT_EQ(COMMENT, std::string(120, ' ')); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NBEAR = 0;
    // The ignored entries are recognised by this 60 surviving. The case that takes 45 would
    // otherwise leave its value to the cases after it.
    DEADTIME = 60.0;
    // This runs after the resets, so that a case can override them, and before the counts are
    // taken, so that anything it writes is not credited to the click.
    if (c.before) c.before();
    // Records and prompt lines both pile up over the cases. The two counts mark where this case's
    // output begins.
    const std::size_t records_before = records().size();
    const std::size_t lines_before = prompt_lines().size();
    prompt_.typed.assign(c.typed.begin(), c.typed.end());

    CLICKX = 5;
    CLICKY = c.box;
    LEFTCLICK();

    // An empty queue shows that the prompt read again after each rejected line, and after the
    // blank lines in the spacing case. If it asked for more than was typed, the read would fail as
    // if the program were closing.
    EXPECT_TRUE(prompt_.typed.empty()) << "the prompt left typed lines unread";
    EXPECT_FALSE(PROMPTOPEN.load());
    std::vector<std::string> reentry;
    auto lines = prompt_lines();
    // The window also receives its instruction lines, so only lines that start with the re-entry
    // text are kept.
    for (std::size_t i = lines_before; i < lines.size(); ++i)
      if (lines[i].rfind(" INVALID ENTRY", 0) == 0) reentry.push_back(lines[i]);
    EXPECT_EQ(reentry, c.want_reentry);

    std::vector<std::string> got;
    auto all = records();
    for (std::size_t i = records_before; i < all.size(); ++i) got.push_back(code_of(all[i]) + text_of(all[i]));
    EXPECT_EQ(got, c.want_records);
    if (c.check) c.check();
  }
}

TEST_F(Prompts, LongCommentKeepsItsFirst120CharactersWithCommasAndQuotes) {
  std::string line = "PODS AT 2 O'CLOCK, \"SPERM\", 3 ANIMALS, 'CLICKS'";
  while (line.size() < 130) line += ",x";
  // The text starts at 47 characters and grows by two to 131, so this cut makes it exactly 130,
  // ten more than a comment holds. Character 120 is then a comma, not a blank, so dropping
  // trailing blanks cannot affect the comparison.
  line.resize(130);
  type({line});
  CLICKX = 5;
  CLICKY = COMMENT_BOX;
  LEFTCLICK();

  EXPECT_EQ(COMMENT, line.substr(0, 120));
  auto recs = records();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(code_of(recs[0]), 'C');
  EXPECT_EQ(text_of(recs[0]), line.substr(0, 120));
  auto log = device_log();
  ASSERT_EQ(log.size(), 1u);
  // The device log puts one blank in front of the comment, so a full line is 121 characters long.
  EXPECT_EQ(log[0], " " + line.substr(0, 120));
}

TEST_F(Prompts, ShortCommentLineInDeviceLogKeepsTrailingBlanks) {
  type({"GROUP OF 5 AT 2 OCLOCK"});
  CLICKX = 5;
  CLICKY = COMMENT_BOX;
  LEFTCLICK();
  auto log = device_log();
  ASSERT_EQ(log.size(), 1u);
  std::string want = " GROUP OF 5 AT 2 OCLOCK";
  // One leading blank and the comment filled to 120 characters make 121. The track record of the
  // same comment ends at its last nonblank character.
  want.resize(121, ' ');
  EXPECT_EQ(log[0], want);
  EXPECT_EQ(text_of(records().at(0)), "GROUP OF 5 AT 2 OCLOCK");
}

struct WindowCase {
  int box;
  const char* title;
  std::vector<std::string> lines;
};

// Each prompt's window: its title and instruction lines to the character, the
// window open (PROMPTOPEN set) while it waits, and a clean leave when no line
// can come any more because the program is closing: nothing stored or recorded.
TEST_F(Prompts, WindowsTextsAndLeavingWhenTheProgramCloses) {
  const WindowCase cases[] = {
      {SPACING,
       "Input hydrophone spacing distance",
       {" Enter distance between hydrophones in meters (-1 to ignore input):"}},
      {COMMENT_BOX, "Input comment", {" Enter comment up to 120 characters:"}},
      {OPERATOR_BOX,
       "Input operator initials",
       {" Enter initials or other code for acoustician (up to 5 characters):"}},
      {BEARING, "Input whale bearing from keyboard", {" Enter bearing angle from keyboard (-1 to ignore input):"}},
      {AGE_LIMIT,
       "Input new time to display bearing lines",
       {" Do not display bearing lines older than:", "   (enter minutes or -1 to ignore input):"}},
      {RECORDING,
       "Start or End of Recording",
       {" Input \"START\" or \"END\" <comma> Tape# <comma> ElapsedTime hh:mm",
        "   (example:  \"START, T103, 10:34\"   or  \",,,\" to ignore)"}},
      {TIMED_UPDATE,
       "Timed Update",
       {" Input codes for what was just heard (up to 5 characters):",
        "   (example:  \"DW34\" or \",\" to ignore)"}},
  };
  // These values differ from what a prompt would leave after an ignored or empty entry, so a store
  // made on the way out shows up in the checks below.
  HPSPACE = 7.0;
  BEAR = 12.0;
  DEADTIME = 60.0;
  OPERATOR = "AB";
  COMMENT = "OLD";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    clear_written_lines();
    // No typed lines are left, so the first read returns false, which is how the fixture tells a
    // prompt that the program is closing.
    prompt_ = {};
    CLICKX = 5;
    CLICKY = c.box;
    LEFTCLICK();

    EXPECT_EQ(prompt_.titles, std::vector<std::string>{c.title});
    EXPECT_EQ(prompt_lines(), c.lines);
    // A single element means a single read: after a failed read the prompt must leave and not ask
    // again, or it would loop while the program shuts down.
    EXPECT_EQ(prompt_.open_while_reading, std::vector<bool>{true});
    EXPECT_EQ(prompt_.closes, 1);
    EXPECT_FALSE(PROMPTOPEN.load());
  }
  EXPECT_EQ(HPSPACE, 7.0);
  EXPECT_EQ(BEAR, 12.0);
  EXPECT_EQ(DEADTIME, 60.0);
  // OPERATOR has a fixed width of five characters, so the "AB" assigned above compares with its
  // blanks.
  EXPECT_EQ(OPERATOR, "AB   ");
  EXPECT_EQ(COMMENT.trimmed(), "OLD");
  EXPECT_EQ(NBEAR, 0);
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(device_log().empty());
}

// Every button still works in replay mode, but nothing reaches the track
// file; the comment still goes to GPS.ERR.
TEST_F(Prompts, ReplayModeRecordsNothing) {
  REPLAY = true;
  const struct {
    int y;
    std::vector<std::string> typed;
  } presses[] = {
      {65, {}},                           // turn
      {SPACING, {"2.5"}},                 //
      {COMMENT_BOX, {"SEEN IN REPLAY"}},  //
      {OPERATOR_BOX, {"JB"}},             //
      {185, {}},                          // effort
      {BEARING, {"45"}},                  //
      {245, {}},                          // stopwatch
      {245, {}},                          //
      {AGE_LIMIT, {"45"}},                //
      {RECORDING, {"START, T1, 0:00"}},   //
      {TIMED_UPDATE, {"DW34"}},           //
  };
  for (const auto& p : presses) {
    prompt_.typed.assign(p.typed.begin(), p.typed.end());
    CLICKX = 5;
    CLICKY = p.y;
    LEFTCLICK();
    EXPECT_TRUE(prompt_.typed.empty());
  }
  EXPECT_TRUE(records().empty());
  // Seven of the eleven presses open a prompt; turn, effort and the two stopwatch presses do not.
  EXPECT_EQ(prompt_.titles.size(), 7u);
  EXPECT_TRUE(TURNFLAG);
  EXPECT_EQ(HPTEXT, "  2.5");
  EXPECT_EQ(OPERATOR, "JB   ");
  EXPECT_TRUE(EFFORT);
  // The typed bearing is still counted for the plot, although its record is held back.
  EXPECT_EQ(NBEAR, 1);
  EXPECT_EQ(DEADTIME, 45.0);
  auto log = device_log();
  // The clock stands still between the two stopwatch presses, yet each press writes its own line.
  ASSERT_EQ(log.size(), 3u);  // the comment and two stopwatch lines
  // One leading blank and the 14 characters typed make 15; the blanks that fill the comment are
  // left out of the comparison.
  EXPECT_EQ(log[0].substr(0, 15), " SEEN IN REPLAY");
}

// The stopwatch: the first press measures from the start of the month and
// shows nothing; the second, 12.34 s later, shows and records 12.3.
TEST_F(Prompts, Stopwatch) {
  set_clock(9, 12, 3, 0);
  CLICKX = 5;
  CLICKY = 245;
  LEFTCLICK();
  // With no earlier press the previous time is 0, so the interval is the whole 1329123 seconds
  // since the start of the month count, far too long to show or record.
  EXPECT_GE(CLICKINT, 86400.0);
  EXPECT_EQ(CLKTEXT.shown(), "");
  EXPECT_TRUE(records().empty());

  set_clock(9, 12, 15, 34);
  LEFTCLICK();
  // Subtracting two times above a million seconds leaves a small rounding error, so the result is
  // not compared exactly.
  EXPECT_NEAR(CLICKINT, 12.34, 1e-6);
  EXPECT_EQ(CLKTEXT, " 12.3");
  auto recs = records();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(code_of(recs[0]), 'I');
  EXPECT_EQ(text_of(recs[0]), " 12.3");

  // 15 March 09:12:03.00 is 15 x 86400 + 9 x 3600 + 12 x 60 + 3 seconds.
  auto log = device_log();
  ASSERT_EQ(log.size(), 2u);
  // The three numbers are the time of this press, the time of the previous press and their
  // difference.
  EXPECT_EQ(log[0], " 1329123.00 0.00 1329123.00");
  EXPECT_EQ(log[1], " 1329135.34 1329123.00 12.34");
  EXPECT_TRUE(prompt_.titles.empty()) << "the stopwatch opens no window";

  // Across the month's end the interval is negative: nothing shown.
  set_test_clock(LocalTime{2005, 4, 1, 0, 0, 5, 0});
  // The new time is 1 x 86400 + 5 = 86405 seconds, and less the previous 1329135.34 that gives
  // -1242730.34.
  LEFTCLICK();
  EXPECT_LT(CLICKINT, 0.0);
  // The label keeps the last valid interval instead of being cleared.
  EXPECT_EQ(CLKTEXT, " 12.3");
  EXPECT_EQ(records().size(), 1u);
}

}  // namespace
