// The device simulator against real pseudo-terminals, under a clock sped up
// ten times (faketime) as in the end-to-end runs: its sentences must carry
// valid checksums and a ship moving along the configured route at the
// configured speed, and its bearing messages must be what a towed pair
// would report of the whale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double PI = 3.14159265358979323846;

struct Device {
  int master = -1;
  std::string path;
  std::string received;
};

Device open_device() {
  Device d;
  int slave = -1;
  char name[256] = {};
  if (openpty(&d.master, &slave, name, nullptr, nullptr) != 0) return d;
  close(slave);  // the simulator opens its own; the master keeps the pair alive
  d.path = name;
  return d;
}

// The simulator on a fast clock: libfaketime preloaded through env (not the
// faketime wrapper, whose per-process semaphores a killed wrapper leaves behind).
const char* const LIBFAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
bool have_faketime() { return access(LIBFAKETIME, R_OK) == 0; }

// Runs the simulator with the options for `seconds` of its clock, collecting
// what it writes to the two devices. Returns its exit status.
int run_devsim(std::vector<std::string> options, Device* gps, Device* bearing, double seconds,
               bool fast_clock = true) {
  std::vector<std::string> args;
  if (fast_clock && have_faketime())
    args = {"/usr/bin/env", std::string("LD_PRELOAD=") + LIBFAKETIME, "FAKETIME=+0 x10"};
  args.push_back(std::string(BUILD_DIR) + "/devsim");
  if (gps) args.insert(args.end(), {"--gps", gps->path});
  if (bearing) args.insert(args.end(), {"--bearing", bearing->path});
  args.insert(args.end(), {"--duration", std::to_string(seconds)});
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  bool exited = false;
  auto last_data = std::chrono::steady_clock::now();
  for (;;) {
    std::vector<pollfd> fds;
    for (Device* d : {gps, bearing})
      if (d) fds.push_back({d->master, POLLIN, 0});
    poll(fds.data(), fds.size(), 50);
    for (Device* d : {gps, bearing}) {
      if (!d) continue;
      char buf[4096];
      for (;;) {
        pollfd one{d->master, POLLIN, 0};
        if (poll(&one, 1, 0) <= 0 || !(one.revents & POLLIN)) break;
        ssize_t n = read(d->master, buf, sizeof buf);
        if (n <= 0) break;
        d->received.append(buf, static_cast<std::size_t>(n));
        last_data = std::chrono::steady_clock::now();
      }
    }
    // The kernel hands the last bytes written to the master a little after
    // the writer is gone: stop only after a quiet while.
    if (exited && std::chrono::steady_clock::now() - last_data > std::chrono::milliseconds(200)) break;
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      last_data = std::chrono::steady_clock::now();
    }
    if (exited) usleep(10000);  // a closed pty polls as ready at once
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Fix {
  double t = 0;  // seconds of the day, from the sentence's time field
  double lat = 0, lon = 0;
};

// NMEA checksum: XOR of the characters between '$' and '*'.
bool checksum_ok(const std::string& s) {
  auto star = s.find('*');
  if (s.empty() || s[0] != '$' || star == std::string::npos || star + 3 != s.size()) return false;
  unsigned sum = 0;
  for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(s[i]);
  return std::stoul(s.substr(star + 1), nullptr, 16) == sum;
}

std::vector<std::string> fields_of(const std::string& s) {
  std::vector<std::string> f;
  std::stringstream in(s.substr(1, s.find('*') - 1));
  for (std::string x; std::getline(in, x, ',');) f.push_back(x);
  return f;
}

double angle(const std::string& value, int degree_digits, const std::string& hemisphere) {
  double v = std::stod(value.substr(0, degree_digits)) + std::stod(value.substr(degree_digits)) / 60.0;
  return (hemisphere == "S" || hemisphere == "W") ? -v : v;
}

// Every line must end in CR LF and carry a valid checksum; returns the GGA fixes.
std::vector<Fix> gga_fixes(const std::string& received, int* rmc_count = nullptr) {
  std::vector<Fix> fixes;
  std::size_t start = 0;
  while (start < received.size()) {
    auto end = received.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a sentence without CR LF: " << received.substr(start);
    if (end == std::string::npos) break;
    std::string s = received.substr(start, end - start);
    start = end + 2;
    EXPECT_TRUE(checksum_ok(s)) << s;
    std::vector<std::string> f = fields_of(s);
    if (f[0] == "GPGGA") {
      EXPECT_EQ(f.size(), 14u) << s;
      EXPECT_EQ(s.size() > 7 ? s.substr(13, 1) : "", ",") << "time field hhmmss: " << s;
      EXPECT_EQ(f[2].size(), 9u) << "ddmm.mmmm: " << s;
      EXPECT_EQ(f[4].size(), 10u) << "dddmm.mmmm: " << s;
      Fix x;
      x.t = std::stod(f[1].substr(0, 2)) * 3600 + std::stod(f[1].substr(2, 2)) * 60 + std::stod(f[1].substr(4, 2));
      if (!fixes.empty() && x.t < fixes.back().t - 43200) x.t += 86400;  // past midnight
      x.lat = angle(f[2], 2, f[3]);
      x.lon = angle(f[4], 3, f[5]);
      fixes.push_back(x);
    } else if (f[0] == "GPRMC") {
      EXPECT_EQ(f[2], "A") << s;
      if (rmc_count) ++*rmc_count;
    } else {
      ADD_FAILURE() << "unexpected sentence " << s;
    }
  }
  return fixes;
}

// Nautical miles and degrees true between two positions, on the sphere.
double distance_nm(const Fix& a, const Fix& b) {
  double la = a.lat * PI / 180, lb = b.lat * PI / 180, dl = (b.lon - a.lon) * PI / 180;
  double h = std::pow(std::sin((lb - la) / 2), 2) + std::cos(la) * std::cos(lb) * std::pow(std::sin(dl / 2), 2);
  return 2 * std::asin(std::sqrt(h)) * 180 / PI * 60;
}
double course_deg(const Fix& a, const Fix& b) {
  double la = a.lat * PI / 180, lb = b.lat * PI / 180, dl = (b.lon - a.lon) * PI / 180;
  double c = std::atan2(std::sin(dl) * std::cos(lb), std::cos(la) * std::sin(lb) - std::sin(la) * std::cos(lb) * std::cos(dl));
  return std::fmod(c * 180 / PI + 360, 360);
}
double angle_between(double a, double b) {
  double d = std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
  return d;
}

TEST(DeviceSimulator, ShipSailsItsCourseAtItsSpeed) {
  struct Case {
    const char* name;
    const char* start;
    double course, speed;
  };
  const Case cases[] = {
      {"east along the equator", "0,0", 90, 36},
      {"south-west in the north-west", "57.5,-7.0", 225, 36},
      {"north in the southern hemisphere", "-33.9,151.2", 0, 36},
      {"east across the date line", "10,179.995", 90, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device gps = open_device();
    ASSERT_GE(gps.master, 0);
    ASSERT_EQ(run_devsim({"--start", c.start, "--course", std::to_string(c.course), "--speed",
                          std::to_string(c.speed), "--rmc"},
                         &gps, nullptr, 30),
              0);
    int rmc = 0;
    std::vector<Fix> fixes = gga_fixes(gps.received, &rmc);
    // A fix a second for 30 s; a loaded machine may make it skip a few.
    ASSERT_GE(fixes.size(), 15u);
    EXPECT_EQ(rmc, static_cast<int>(fixes.size())) << "an RMC after each GGA";
    for (std::size_t i = 1; i < fixes.size(); ++i) {
      double dt = fixes[i].t - fixes[i - 1].t;
      EXPECT_GE(dt, 1.0) << "fix " << i << " came in the same second as the one before";
    }
    const Fix& first = fixes.front();
    const Fix& last = fixes.back();
    double want = c.speed * (last.t - first.t) / 3600.0;
    double got = distance_nm(first, last);
    EXPECT_NEAR(got, want, 0.01 * want) << "distance sailed, nm";
    EXPECT_LT(angle_between(course_deg(first, last), c.course), 0.5) << "course made good";
    EXPECT_NEAR(first.lat, std::stod(c.start), 1e-4) << "the first fix is the start";
  }
}

// The fixes up to `until` seconds after the first one, or from `from` on.
std::vector<Fix> between(const std::vector<Fix>& f, double from, double until) {
  std::vector<Fix> out;
  for (const Fix& x : f)
    if (x.t - f[0].t >= from && x.t - f[0].t <= until) out.push_back(x);
  return out;
}

TEST(DeviceSimulator, TurnsAndWaypoints) {
  {
    SCOPED_TRACE("a turn of 90 degrees to starboard 12 s after the start");
    Device gps = open_device();
    ASSERT_EQ(run_devsim({"--start", "0,0", "--course", "0", "--speed", "36", "--turn", "12,90"}, &gps, nullptr, 30),
              0);
    std::vector<Fix> f = gga_fixes(gps.received);
    ASSERT_GE(f.size(), 15u);
    std::vector<Fix> before = between(f, 0, 9), after = between(f, 15, 1e9);
    ASSERT_GE(before.size(), 2u);
    ASSERT_GE(after.size(), 2u);
    EXPECT_LT(angle_between(course_deg(before.front(), before.back()), 0), 0.5) << "north before the turn";
    EXPECT_LT(angle_between(course_deg(after.front(), after.back()), 90), 0.5) << "east after it";
  }
  {
    SCOPED_TRACE("to a waypoint 0.2 nm east, then back to the start");
    Device gps = open_device();
    // 36 knots is 0.01 nm a second: 20 s out, then back the same way.
    ASSERT_EQ(run_devsim({"--start", "0,0", "--waypoint", "0,0.003333333", "--speed", "36"}, &gps, nullptr, 32), 0);
    std::vector<Fix> f = gga_fixes(gps.received);
    ASSERT_GE(f.size(), 15u);
    ASSERT_GE(f.back().t - f[0].t, 25.0);
    for (const Fix& x : f) {
      double elapsed = x.t - f[0].t;
      double east = elapsed <= 20 ? 0.01 * elapsed : 0.2 - 0.01 * (elapsed - 20);
      EXPECT_NEAR(x.lon * 60.0, east, 0.001) << elapsed << " s after the start";
      EXPECT_NEAR(x.lat, 0.0, 1e-6);
    }
  }
}

// Bearing messages "$ddd.d#", one after another without line ends.
std::vector<double> bearings_of(const std::string& received) {
  std::vector<double> out;
  std::size_t pos = 0;
  while (pos < received.size()) {
    auto end = received.find('#', pos);
    EXPECT_NE(end, std::string::npos) << "unfinished message: " << received.substr(pos);
    if (end == std::string::npos) break;
    std::string m = received.substr(pos, end + 1 - pos);
    pos = end + 1;
    EXPECT_EQ(m[0], '$') << m;
    EXPECT_LE(m.size(), 10u) << "the plotter takes at most 10 bytes at once: " << m;
    auto dot = m.find('.');
    EXPECT_TRUE(dot != std::string::npos && dot + 3 == m.size()) << "one decimal: " << m;
    out.push_back(std::stod(m.substr(1, m.size() - 2)));
  }
  return out;
}

// A receiver ahead of the clock, and one that falls silent for a while.
TEST(DeviceSimulator, TimeOffsetAndSilence) {
  Device gps = open_device();
  const double started = static_cast<double>(std::time(nullptr));
  ASSERT_EQ(run_devsim({"--time-offset", "40", "--gps-silence", "5,8", "--speed", "0"}, &gps, nullptr, 20), 0);
  std::vector<Fix> f = gga_fixes(gps.received);
  ASSERT_GE(f.size(), 8u);
  const double start_of_day = std::fmod(started, 86400.0);
  double first = f.front().t;
  if (first < start_of_day - 43200) first += 86400;
  EXPECT_NEAR(first - start_of_day, 40.0, 2.0) << "the sentences' time 40 s ahead of the clock";
  // Fixes every second, but none in the eight seconds from the fifth.
  bool gap = false;
  for (std::size_t i = 1; i < f.size(); ++i) {
    double step = f[i].t - f[i - 1].t;
    if (step < 0) step += 86400;
    if (step > 1.5) {
      EXPECT_NEAR(step, 9.0, 1.0) << "one silence of 8 s";
      EXPECT_FALSE(gap) << "only one silence";
      gap = true;
    }
  }
  EXPECT_TRUE(gap) << "the receiver never fell silent";
  EXPECT_NEAR(static_cast<double>(f.size()), 20.0 - 8.0, 2.0);
}

TEST(DeviceSimulator, BearingsAreRelativeToTheHeadingFromTheHydrophones) {
  struct Case {
    const char* name;
    const char* whale;
    const char* speed;
    const char* tow;  // metres
    double want;
  };
  // The ship starts at 0,0 heading north; the far whales are seen from the
  // ship itself (no tow), the near one from hydrophones astern.
  const Case cases[] = {
      {"dead ahead", "1,0", "20", "0", 0},
      {"abeam to starboard", "0,1", "0", "0", 90},
      {"abeam to port: a towed pair cannot tell the side", "0,-1", "0", "0", 90},
      {"45 degrees on the port bow", "1,-1", "0", "0", 45},
      {"dead astern", "-1,0", "20", "0", 180},
      // 0.1 nm abeam, hydrophones 0.1 nm astern: 45 degrees from them.
      {"close abeam, seen from the hydrophones", "0,0.0016666667", "0", "185.2", 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device bearing = open_device();
    ASSERT_EQ(run_devsim({"--start", "0,0", "--course", "0", "--speed", c.speed, "--whale", c.whale, "--tow", c.tow,
                          "--bearing-every", "2"},
                         nullptr, &bearing, 12),
              0);
    std::vector<double> b = bearings_of(bearing.received);
    ASSERT_GE(b.size(), 3u);
    for (double x : b) {
      EXPECT_GE(x, 0.0);
      EXPECT_LE(x, 180.0);
      EXPECT_NEAR(x, c.want, 0.2);
    }
  }
}

TEST(DeviceSimulator, NoisyBearingsStayInRange) {
  Device bearing = open_device();
  ASSERT_EQ(run_devsim({"--start", "0,0", "--course", "0", "--speed", "0", "--whale", "1,0", "--bearing-every", "1",
                        "--bearing-noise", "5", "--bearing-crlf"},
                       nullptr, &bearing, 20),
            0);
  std::string received = bearing.received;
  std::size_t crlf = 0;
  for (std::size_t p; (p = received.find("#\r\n")) != std::string::npos; ++crlf) received.replace(p, 3, "#");
  std::vector<double> b = bearings_of(received);
  ASSERT_GE(b.size(), 8u);
  EXPECT_EQ(crlf, b.size()) << "each message ends in CR LF";
  bool varied = false;
  for (double x : b) {
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 180.0);
    varied = varied || x != b[0];
  }
  EXPECT_TRUE(varied) << "noise of 5 degrees changes the bearings";
}

TEST(DeviceSimulator, PlaysACaptureInOrderAtItsPace) {
  const std::string capture = std::string(SOURCE_DIR) + "/tests/serial/nmea/humminbird-M37.log";
  std::vector<std::string> want;
  std::ifstream in(capture);
  ASSERT_TRUE(in) << capture;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') want.push_back(line);
  }
  Device gps = open_device();
  ASSERT_EQ(run_devsim({"--play", capture}, &gps, nullptr, 5.5), 0);
  std::vector<std::string> got;
  std::stringstream lines(gps.received);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    got.push_back(line);
  }
  ASSERT_FALSE(got.empty());
  ASSERT_LT(got.size(), want.size()) << "5.5 s of a long capture, not all of it at once";
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
  // The capture's time field runs 194101, 194102, ...: 5.5 s reach 194106 but not 194107.
  std::string text = gps.received;
  EXPECT_NE(text.find(",194106,"), std::string::npos);
  EXPECT_EQ(text.find(",194107,"), std::string::npos);
}

TEST(DeviceSimulator, RefusesBadOptions) {
  Device gps = open_device();
  const std::vector<std::vector<std::string>> bad = {
      {"--speed", "fast"}, {"--start", "95,0"}, {"--turn", "10"}, {"--interval", "0"}, {"--bogus"}, {"--talker", "G"},
  };
  for (const auto& options : bad) {
    SCOPED_TRACE(options[0]);
    EXPECT_EQ(run_devsim(options, &gps, nullptr, 1, false), 2);
  }
}

}  // namespace
