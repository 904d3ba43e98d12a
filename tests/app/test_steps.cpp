// The main loop's click step and bearing step: clicks handed over from the
// mouse callbacks, one a pass; and a bearing from the device on a real
// pseudo-terminal drawn and recorded as a "D" record in the track file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/health.h"
#include "app/steps.h"
#include "core/devicelog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/tables.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/serial.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window.h"
#include "platform/window_test.h"
#include "plot/redraw.h"
#include "record/outfiles.h"
#include "tests/support/device_dir.h"
#include "tests/ui/fixture.h"
#include "ui/keys.h"
#include "ui/mouse.h"

namespace {

class ClickStep : public uitest::UiTest {
 protected:
  static void left(int32_t x, int32_t y) {
    int32_t unit = 0, event = MOUSE_LEFT_DOWN, keys = 0;
    MOUSELEFTCK(unit, event, keys, x, y);
  }
  static void right(int32_t x, int32_t y) {
    int32_t unit = 0, event = MOUSE_RIGHT_DOWN, keys = 0;
    MOUSERIGHTCK(unit, event, keys, x, y);
  }
};

// The click step: one click per pass, a left one first; both pending clicks
// are handled at the latest position; the flags are cleared before the
// handler runs.
TEST_F(ClickStep, ClickStepTakesLeftBeforeRightAtTheLatestPosition) {
  left(10, 10);
  right(10, 30);  // replaces the pending position: the left click zooms in
  EXPECT_TRUE(LEFTFLAG.load());
  EXPECT_TRUE(RIGHTFLAG.load());

  CLICK_STEP();
  EXPECT_FALSE(LEFTFLAG.load());
  EXPECT_TRUE(RIGHTFLAG.load());
  EXPECT_DOUBLE_EQ(SCALE, 5.0 / 60.0);
  EXPECT_EQ(NWPT, 0);

  CLICK_STEP();
  EXPECT_FALSE(RIGHTFLAG.load());
  EXPECT_EQ(NWPT, 1);  // a right click on the panel marks, presses nothing
  EXPECT_DOUBLE_EQ(SCALE, 5.0 / 60.0);

  CLICK_STEP();  // nothing pending
  EXPECT_EQ(NWPT, 1);
  EXPECT_DOUBLE_EQ(SCALE, 5.0 / 60.0);
  auto recs = records();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(code_of(recs[0]), 'S');
}

// A double click gives a button-down and a double-click event: handled one
// after the other, the zoom-out button zooms twice.
TEST_F(ClickStep, DoubleClickActsTwice) {
  left(5, 5);
  CLICK_STEP();
  left(5, 5);
  CLICK_STEP();
  EXPECT_DOUBLE_EQ(SCALE, 40.0 / 60.0);
}

// A click made while a prompt is open waits; it is acted on at the pass
// after the prompt has closed.
// Keys wait their turn after the clicks; the zoom steps after a key, all of
// them taken in one pass. A zoom key does not replace a waiting key.
TEST_F(ClickStep, KeysAfterClicksZoomStepsLast) {
  int32_t unit = 0;
  for (int32_t key : {'+', '+', 'T', '+', '-'}) KEYCK(unit, key);
  left(10, 10);

  CLICK_STEP();  // the click: zoom out
  EXPECT_DOUBLE_EQ(SCALE, 20.0 / 60.0);
  EXPECT_TRUE(records().empty());
  CLICK_STEP();  // the key: a turn record
  EXPECT_FALSE(KEYFLAG.load());
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(code_of(records()[0]), 'T');
  EXPECT_DOUBLE_EQ(SCALE, 20.0 / 60.0);
  CLICK_STEP();  // two steps in, net
  EXPECT_DOUBLE_EQ(SCALE, 5.0 / 60.0);
  EXPECT_EQ(ZOOMSTEPS.load(), 0);
  CLICK_STEP();  // nothing left
  EXPECT_DOUBLE_EQ(SCALE, 5.0 / 60.0);
  EXPECT_EQ(records().size(), 1u);
}

TEST_F(ClickStep, ClickDuringPromptWaitsForThePromptToClose) {
  type({"2.5"});
  prompt_.during_read = [] { left(10, 10); };
  left(5, 95);  // the spacing box
  CLICK_STEP();
  EXPECT_EQ(HPSPACE, 2.5);
  EXPECT_FALSE(PROMPTOPEN.load());
  EXPECT_TRUE(LEFTFLAG.load()) << "the click made during the prompt is still pending";
  EXPECT_DOUBLE_EQ(SCALE, 10.0 / 60.0);

  prompt_.during_read = nullptr;
  CLICK_STEP();
  EXPECT_DOUBLE_EQ(SCALE, 20.0 / 60.0);
  EXPECT_FALSE(LEFTFLAG.load());
}

TEST_F(ClickStep, ReadoutInTheStatusLineAndARedMark) {
  REGISTER_MOUSE_CALLBACKS();
  REDRAW();
  // Before any readout the second status line ends after "DIST=".
  const int cursor_texts_before = count_frame_pixels(PURPLE, 340, 20, 700, 36);
  EXPECT_EQ(cursor_texts_before, 0);

  inject_mouse(MOUSE_LEFT_DOWN, 600, 150);
  CLICK_STEP();
  EXPECT_GT(count_frame_pixels(PURPLE, 340, 20, 700, 36), 0) << "readout texts shown";
  EXPECT_NE(frame_pixel_index(600, 150), RED);

  inject_mouse(MOUSE_RIGHT_DOWN, 600, 150);
  CLICK_STEP();
  EXPECT_EQ(NWPT, 1);
  EXPECT_EQ(frame_pixel_index(600, 150), RED) << "the mark's dot";
}

// The bearing step with the device on a pseudo-terminal and real output files.
class BearingStep : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_window_layer(800, 600);  // the new line is drawn into it
    reset_test_window_layer();
    RESET_STATE();
    reset_table_warnings();
    clear_written_lines();
    SCALE = 10.0 / 60.0;
    MARKRAD = SCALE / 100.0;
    OLDTIME = 10;
    DEADTIME = 30;
    devices_.emplace("bearingstep");
    ASSERT_TRUE(devices_->add_device(1));
    ASSERT_TRUE(open_device_log());
    ASSERT_EQ(SPORT_CONNECT(1), 0);
    ASSERT_EQ(SPORT_SET_STATE(1, 9600, 0, 8, 0), 0);
    set_test_clock(LocalTime{2026, 3, 15, 9, 12, 3, 0});
    OPENFILE();
    // Five fixes a minute apart along a meridian.
    NFIX = 5;
    for (int i = 1; i <= NFIX; ++i) {
      LATXX[i] = i / 1000.0;
      LONGXX[i] = -5.0;
      TIMEXX[i] = (i - 1) * 60.0;
    }
    CURLAT = LATXX[NFIX];
    CURLONG = LONGXX[NFIX];
    SPEED = 10;
    TOWDIST = 0.1;
    HEADING = 100;
  }

  void TearDown() override {
    set_test_clock(std::nullopt);
    SPORT_RELEASE(1);
    close_device_log();
    devices_.reset();
  }

  void device_sends(const std::string& bytes) {
    ASSERT_TRUE(devices_->device_sends(1, bytes)) << "the serial layer never saw the bytes";
  }

  std::vector<std::string> lines(const std::string& name) {
    std::vector<std::string> out;
    std::ifstream in(devices_->path() / name);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  std::optional<DeviceDir> devices_;
};

