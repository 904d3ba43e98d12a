// The main program in-process: start-up from a configuration file in a scratch
// directory, then passes of the main loop under the test clock, with the GPS
// receiver and the bearing device on real pseudo-terminals.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainprog.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/clock_test.h"
#include "platform/serial.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window_test.h"
#include "serial/comport.h"
#include "tests/support/device_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A GGA sentence with its checksum, for a position in decimal degrees.
std::string gga(double lat, double lon) {
  char body[128];
  double alat = std::fabs(lat), alon = std::fabs(lon);
  int ld = static_cast<int>(alat), od = static_cast<int>(alon);
  std::snprintf(body, sizeof body, "GPGGA,120000,%02d%07.4f,%c,%03d%07.4f,%c,1,08,0.9,10.0,M,0.0,M,,", ld,
                (alat - ld) * 60, lat < 0 ? 'S' : 'N', od, (alon - od) * 60, lon < 0 ? 'W' : 'E');
  unsigned sum = 0;
  for (const char* p = body; *p; ++p) sum ^= static_cast<unsigned char>(*p);
  char sentence[160];
  std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, sum);
  return sentence;
}

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_window_layer(800, 600);
    reset_test_window_layer();
    RESET_STATE();
    clear_written_lines();
    devices_.emplace("bronvelt-mainloop");
    ASSERT_TRUE(devices_->add_device(1));  // bearing device
    ASSERT_TRUE(devices_->add_device(2));  // GPS receiver
  }
  void TearDown() override {
    OPEN_COMPORT(false, 1, 9600);
    OPEN_COMPORT(false, 2, 4800);
    set_test_clock(std::nullopt);
    devices_.reset();
  }

  void config(int fixint, int logint, bool testmode, double speed = 10.0) {
    std::ofstream("BRONVELT2.INP") << "1\n2\n" << fixint << "\n" << logint << "\n10\n30\n300\nGGA\n"
                                   << "'(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)'\n0\n"
                                   << (testmode ? "T" : "F") << ", " << speed << "\nF\n";
  }
  // The receiver sends a position; returns once the serial layer has it.
  void gps(double lat, double lon) { ASSERT_TRUE(devices_->device_sends(2, gga(lat, lon))); }
  void bearing(const std::string& message) { ASSERT_TRUE(devices_->device_sends(1, message)); }
  void at(int hour, int minute, int second) { set_test_clock(LocalTime{2026, 3, 15, hour, minute, second, 0}); }
  // Runs two passes in each second from (h, m, s) for `seconds` seconds.
  void run_seconds(int hour, int minute, int second, int seconds, const std::function<void(int)>& each = {}) {
    int t = hour * 3600 + minute * 60 + second;
    for (int i = 0; i < seconds; ++i, ++t) {
      at(t / 3600, t / 60 % 60, t % 60);
      if (each) each(t);
      MAIN_LOOP_PASS();
      MAIN_LOOP_PASS();
    }
  }

  std::optional<DeviceDir> devices_;
};

TEST_F(MainLoopTest, TestModeStoresFixesAtTheFixSecondsAndWritesCourseRecords) {
  config(10, 5, true, 12.0);
  at(9, 4, 51);
  MAIN_STARTUP();
  EXPECT_EQ(NFIX, 1);
  EXPECT_EQ(window_title(MAIN_WINDOW), "Quolmira");
  EXPECT_EQ(about_text().rfind("BRONVELT version 2.0\n", 0), 0u) << about_text();
  EXPECT_EQ(SCALE, 10.0 / 60.0);
  EXPECT_TRUE(TURNFLAG);
  EXPECT_EQ(SIMSPEED, 12.0 / 3600.0);
  ASSERT_TRUE(fs::exists("VELT0904.315"));
  EXPECT_EQ(lines_of("GPS.ERR").at(0), " 2 GGA   (7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)     ");
  EXPECT_TRUE(lines_of("VELT0904.315").empty()) << "test mode writes no first-position record";

  run_seconds(9, 4, 51, 80);  // to 09:06:10
  // Fixes at 09:05:00, :10, ..., 09:06:10: eight.
  EXPECT_EQ(NFIX, 1 + 8);
  // The simulated ship runs north at 12 knots: each of the 16 polls moves it
  // 1/60 of a nautical mile.
  EXPECT_NEAR(CURLAT, 16 * (12.0 / 3600.0 * 5) / 60.0, 1e-9);
  EXPECT_EQ(CURLONG, 0.0);

  // One log record per stored fix, each a course record.
  auto log = lines_of("LOG_0904.315");
  ASSERT_EQ(log.size(), 8u);
  for (const auto& line : log) EXPECT_EQ(line.substr(3, 1), "*") << line;
  // Track file: a course record at the first pass (its minute is always new
  // and the ship starts as turning), then at 09:05 (a multiple of 5), but not
  // at 09:06 once the turn is over.
  auto track = lines_of("VELT0904.315");
  ASSERT_EQ(track.size(), 2u);
  EXPECT_EQ(track[0].substr(3, 9), "* 090451 ");
  EXPECT_EQ(track[1].substr(3, 9), "* 090500 ");
  EXPECT_EQ(track[1].substr(39), "                360. 12.0");
  EXPECT_EQ(lines_of("BAK_0904.315"), track);
}

