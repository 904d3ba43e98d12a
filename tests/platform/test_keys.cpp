// Keys, menus and the mouse wheel of the frame: what reaches the key
// callback, and what stays typed text in an input line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "platform/textio.h"
#include "platform/window.h"
#include "platform/window_keys_test.h"
#include "platform/window_test.h"

namespace {

std::mutex keys_mutex;
std::vector<int32_t> keys_seen;
bool all_on_gui = true;

void note_key(int32_t& unit, int32_t& key) {
  std::lock_guard<std::mutex> lock(keys_mutex);
  all_on_gui = all_on_gui && on_gui_thread() && unit == MAIN_WINDOW;
  keys_seen.push_back(key);
}

std::vector<int32_t> keys() {
  std::lock_guard<std::mutex> lock(keys_mutex);
  return keys_seen;
}

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_window_layer(800, 600);
    reset_test_window_layer();
    {
      std::lock_guard<std::mutex> lock(keys_mutex);
      keys_seen.clear();
      all_on_gui = true;
    }
    ASSERT_EQ(register_key_callback(MAIN_WINDOW, note_key), 1);
    ASSERT_EQ(add_menu("&Panel", {{"Zoom in", '+'}, {"Zoom out", '-'}, {}, {"&Turn", 'T'}, {"&Effort", 'E'}}), 1);
  }
};

TEST_F(Keys, KeysOfTheMenusReachTheCallbackOthersDoNot) {
  for (const char* typed : {"t", "T", "+", "-", "x", "1", "e"}) inject_key(typed);
  EXPECT_EQ(keys(), (std::vector<int32_t>{'T', 'T', '+', '-', 'E'}));
  EXPECT_TRUE(all_on_gui);
}

TEST_F(Keys, MenuItemsShowTheirKeysAndDeliverThem) {
  EXPECT_EQ(menu_titles(), (std::vector<std::string>{"Panel", "Help"}));
  EXPECT_EQ(menu_items("Panel"),
            (std::vector<std::string>{"Zoom in\t+", "Zoom out\t-", "", "Turn\tT", "Effort\tE"}));
  EXPECT_TRUE(trigger_menu_item("Panel", "Effort"));
  EXPECT_TRUE(trigger_menu_item("Panel", "Zoom out"));
  EXPECT_FALSE(trigger_menu_item("Panel", "Nothing"));
  EXPECT_EQ(keys(), (std::vector<int32_t>{'E', '-'}));

  // Another menu comes before Help; a key already taken is refused.
  EXPECT_EQ(add_menu("Other", {{"Clash", 'T'}, {"Fine", 'Q'}}), 0);
  EXPECT_EQ(menu_titles(), (std::vector<std::string>{"Panel", "Other", "Help"}));
  EXPECT_EQ(menu_items("Other"), (std::vector<std::string>{"Clash", "Fine\tQ"}));
}

TEST_F(Keys, HelpListsEveryKeyAndReservedOnesUntilTaken) {
  reserve_key('F', "Fix whale at cursor", "reserved");
  const std::vector<std::string> before = keys_box_lines();
  auto has = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  for (const char* line : {"  +   Zoom in", "  -   Zoom out", "  T   Turn", "  E   Effort",
                           "  F   Fix whale at cursor (reserved)"})
    EXPECT_TRUE(has(before, line)) << line;

  ASSERT_EQ(add_menu("Whale", {{"Fix whale at cursor", 'F'}}), 1);
  const std::vector<std::string> after = keys_box_lines();
  EXPECT_TRUE(has(after, "  F   Fix whale at cursor"));
  EXPECT_FALSE(has(after, "  F   Fix whale at cursor (reserved)"));
}

// A key pressed on the frame while a prompt waits is typed into the prompt
// and acts on nothing.
TEST_F(Keys, KeysOnTheFrameGoToAnOpenPrompt) {
  ASSERT_TRUE(open_window(PROMPT_WINDOW, "", "Input comment"));
  auto read = std::async(std::launch::async, [] {
    std::string line;
    return read_line(PROMPT_WINDOW, line) ? line : std::string("(no line)");
  });
  for (const char* typed : {"T", "e", "+", "x"}) inject_key(typed);
  EXPECT_EQ(waiting_input_text(), "Te+x");
  EXPECT_TRUE(keys().empty());
  ASSERT_TRUE(inject_typed_line(PROMPT_WINDOW, waiting_input_text()));
  EXPECT_EQ(read.get(), "Te+x");
  close_window(PROMPT_WINDOW);
  inject_key("T");  // the prompt gone, the key acts again
  EXPECT_EQ(keys(), std::vector<int32_t>{'T'});
}

// Text typed into the message area's input line while a read waits on it
// stays text.
TEST_F(Keys, TextTypedIntoTheMessageLineStaysText) {
  auto read = std::async(std::launch::async, [] {
    std::string line;
    return read_line(MAIN_WINDOW, line) ? line : std::string("(no line)");
  });
  ASSERT_TRUE(inject_typed_line(MAIN_WINDOW, "first"));  // waits for the read
  EXPECT_EQ(read.get(), "first");
  auto second = std::async(std::launch::async, [] {
    std::string line;
    return read_line(MAIN_WINDOW, line) ? line : std::string("(no line)");
  });
  bool waiting = false;
  for (int i = 0; i < 500 && !waiting; ++i) {
    waiting = focus_waiting_input();
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(waiting);
  inject_key("t");
  EXPECT_EQ(waiting_input_text(), "t");
  inject_key("e");
  EXPECT_EQ(waiting_input_text(), "te");
  EXPECT_TRUE(keys().empty());
  ASSERT_TRUE(inject_typed_line(MAIN_WINDOW, "te"));
  EXPECT_EQ(second.get(), "te");
}

// One notch of a wheel is one zoom key; a touchpad's small steps add up to a
// notch; half a notch one way and half the other is nothing.
TEST_F(Keys, WheelNotchesBecomeZoomKeys) {
  const struct {
    const char* name;
    std::vector<int> deltas;
    std::vector<int32_t> want;
  } cases[] = {
      {"one notch away zooms in", {120}, {'+'}},
      {"one notch towards zooms out", {-120}, {'-'}},
      {"two notches at once", {240}, {'+', '+'}},
      {"a touchpad's steps add up", {15, 15, 15, 15, 15, 15, 15, 14}, {}},
      {"... to a notch", {15, 15, 15, 15, 15, 15, 15, 15}, {'+'}},
      {"back and forth is nothing", {60, -60, 60, -60}, {}},
      {"a turn back starts afresh", {100, -120}, {'-'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    inject_wheel(1);   // a small turn one way, then the other: the count
    inject_wheel(-1);  // starts afresh at the first turn away
    {
      std::lock_guard<std::mutex> lock(keys_mutex);
      keys_seen.clear();
    }
    for (int d : c.deltas) inject_wheel(d);
    EXPECT_EQ(keys(), c.want);
  }
  EXPECT_TRUE(all_on_gui);
}

}  // namespace