TEST_F(BearingStep, ABearingFromTheDeviceIsDrawnAndRecorded) {
  struct Case {
    const char* message;
    double bear;
    const char* text;  // the record's text, from column 40
  };
  const Case cases[] = {
      {"$45#", 45.0, " 45.0"},
      {"$999.94#", 999.94, "999.9"},
      {"$999.95#", 999.95, "*****"},  // too wide: asterisks, but still drawn
      {"$-99.94#", -99.94, "-99.9"},
      {"$-99.95#", -99.95, "*****"},
  };
  int32_t drawn = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    device_sends(c.message);
    BEARING_STEP(1);
    EXPECT_EQ(BEAR, c.bear);
    ASSERT_EQ(NBEAR, ++drawn);
    // Stored as the heading plus the bearing, one turn taken off above 360,
    // and left so by the repaint that drew it.
    double second = HEADING + c.bear;
    if (second > 360.0) second -= 360.0;
    EXPECT_EQ(XBEAR2[NBEAR], second);
    std::vector<std::string> track_lines = lines(TRACKFILE.str());
    ASSERT_FALSE(track_lines.empty());
    const std::string& last = track_lines.back();
    ASSERT_GE(last.size(), 44u) << last;
    EXPECT_EQ(last[3], 'D') << last;
    EXPECT_EQ(last.substr(39), c.text) << last;
    EXPECT_EQ(lines(BAKFILE.str()), track_lines) << "the backup holds the same records";
  }
}