TEST_F(MainLoopTest, FixIntervalsThatDoNotDivideAMinute) {
  const struct {
    int fixint;
    int fixes_per_minute;
  } cases[] = {{7, 9}, {10, 6}, {59, 2}, {60, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixint);
    RESET_STATE();
    for (const char* f : {"VELT1000.315", "BAK_1000.315", "LOG_1000.315"}) fs::remove(f);
    config(c.fixint, 5, true);
    at(10, 0, 0);
    MAIN_STARTUP();
    int16_t before = NFIX;
    run_seconds(10, 0, 1, 60);  // 10:00:01 to 10:01:00: one full minute, second 0 last
    EXPECT_EQ(NFIX - before, c.fixes_per_minute);
    OPEN_COMPORT(false, 1, 9600);
  }
}

TEST_F(MainLoopTest, GpsModeCourseSpeedAndTurns) {
  config(10, 5, false);
  // Start-up opens the port (dropping what came before) and waits for a
  // first fix, asking the receiver again when the second is a multiple of 5.
  at(9, 4, 59);
  std::atomic<bool> started{false};
  std::thread startup([&] {
    MAIN_STARTUP();
    started = true;
  });
  for (int i = 0; !started && i < 400; ++i) {
    ASSERT_TRUE(devices_->device_writes(2, gga(32.0, -117.0)));
    usleep(20000);
    // The clock moves on to the next multiple of 5 seconds, then on by 5
    // seconds every second, however long start-up takes to open the port.
    if (i >= 10 && (i - 10) % 50 == 0) at(9, 5, (i - 10) / 50 * 5 % 60);
  }
  startup.join();
  ASSERT_TRUE(started);
  EXPECT_EQ(CURLAT, 32.0);
  EXPECT_EQ(CURLONG, -117.0);
  // Named at the minute start-up reached (09:04, or 09:05 on a slow start).
  const std::string track_file = fs::exists("VELT0904.315") ? "VELT0904.315" : "VELT0905.315";
  const std::string log_file = "LOG_" + track_file.substr(4);
  auto track = lines_of(track_file);
  ASSERT_EQ(track.size(), 1u);
  // The fix comes at the first read after the port opened (09:04:59) when a
  // sentence is already there, otherwise at the next poll (09:05:00, or a
  // later multiple of 5 seconds on a slow start).
  const std::string first = track[0], logged = lines_of(log_file).at(0);
  const std::string rest = " 031526   32.0000 -117.0000 BRONVELT2:  THIS IS THE FIRST POSITION";
  EXPECT_EQ(first.substr(0, 5), "  1B ");
  const bool on_a_poll = first.substr(5, 4) == "0905" && (first[10] == '0' || first[10] == '5');
  EXPECT_TRUE(first.substr(5, 6) == "090459" || on_a_poll) << first;
  EXPECT_EQ(first.substr(11), rest) << first;
  EXPECT_EQ(logged, "  2B " + first.substr(5)) << logged;

  // The ship steams at 10 knots, a new sentence every 5 s, its heading given
  // for each second.
  const double knots = 10.0;
  double lat = 32.0, lon = -117.0;
  auto steam = [&](const std::function<double(int)>& heading_at) {
    return [&, heading_at](int t) {
      if (t % 5 != 0) return;
      double h = heading_at(t) * M_PI / 180, d = knots * 5 / 3600.0;  // nautical miles in 5 s
      lat += d * std::cos(h) / 60.0;
      lon += d * std::sin(h) / 60.0 / std::cos(lat * M_PI / 180);
      gps(lat, lon);
    };
  };
  auto course_records_in_minute = [&](const std::string& hhmm) {
    int n = 0;
    for (const auto& line : lines_of(track_file))
      if (line[3] == '*' && line.substr(5, 4) == hhmm) ++n;
    return n;
  };

  // A steady course of 60 degrees: course and speed over the last three fixes.
  run_seconds(9, 5, 1, 60, steam([](int) { return 60.0; }));
  EXPECT_NEAR(HEADING, 60.0, 0.2);
  EXPECT_NEAR(SPEED, knots, 0.2);
  EXPECT_FALSE(TURNFLAG);
  EXPECT_EQ(course_records_in_minute("0905"), 1);  // 5 is a multiple of LOGINT
  EXPECT_EQ(course_records_in_minute("0906"), 0);

  // A slow turn of 1 degree a second keeps the turn flag up: a course record
  // in the track file at every new minute, although 7 and 8 are no multiples of 5.
  run_seconds(9, 6, 1, 120, steam([](int t) { return 60.0 + (t - (9 * 3600 + 6 * 60)); }));
  EXPECT_TRUE(TURNFLAG);
  EXPECT_EQ(course_records_in_minute("0907"), 1);
  EXPECT_EQ(course_records_in_minute("0908"), 1);

  // Due north: once the reference fixes share the longitude, no course or
  // speed is computed, and both keep their last values.
  run_seconds(9, 8, 1, 60, steam([](int) { return 0.0; }));
  double heading_before = HEADING, speed_before = SPEED;
  run_seconds(9, 9, 1, 40, steam([](int) { return 0.0; }));
  EXPECT_EQ(HEADING, heading_before);
  EXPECT_EQ(SPEED, speed_before);
}

