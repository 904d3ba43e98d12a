// The panel's keys and menu: each key, and each item of the "Panel" menu,
// gives the same prompt and the same record as a click in its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/window.h"
#include "platform/window_keys_test.h"
#include "ui/keys.h"
#include "ui/mouse.h"
#include "ui/panel.h"

namespace {

using uitest::UiTest;

class PanelKeys : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    REGISTER_KEYS();
  }

  // What one press left behind: the new records (from the code on: the
  // running number counts on), the prompts opened, the flags and the span.
  struct Outcome {
    std::vector<std::string> records, titles;
    bool turning, effort;
    double scale;
    bool operator==(const Outcome&) const = default;
  };

  // The same state before every press: the stopwatch's previous press
  // 12.34 seconds before the clock's time (15th, 09:12:03).
  void fresh(const std::vector<std::string>& typed) {
    SCALE = 10.0 / 60.0;
    TURNFLAG = false;
    EFFORT = false;
    TCLICKOLD = 15 * 86400.0 + 9 * 3600 + 12 * 60 + 3 - 12.34;
    prompt_ = {};
    for (const auto& line : typed) prompt_.typed.push_back(line);
    before_ = records().size();
  }
  Outcome outcome() {
    auto recs = records();
    Outcome o{{}, prompt_.titles, TURNFLAG, EFFORT, SCALE};
    for (size_t i = before_; i < recs.size(); ++i) o.records.push_back(recs[i].substr(3));
    return o;
  }

  size_t before_ = 0;
};

struct KeyCase {
  const char* key;  // as the operator types it
  int32_t box_y;    // a row inside its box
  std::vector<std::string> typed;
  const char* label;  // its item in the "Panel" menu
};

const KeyCase KEY_CASES[] = {
    {"t", 75, {}, "Turn"},
    {"h", 105, {"2.5"}, "Hydrophone spacing..."},
    {"c", 135, {"GROUP OF 5, \"SPERM\""}, "Comment..."},
    {"o", 165, {"JB"}, "Operator..."},
    {"e", 195, {}, "Effort on/off"},
    {"b", 225, {"45"}, "Input bearing..."},
    {"k", 255, {}, "Click timer"},
    {"l", 285, {"45"}, "Erase lines after..."},
    {"r", 315, {"START, T1, 1:00"}, "Start/end recording..."},
    {"u", 345, {"DW34"}, "Timed update..."},
};

// Each key through the real window layer gives what a click in its box
// gives, record for record.
TEST_F(PanelKeys, EachKeyDoesWhatAClickInItsBoxDoes) {
  for (const auto& c : KEY_CASES) {
    SCOPED_TRACE(c.key);
    fresh(c.typed);
    CLICKX = 10;
    CLICKY = c.box_y;
    LEFTCLICK();
    const Outcome clicked = outcome();

    fresh(c.typed);
    inject_key(c.key);
    ASSERT_TRUE(KEYFLAG.exchange(false));
    KEYPRESS();
    const Outcome keyed = outcome();

    EXPECT_EQ(keyed.records, clicked.records);
    EXPECT_EQ(keyed.titles, clicked.titles);
    EXPECT_TRUE(keyed == clicked);
    // Every box but the age limit's leaves a record or opens a prompt.
    EXPECT_FALSE(clicked.records.empty() && clicked.titles.empty());
  }
}

// The menu lists the panel in its order with the keys, and each item goes
// the same way as its key.
TEST_F(PanelKeys, PanelMenuItemsGoTheWayOfTheirKeys) {
  std::vector<std::string> want{"Zoom out (span doubled)\t-", "Zoom in (span halved)\t+", ""};
  for (const auto& c : KEY_CASES) want.push_back(std::string(c.label) + "\t" + char(std::toupper(c.key[0])));
  EXPECT_EQ(menu_items("Panel"), want);

  for (const auto& c : KEY_CASES) {
    SCOPED_TRACE(c.label);
    fresh(c.typed);
    inject_key(c.key);
    ASSERT_TRUE(KEYFLAG.exchange(false));
    KEYPRESS();
    const Outcome keyed = outcome();

    fresh(c.typed);
    ASSERT_TRUE(trigger_menu_item("Panel", c.label));
    ASSERT_TRUE(KEYFLAG.exchange(false));
    KEYPRESS();
    const Outcome picked = outcome();
    EXPECT_EQ(picked.records, keyed.records);
    EXPECT_TRUE(picked == keyed);
  }
}

// The zoom keys, the zoom items and the wheel count steps: three in and one
// out leave the span a quarter, as two presses of the zoom-in button do.
TEST_F(PanelKeys, ZoomStepsAddUpFromKeysMenuAndWheel) {
  inject_key("+");
  ASSERT_TRUE(trigger_menu_item("Panel", "Zoom in (span halved)"));
  inject_wheel(120);
  inject_wheel(-120);
  EXPECT_FALSE(KEYFLAG.load());
  EXPECT_EQ(ZOOMSTEPS.exchange(0), 2);

  ZOOM_STEPS(2);
  EXPECT_DOUBLE_EQ(SCALE, 10.0 / 60.0 / 4);
  ZOOM_STEPS(-3);
  EXPECT_DOUBLE_EQ(SCALE, 10.0 / 60.0 * 2);
  EXPECT_TRUE(records().empty());
}

// The Help menu's "Keys" lists the panel's keys and the Whale menu's (the
// whale fix, its withdrawal and the alarm), each letter once.
TEST_F(PanelKeys, HelpListsEveryKeyOnce) {
  const std::vector<std::string> lines = keys_box_lines();
  std::string letters;
  for (const auto& line : lines)
    if (line.size() > 6 && line.compare(0, 2, "  ") == 0 && line.compare(3, 3, "   ") == 0) letters += line[2];
  EXPECT_EQ(letters, "-+THCOEBKLRUFWANYX");
}

}  // namespace