TEST_F(BearingStep, AWideDeviceBearingKeepsItsLinesAtEveryRepaint) {
  // 1234.5 is stored as the heading minus and plus it, one turn taken off;
  // each repaint draws from those values and leaves them as they are, so
  // the pair points the same way at every repaint.
  device_sends("$1234.5#");
  BEARING_STEP(1);
  ASSERT_EQ(NBEAR, 1);
  EXPECT_EQ(XBEAR1[1], 100.0 - 1234.5 + 360.0);
  EXPECT_EQ(XBEAR2[1], 100.0 + 1234.5 - 360.0);
  EXPECT_EQ(lines(TRACKFILE.str()).back().substr(39), "*****");

  auto red_pixels = [] {
    std::vector<int> at;
    for (int y = 0; y < frame_height(); ++y)
      for (int x = 0; x < frame_width(); ++x)
        if (frame_pixel_index(x, y) == 12) at.push_back(y * frame_width() + x);
    return at;
  };
  const std::vector<int> first = red_pixels();
  ASSERT_GT(first.size(), 100u) << "the pair is drawn in red";
  for (int repaint = 1; repaint <= 4; ++repaint) {
    SCOPED_TRACE(repaint);
    REDRAW();
    EXPECT_EQ(XBEAR1[1], 100.0 - 1234.5 + 360.0);
    EXPECT_EQ(XBEAR2[1], 100.0 + 1234.5 - 360.0);
    EXPECT_TRUE(red_pixels() == first) << "the pair's lines moved";
  }
}

TEST_F(BearingStep, NothingWaitingOrNotANumberRecordsNothing) {
  std::size_t before = lines(TRACKFILE.str()).size();
  BEARING_STEP(1);
  EXPECT_EQ(BEAR, -999.0);
  device_sends("$abc#");
  BEARING_STEP(1);
  EXPECT_EQ(BEAR, -999.0);
  EXPECT_EQ(NBEAR, 0);
  EXPECT_EQ(lines(TRACKFILE.str()).size(), before);
}

TEST_F(BearingStep, ReplayModeLeavesThePortUnread) {
  REPLAY = true;
  BEAR = 12.0;
  device_sends("$45#");
  std::size_t before = lines(TRACKFILE.str()).size();
  BEARING_STEP(1);
  EXPECT_EQ(BEAR, 12.0);
  EXPECT_EQ(NBEAR, 0);
  EXPECT_EQ(lines(TRACKFILE.str()).size(), before);
  bool present = false;
  int32_t count = 0;
  SPORT_PEEK_DATA(1, present, count);
  EXPECT_TRUE(present);
  EXPECT_EQ(count, 4);
}

}  // namespace

namespace {

// The zone in force, as the strip shows it beside the devices: the radius
// and where its centre lies, from bronvelt.conf, before any alarm.
TEST(HealthStrip, ZoneInForce) {
  const struct {
    const char* name;
    double radius_m, astern_m;
    bool replay;
    const char* text;
  } cases[] = {
      {"the default", 500, 0, false, "ZONE 500 M"},
      {"round a source astern", 300, 200, false, "ZONE 300 M, 200 M ASTERN"},
      {"no zone", 0, 200, false, "NO ZONE"},
      {"a replay has no zone", 500, 0, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RESET_STATE();
    SETTINGS = Settings{};
    SETTINGS.zone_radius_m = c.radius_m;
    SETTINGS.zone_centre_astern_m = c.astern_m;
    REPLAY = c.replay;
    EXPECT_EQ(ZONE_ITEM_TEXT(), c.text);
  }
  SETTINGS = Settings{};
  RESET_STATE();
}

}  // namespace