// A ship steaming east-north-east across the 180 degree meridian keeps its course: the
// longitude running from 179.995 E to 179.99 W is a mile
// east, not most of the way round the world to the west.
TEST_F(MainLoopTest, CourseAcrossTheMeridian) {
  config(10, 5, false);
  at(9, 4, 59);
  double lat = -20.0, lon = 179.995;
  std::atomic<bool> started{false};
  std::thread startup([&] {
    MAIN_STARTUP();
    started = true;
  });
  for (int i = 0; !started && i < 400; ++i) {
    ASSERT_TRUE(devices_->device_writes(2, gga(lat, lon)));
    usleep(20000);
    if (i >= 10 && (i - 10) % 50 == 0) at(9, 5, (i - 10) / 50 * 5 % 60);
  }
  startup.join();
  ASSERT_TRUE(started);
  // 20 knots on 80 degrees: 0.0058 degree of longitude a minute at 20 S.
  // (Not due east: a course is only worked out when both coordinates move.)
  auto steam = [&](int t) {
    if (t % 5 != 0) return;
    const double h = 80.0 * M_PI / 180, d = 20.0 * 5 / 3600.0;
    lat += d * std::cos(h) / 60.0;
    lon += d * std::sin(h) / 60.0 / std::cos(lat * M_PI / 180);
    if (lon > 180.0) lon -= 360.0;
    gps(lat, lon);
  };
  // The course at every second once four fixes are stored (from 09:05:30);
  // the ship crosses at about 09:05:50.
  double worst = 0;
  for (int minute = 5; minute < 8; ++minute) {
    run_seconds(9, minute, 1, 60, [&](int t) {
      steam(t);
      if (t >= 9 * 3600 + 5 * 60 + 31) worst = std::max(worst, std::fabs(HEADING - 80.0));
    });
  }
  EXPECT_LT(lon, 0.0) << "the ship crossed the meridian";
  EXPECT_LT(worst, 0.5) << "the course turned round at the meridian";
  EXPECT_NEAR(SPEED, 20.0, 0.5);
}

