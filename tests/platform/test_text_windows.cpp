// Text lines and typed entries: the frame's message area (window 0), the
// operator prompt (window 20) and the replay's "USER" window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window.h"
#include "platform/window_test.h"

namespace {

using namespace std::chrono_literals;

// Checks how text lines and typed entries pass between a program's thread and the windows. Each
// test starts from the same reset 800 by 600 layer, acts through the calls a program makes, plays
// the operator with inject_typed_line, and then compares what the window shows or what was
// recorded as written. A call that has to wait for Enter runs on a thread of its own and reports
// back through a promise, which leaves the test's thread free to type the answer.
class TextWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_window_layer(800, 600);
    reset_test_window_layer();
  }
};

// Lines written to window 0 also go to standard output; keep the test's
// output readable while thousands are written.
class QuietStdout {
 public:
  QuietStdout() {
    // Text already buffered belongs to the real output, so it has to leave before descriptor 1
    // changes its target.
    std::fflush(stdout);
    saved_ = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    // Descriptor 1 now holds /dev/null open by itself; the extra descriptor is not needed.
    close(null);
  }
  ~QuietStdout() {
    // Lines still in the buffer must go to /dev/null; flushed after the dup2 they would appear in
    // the test's output.
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

TEST_F(TextWindows, FrameTitleStopsAtItsNulAndAboutTextIsKept) {
  WindowConfig config;
  const char title[] = "Quolmira\0                    ";
  // Copying by sizeof takes the blanks behind the embedded NUL along, which a string copy would
  // leave out; those blanks must not turn up in the title.
  std::copy(title, title + sizeof title, config.title);
  EXPECT_TRUE(SETWINDOWCONFIG(config));
  QWINSetAboutString("BRONVELT version 2.0, written for the survey's acousticians");
  EXPECT_EQ(window_title(MAIN_WINDOW), "Quolmira");
  EXPECT_EQ(about_text(), "BRONVELT version 2.0, written for the survey's acousticians");
}

TEST_F(TextWindows, PromptShowsItsTitleAndLinesAndClosingFreesTheNumber) {
  ASSERT_TRUE(open_window(PROMPT_WINDOW, "", "Input operator initials"));
  EXPECT_TRUE(window_is_open(PROMPT_WINDOW));
  write_line(PROMPT_WINDOW, " Enter initials or other code for acoustician (up to 5 characters):");
  EXPECT_EQ(window_title(PROMPT_WINDOW), "Input operator initials");
  EXPECT_EQ(window_shown_lines(PROMPT_WINDOW),
            std::vector<std::string>{" Enter initials or other code for acoustician (up to 5 characters):"});
  EXPECT_TRUE(window_shown_lines(MAIN_WINDOW).empty()) << "prompt lines stay in the prompt";

  // The typed line is echoed in the prompt.
  std::string line;
  // The entry is typed before the read begins, on the same thread, so the prompt has to keep it
  // until read_line collects it.
  ASSERT_TRUE(inject_typed_line(PROMPT_WINDOW, "JB"));
  ASSERT_TRUE(read_line(PROMPT_WINDOW, line));
  EXPECT_EQ(line, "JB");
  EXPECT_EQ(window_shown_lines(PROMPT_WINDOW).back(), "JB");

  close_window(PROMPT_WINDOW);
  EXPECT_FALSE(window_is_open(PROMPT_WINDOW));
  // A number with no window answers with an empty title.
  EXPECT_EQ(window_title(PROMPT_WINDOW), "");

  // The number opens again as a new window with nothing of the old one.
  ASSERT_TRUE(open_window(PROMPT_WINDOW, "", "Input comment"));
  EXPECT_EQ(window_title(PROMPT_WINDOW), "Input comment");
  EXPECT_TRUE(window_shown_lines(PROMPT_WINDOW).empty());
  EXPECT_TRUE(window_lines(PROMPT_WINDOW).empty());
  close_window(PROMPT_WINDOW);
}

TEST_F(TextWindows, ReplayWindowIsFoundByItsName) {
  std::promise<std::string> got;
  std::thread replay([&] {
    open_window(7, "USER", "Replay questions");
    write_line(7, " INPUT NAME OF VELT FILE TO BE PLAYED BACK: ");
    std::string name;
    got.set_value(read_line(7, name) ? name : "(no line)");
    close_window(7);
  });
  // The window is opened on the other thread at a moment the test cannot know, so it waits for the
  // name and learns the number from it.
  const int unit = wait_window_named("USER");
  ASSERT_EQ(unit, 7);
  EXPECT_EQ(window_title(unit), "Replay questions");
  ASSERT_TRUE(inject_typed_line(unit, "VELT0905.315"));
  EXPECT_EQ(got.get_future().get(), "VELT0905.315");
  // After the join the window has been closed, so the comparison below also shows that the record
  // of written lines outlives its window. It holds the question only, not the typed name.
  replay.join();
  EXPECT_EQ(written_lines(7), std::vector<std::string>{" INPUT NAME OF VELT FILE TO BE PLAYED BACK: "});
}

TEST_F(TextWindows, PauseShowsItsNoticeAndWaitsForEnter) {
  // Enter with nothing waiting is not kept for a later pause.
  EXPECT_FALSE(inject_typed_line(MAIN_WINDOW, "", 100));
  std::promise<void> done;
  std::thread program([&] {
    PAUSE(" WARNING:  TIME IS OUT OF CHRONOLOGICAL ORDER");
    done.set_value();
  });
  auto finished = done.get_future();
  // Running out of time is the wanted result here: a pause that returned by itself would make the
  // future ready within the 100 ms.
  EXPECT_EQ(finished.wait_for(100ms), std::future_status::timeout) << "the pause waits";
  bool focus = false;
  // Looks up to 200 times, 10 ms apart, so about two seconds at most. The sleep sits in the loop's
  // step and runs after each look.
  for (int i = 0; i < 200 && !focus; ++i, std::this_thread::sleep_for(10ms)) focus = window_has_focus(MAIN_WINDOW);
  EXPECT_TRUE(focus) << "the message area's input line waits for Enter";
  ASSERT_TRUE(inject_typed_line(MAIN_WINDOW, ""));
  EXPECT_EQ(finished.wait_for(5s), std::future_status::ready);
  program.join();
  // Comparing with exactly one line also shows that the bare Enter added none of its own.
  EXPECT_EQ(window_shown_lines(MAIN_WINDOW),
            std::vector<std::string>{" WARNING:  TIME IS OUT OF CHRONOLOGICAL ORDER"});
  EXPECT_EQ(written_lines(MAIN_WINDOW), std::vector<std::string>{" WARNING:  TIME IS OUT OF CHRONOLOGICAL ORDER"});
}

TEST_F(TextWindows, PromptStaysOnTheScreenWhereverItIsPlaced) {
  const ScreenRect screen = available_screen_rect();
  struct Case {
    const char* name;
    WindowGeometry geometry;
  };
  // The last number is the width in characters and the one before it the rows; the second and
  // third give the place.
  const Case cases[] = {
      {"the operator prompts' place", {4, 60, 36, 4, 60}},
      {"top left", {4, 0, 0, 4, 60}},
      {"far off the screen", {4, 300, 200, 4, 60}},
      {"wider than the screen", {4, 10, 10, 4, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(open_window(PROMPT_WINDOW, "", "Input whale bearing from keyboard"));
    EXPECT_NE(SETWSIZEQQ(PROMPT_WINDOW, c.geometry), 0);
    write_line(PROMPT_WINDOW, " Enter bearing angle from keyboard (-1 to ignore input):");
    const ScreenRect r = window_screen_rect(PROMPT_WINDOW);
    EXPECT_GE(r.x, screen.x);
    EXPECT_GE(r.y, screen.y);
    EXPECT_LE(r.x + r.width, screen.x + screen.width);
    EXPECT_LE(r.y + r.height, screen.y + screen.height);
    // Room for the instruction line in the frame's 8-pixel characters.
    EXPECT_GE(r.width, std::min(60 * 8, screen.width - 16));
    close_window(PROMPT_WINDOW);
  }
}

// A prompt window of 4 rows shows four whole lines above its input line, at
// whatever font the frame's character cell gives its text: after a rejected
// entry (its echo and the re-entry line) the latest four are all readable.
TEST_F(TextWindows, PromptShowsFourWholeRowsAtAnyFont) {
  struct Cell {
    int width, height;
  };
  for (const Cell cell : {Cell{8, 15}, Cell{6, 10}, Cell{10, 20}, Cell{12, 26}}) {
    SCOPED_TRACE(std::to_string(cell.width) + " x " + std::to_string(cell.height));
    WindowConfig config;
    // The cell's width goes in the upper 16 bits and its height in the lower: 8 x 15 gives 524288
    // + 15 = 524303. It is set before the prompt opens, so that the new window is laid out for
    // this font.
    config.font_size = (cell.width << 16) | cell.height;
    ASSERT_TRUE(SETWINDOWCONFIG(config));
    ASSERT_TRUE(open_window(PROMPT_WINDOW, "", "Input whale bearing from keyboard"));
    EXPECT_NE(SETWSIZEQQ(PROMPT_WINDOW, WindowGeometry{4, 60, 36, 4, 60}), 0);
    const char* lines[] = {" Enter bearing angle from keyboard (-1 to ignore input):", "400",
                           " INVALID ENTRY, Re-enter bearing angle from keyboard:", "-1.5",
                           " INVALID ENTRY, Re-enter bearing angle from keyboard:"};
    // Four lines fill the four rows exactly; the fifth, written below, pushes the text on, and at
    // least four must still be whole.
    for (int i = 0; i < 4; ++i) write_line(PROMPT_WINDOW, lines[i]);
    EXPECT_EQ(window_whole_lines_shown(PROMPT_WINDOW), 4);
    write_line(PROMPT_WINDOW, lines[4]);
    EXPECT_GE(window_whole_lines_shown(PROMPT_WINDOW), 4);
    close_window(PROMPT_WINDOW);
  }
}

// Order is promised within each thread, not between threads: "0 0", "2 0", "0 1" is a good result.
// All 2000 lines must still be shown, so a larger total could run into the trimming that the burst
// test below expects.
TEST_F(TextWindows, LinesFromManyThreadsAllArriveInOrder) {
  QuietStdout quiet;
  constexpr int THREADS = 4, LINES = 500;
  std::vector<std::thread> writers;
  for (int t = 0; t < THREADS; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < LINES; ++i) write_line(MAIN_WINDOW, std::to_string(t) + " " + std::to_string(i));
    });
  for (auto& w : writers) w.join();
  const auto shown = window_shown_lines(MAIN_WINDOW);
  ASSERT_EQ(shown.size(), static_cast<size_t>(THREADS * LINES));
  std::vector<int> next(THREADS, 0);
  for (const std::string& line : shown) {
    // One character is enough for the thread's number only while there are at most ten threads.
    const int t = std::stoi(line.substr(0, 1));
    // next[t] is the count of lines met from thread t, so a lost, doubled or swapped line fails at
    // the place where it happens.
    EXPECT_EQ(line, std::to_string(t) + " " + std::to_string(next[t]));
    ++next[t];
  }
}

TEST_F(TextWindows, ABurstOfLinesKeepsTheLatestInTheMessageArea) {
  QuietStdout quiet;
  for (int i = 1; i <= 40000; ++i) write_line(MAIN_WINDOW, "   32.500  -117.250 leg " + std::to_string(i));
  const auto shown = window_shown_lines(MAIN_WINDOW);
  ASSERT_FALSE(shown.empty());
  // The area may trim its text in its own steps, so the test sets bounds instead of an exact
  // count; the last two lines show that it is the old end that goes.
  EXPECT_LE(shown.size(), 3000u);
  EXPECT_GE(shown.size(), 1000u);
  EXPECT_EQ(shown.back(), "   32.500  -117.250 leg 40000");
  EXPECT_EQ(shown[shown.size() - 2], "   32.500  -117.250 leg 39999");
}

}  // namespace
