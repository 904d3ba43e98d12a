// The window layer running in the test process, a scratch working directory with the run's output files and GPS.ERR, a
// fixed clock, and a prompt window that takes its typed lines from the test.
// The window records what the prompts do with it: titles opened, lines
// written, whether PROMPTOPEN was set while it waited for a line.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/devicelog.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window_test.h"
#include "tests/support/scratch_dir.h"

namespace uitest {

inline std::vector<std::string> file_lines(const std::string& name) {
  std::vector<std::string> lines;
  std::ifstream in(name);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the prompt window saw.
struct PromptLog {
  std::vector<std::string> titles;       // one per window opened
  int closes = 0;
  std::vector<bool> open_while_reading;  // PROMPTOPEN at each read
  std::deque<std::string> typed;         // lines the operator will type
  std::function<void()> during_read;     // run at each read (a click meanwhile, ...)
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real window layer draws the plot and maps pixels to positions; the
    // prompt's lines come from the test (installed below, over the layer's).
    start_test_window_layer(800, 600);
    reset_test_window_layer();
    RESET_STATE();
    clear_written_lines();
    dir_.emplace("bronvelt-ui");
    TRACKFILE = "VELT0905.315";
    BAKFILE = "BAK_0905.315";
    LOGFILE = "LOG_0905.315";
    for (const char* name : {"VELT0905.315", "BAK_0905.315", "LOG_0905.315"}) std::ofstream(name).close();
    ASSERT_TRUE(open_device_log());
    set_clock(9, 12, 3, 0);

    // The ship at 0, 0 heading north, as a test run starts.
    SCALE = 10.0 / 60.0;
    MARKRAD = SCALE / 100.0;
    NFIX = 1;
    TURNFLAG = true;
    SPEED = 10.0;
    DEADTIME = 60.0;
    OLDTIME = 30.0;
    PROMPTSIZE = WindowGeometry{4, 60, 36, 4, 60};

    TextBackend backend;
    backend.write_line = [](int, std::string_view) {};
    backend.read_line = [this](int unit, std::string& line) {
      EXPECT_EQ(unit, PROMPT_WINDOW);
      prompt_.open_while_reading.push_back(PROMPTOPEN.load());
      if (prompt_.during_read) prompt_.during_read();
      if (prompt_.typed.empty()) return false;  // the program is closing
      line = prompt_.typed.front();
      prompt_.typed.pop_front();
      return true;
    };
    backend.pause = [](std::string_view) {};
    backend.open_window = [this](int unit, std::string_view, std::string_view title) {
      EXPECT_EQ(unit, PROMPT_WINDOW);
      EXPECT_FALSE(PROMPTOPEN.load()) << "only one prompt at a time";
      prompt_.titles.emplace_back(title);
      return true;
    };
    backend.close_window = [this](int unit) {
      EXPECT_EQ(unit, PROMPT_WINDOW);
      prompt_.closes += 1;
    };
    install_text_backend(backend);
  }

  void TearDown() override {
    remove_text_backend();
    close_device_log();
    set_test_clock(std::nullopt);
    dir_.reset();
  }

  static void set_clock(int hour, int minute, int second, int hundredths) {
    set_test_clock(LocalTime{2005, 3, 15, hour, minute, second, hundredths});
  }

  void type(std::initializer_list<std::string> lines) {
    for (const auto& l : lines) prompt_.typed.push_back(l);
  }

  // Records of the track file; the backup must hold the same lines.
  std::vector<std::string> records() {
    auto track = file_lines("VELT0905.315");
    EXPECT_EQ(track, file_lines("BAK_0905.315")) << "backup differs from the track file";
    EXPECT_TRUE(file_lines("LOG_0905.315").empty()) << "nothing of the panel goes to the log file";
    return track;
  }
  static char code_of(const std::string& record) { return record.size() > 3 ? record[3] : '?'; }
  static char effort_of(const std::string& record) { return record.size() > 4 ? record[4] : '?'; }
  static std::string text_of(const std::string& record) { return record.size() > 39 ? record.substr(39) : ""; }

  std::vector<std::string> device_log() { return file_lines("GPS.ERR"); }
  static std::vector<std::string> prompt_lines() { return written_lines(PROMPT_WINDOW); }

  PromptLog prompt_;

 private:
  std::optional<ScratchDir> dir_;
};

}  // namespace uitest