TEST_F(MainLoopTest, TrackTimesFromTheFirstFixWhateverItsPhase) {
  // The receiver is silent when the port opens; its first fix comes at the
  // 5-second check of `fix_second`, and the loop's first pass falls in that
  // same second or the next. Until the loop's own first poll no position has
  // been taken in the loop, yet fixes are stored at every FIXINT tick: each
  // must carry the start-up time, not a time from before the run.
  const struct {
    int fixint, fix_second, first_pass_delay;
  } cases[] = {
      {1, 5, 0},  {1, 5, 1},  {1, 0, 0},  {3, 15, 0}, {3, 5, 0},  {3, 5, 1},
      {5, 5, 0},  {5, 5, 1},  {5, 0, 0},  {10, 10, 0}, {10, 0, 0}, {10, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("FIXINT " + std::to_string(c.fixint) + ", first fix at second " + std::to_string(c.fix_second) +
                 ", first pass " + std::to_string(c.first_pass_delay) + " s later");
    // A fresh working directory and devices for each start.
    OPEN_COMPORT(false, 1, 9600);
    OPEN_COMPORT(false, 2, 4800);
    devices_.reset();
    devices_.emplace("bronvelt-firstfix");
    ASSERT_TRUE(devices_->add_device(1));
    ASSERT_TRUE(devices_->add_device(2));
    RESET_STATE();
    config(c.fixint, 5, false);

    const int t_fix = 10 * 3600 + 60 + c.fix_second;  // 10:01:ss
    auto at_t = [&](int t) { at(t / 3600, t / 60 % 60, t % 60); };
    at_t(t_fix - 2);
    char stamp[16];  // the output files carry the start's hour and minute
    std::snprintf(stamp, sizeof stamp, "%02d%02d.315", (t_fix - 2) / 3600, (t_fix - 2) / 60 % 60);
    std::atomic<bool> started{false};
    std::thread startup([&] {
      MAIN_STARTUP();
      started = true;
    });
    // The output files are named just before the opening read of the
    // receiver; give start-up time to make that read, with nothing sent yet.
    for (int i = 0; i < 500 && !fs::exists(std::string("VELT") + stamp); ++i) usleep(10000);
    usleep(200000);
    const double knots = 10.0;
    double lat = 32.0, lon = -117.0;
    gps(lat, lon);
    usleep(50000);
    const bool early = started;
    at_t(t_fix);
    startup.join();
    ASSERT_FALSE(early) << "the first fix was taken before its 5-second check";
    ASSERT_EQ(LATXX[1], 32.0);

    // The ship steams at 10 knots on 60 degrees, a new sentence every 5 s.
    const int first_pass = t_fix + c.first_pass_delay;
    for (int t = first_pass; t < first_pass + 70; ++t) {
      at_t(t);
      if (t % 5 == 0 && t > t_fix) {
        const double d = knots * 5 / 3600.0 / 60.0;  // degrees of arc in 5 s
        lat += d * std::cos(M_PI / 3);
        lon += d * std::sin(M_PI / 3) / std::cos(lat * M_PI / 180);
        gps(lat, lon);
      }
      MAIN_LOOP_PASS();
      MAIN_LOOP_PASS();
    }

    ASSERT_GE(NFIX, 1 + 70 / c.fixint - 1);
    EXPECT_EQ(TIMEXX[1], 0.0);
    for (long i = 2; i <= NFIX; ++i)
      EXPECT_GE(TIMEXX[i], TIMEXX[i - 1]) << "fix " << i << " of " << NFIX;
    // Every stored fix logs the course and speed; the speed field ends the record.
    int speeds = 0;
    for (const auto& line : lines_of(std::string("LOG_") + stamp)) {
      if (line.size() < 64 || line[3] != '*') continue;
      ++speeds;
      EXPECT_NEAR(std::stod(line.substr(59, 5)), knots, 0.3) << line;
    }
    EXPECT_EQ(speeds, NFIX - 1);
  }
}

TEST_F(MainLoopTest, BearingFromTheDeviceBecomesLinesAndARecord) {
  config(10, 5, true, 10.0);
  at(11, 0, 0);
  MAIN_STARTUP();
  run_seconds(11, 0, 1, 30);
  bearing("$45.0#");
  run_seconds(11, 0, 31, 1);
  ASSERT_EQ(NBEAR, 1);
  EXPECT_EQ(XBEAR1[1], 360.0 - 45.0);
  EXPECT_EQ(XBEAR2[1], 45.0);
  auto track = lines_of("VELT1100.315");
  ASSERT_FALSE(track.empty());
  EXPECT_EQ(track.back().substr(3, 9), "D 110031 ");
  EXPECT_EQ(track.back().substr(39), " 45.0");
}

}  // namespace
