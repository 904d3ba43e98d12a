// Serial ports on real pseudo-terminals: the test writes to the master side
// as a device would; the layer opens the slave through a COMn link in a
// scratch working directory.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/serial_internal.h"
#include "platform/serial_test.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "serial/comport.h"
#include "tests/support/scratch_dir.h"

// Drives the serial layer from the device's end of a pseudo-terminal pair and checks what its
// calls report and what they do to the terminal. Bytes written to the master reach the port at
// some later moment, so tests poll with wait_for until the expected count shows and then read. A
// COMn link must exist before the port is connected, and the port must be connected before its
// line settings can be set. Tests of lost devices swap the link or the pair behind it and follow
// the layer through the messages it writes to MAIN_WINDOW. The fixture owns the scratch directory
// and the pairs, and puts the layer's retry interval back for the next test.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Holds descriptors that must be closed by hand, since there is no destructor; -1 stands for a
// closed end. The test keeps the slave open next to the layer's own descriptor because terminal
// settings belong to the device, so tcgetattr on this one shows what the layer has set.
struct Pty {
  int master = -1;
  int slave = -1;
  std::string name;
};

// Gives a pair the caller must close, or throws. Raw mode also matters to tests that look at the
// slave before the layer opens it: in line mode FIONREAD would not count bytes that have no line
// end yet, such as "$OLD#".
Pty make_pty() {
  Pty p;
  char name[256];
  if (openpty(&p.master, &p.slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  p.name = name;
  // A device's own pseudo-terminal is raw from the start, as socat makes it.
  termios t{};
  tcgetattr(p.slave, &t);
  cfmakeraw(&t);
  tcsetattr(p.slave, TCSANOW, &t);
  return p;
}

// May be called twice on the same object: the descriptors become -1, so the fixture's final sweep
// does not close a number that has since been given to something else. A copy of the struct is not
// updated.
void close_pty(Pty& p) {
  if (p.slave >= 0) close(p.slave);
  if (p.master >= 0) close(p.master);
  p.slave = p.master = -1;
}

// symlink fails when the name exists, so the old entry goes first; a failing unlink just means
// there was none. The link is made in the working directory. A failed assertion leaves this helper
// but not the calling test.
void link_port(int port, const std::string& target) {
  std::string name = "COM" + std::to_string(port);
  unlink(name.c_str());
  ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0) << strerror(errno);
}

// Writes everything, carrying on after short writes and interrupted calls. It blocks while the
// terminal's queue is full, so large amounts go through a separate thread while the test watches
// the port. An empty string writes nothing.
void send(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ASSERT_GT(n, 0) << strerror(errno);
    done += static_cast<std::size_t>(n);
  }
}

// Checks every 5 ms and once more after the limit, so a condition that comes true during the last
// sleep still counts. The condition is evaluated at least once, even with a limit of zero.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

// Line ends are not counted: "BEFORE\r\nKEPT\r\n$GPG" gives 6 + 4 + 4 = 14. The call's result is
// dropped, so 0 can also mean a port that is not open or whose device is away.
int32_t data_waiting(int port) {
  bool present = false;
  int32_t count = 0;
  SPORT_PEEK_DATA(port, present, count);
  return count;
}

// Differs from a count above zero when only line ends are waiting: for a lone "\r\n" this is true
// while data_waiting gives 0.
bool bytes_waiting(int port) {
  bool present = false;
  int32_t count = 0;
  SPORT_PEEK_DATA(port, present, count);
  return present;
}

// The buffer starts as zero bytes and the count as -1, so the checks prove that the layer itself
// wrote the blanks and the count. The call can block while a line has begun but not ended. The
// layer's return code is not checked here; pass result to see it.
std::string read_line_of(int port, std::size_t length = 80, int32_t* result = nullptr) {
  std::vector<char> buffer(length, '\0');
  int32_t count = -1;
  int32_t r = SPORT_READ_LINE(port, buffer.data(), buffer.size(), count);
  if (result) *result = r;
  EXPECT_GE(count, 0);
  for (std::size_t i = static_cast<std::size_t>(count); i < length; ++i)
    EXPECT_EQ(buffer[i], ' ') << "not blank-filled at " << i;
  return std::string(buffer.data(), static_cast<std::size_t>(count));
}

// Works like read_line_of, but takes waiting bytes across line ends and requires the call to
// return 0, so it suits connected ports alone.
std::string read_data_of(int port, std::size_t length) {
  std::vector<char> buffer(length, '\0');
  int32_t count = -1;
  EXPECT_EQ(SPORT_READ_DATA(port, buffer.data(), buffer.size(), count), 0);
  EXPECT_GE(count, 0);
  for (std::size_t i = static_cast<std::size_t>(count); i < length; ++i)
    EXPECT_EQ(buffer[i], ' ') << "not blank-filled at " << i;
  return std::string(buffer.data(), static_cast<std::size_t>(count));
}

// On /proc/self/fd the directory's own descriptor is counted too. That adds one to each result and
// cancels out when two counts are compared.
int count_entries(const char* dir) {
  int n = 0;
  DIR* d = opendir(dir);
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

// Counts over everything written since SetUp cleared the window, so the figure grows through a
// test: after the second loss of a device the expected count is 2, not 1.
int lines_equal_to(const std::string& text) {
  int n = 0;
  for (const auto& l : written_lines(MAIN_WINDOW))
    if (l == text) ++n;
  return n;
}

// Each test runs in a scratch working directory holding its COMn links.
class Ports : public ::testing::Test {
 protected:
  // The directory comes first because COMn names are looked up relative to it. The retry interval
  // is state of the layer shared by all tests, hence it is set here as well as on the way out.
  void SetUp() override {
    dir.emplace("bronvelt-ports");
    clear_written_lines();
    serial_set_retry_interval(1000ms);
  }
  // Ports are released before their devices are closed; the other way round, a port still open
  // could notice the loss and start trying to reopen. Releasing a port that is not open merely
  // returns an error, which is ignored.
  void TearDown() override {
    for (int port = 1; port <= 9; ++port) SPORT_RELEASE(port);
    for (auto& p : ptys) close_pty(p);
    dir.reset();
    serial_set_retry_interval(1000ms);
  }
  // A device on port n, open and set to 4800 baud, 8N1.
  Pty& device(int port) {
    ptys.push_back(make_pty());
    link_port(port, ptys.back().name);
    EXPECT_EQ(SPORT_CONNECT(port), 0);
    // The last argument is a code, not a number of stop bits: 0 gives one stop bit, 2 gives two,
    // and 1 is refused, as SetStateAppliesTheLineSettings checks.
    EXPECT_EQ(SPORT_SET_STATE(port, 4800, 0, 8, 0), 0);
    return ptys.back();
  }

  // Optional so that the directory can be made in SetUp and removed in TearDown at a chosen point,
  // after the ports are released.
  std::optional<ScratchDir> dir;
  std::list<Pty> ptys;  // stable addresses: tests keep pointers to them
};

// Without a COMn entry, port n means /dev/ttyS(n-1), so port 3 is /dev/ttyS2. The lookup must test
// the entry itself and not its target: following a dangling link would make the entry seem absent
// and open a different device.
TEST_F(Ports, DevicePathIsTheComEntryWhenThereIsOne) {
  EXPECT_EQ(serial_device_path(3), "/dev/ttyS2");
  ASSERT_EQ(symlink("/nonexistent/ttyUSB0", "COM3"), 0);
  EXPECT_EQ(serial_device_path(3), "COM3") << "a link whose device is unplugged still names the port";
  EXPECT_EQ(serial_device_path(1), "/dev/ttyS0");
  EXPECT_EQ(SPORT_CONNECT(3), ENOENT) << "an unplugged device must not fall back to /dev/ttyS2";
}

TEST_F(Ports, LinesAndTheirEndings) {
  struct Case {
    const char* name;
    std::string sent;
    std::vector<std::string> lines;
    bool end_left;  // the second of a pair of line ends after the last line stays as data
  };
  const Case cases[] = {
      {"carriage return only", "$GPGGA,1\r$GPRMC,2\r", {"$GPGGA,1", "$GPRMC,2"}, false},
      {"carriage return and line feed", "$GPGGA,1\r\n$GPRMC,2\r\n", {"$GPGGA,1", "$GPRMC,2"}, true},
      {"line feed only, as some receivers end their lines", "$GPGGA,1\n$GPRMC,2\n", {"$GPGGA,1", "$GPRMC,2"},
       false},
      {"line feeds and carriage returns mixed", "AB\nCD\r\nEF\rGH\n", {"AB", "CD", "EF", "GH"}, false},
      {"line feed before carriage return", "AB\n\rCD\n\r", {"AB", "CD"}, true},
      {"CR LF LF is one line end and an empty line", "AB\r\n\nCD\r\n", {"AB", "CD"}, true},
      {"empty lines are not delivered", "\r\n\r\n\rAB\r\r\r\nCD\r", {"AB", "CD"}, false},
  };
  // One open port serves all the cases, so each case ends with a purge; otherwise a line end left
  // by one case would still be waiting at the start of the next.
  Pty& gps = device(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    send(gps.master, c.sent);
    ASSERT_TRUE(wait_for([&] { return data_waiting(1) > 0 && bytes_waiting(1); }, 2s));
    // The wait above is satisfied by the first data byte. This pause lets the rest of the case's
    // bytes arrive, so the peeks below see complete lines.
    std::this_thread::sleep_for(50ms);
    for (const auto& want : c.lines) {
      bool present = false;
      int32_t count = 0;
      EXPECT_EQ(SPORT_PEEK_LINE(1, present, count), 0);
      EXPECT_TRUE(present);
      EXPECT_EQ(count, static_cast<int32_t>(want.size()));
      int32_t result = -1;
      EXPECT_EQ(read_line_of(1, 80, &result), want);
      EXPECT_EQ(result, 0);
    }
    bool present = true;
    int32_t count = -1;
    EXPECT_EQ(SPORT_PEEK_LINE(1, present, count), 0);
    EXPECT_FALSE(present);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SPORT_PEEK_DATA(1, present, count), 0);
    // A line is handed over at the first character of its line end. After "CD\r\n" the CR ends the
    // line and the LF stays, so data are present with a count of 0; after "GH\n" nothing is left.
    EXPECT_EQ(present, c.end_left);
    EXPECT_EQ(count, 0);
    SPORT_PURGE(1, 3);
  }
}

TEST_F(Ports, LineArrivingInPieces) {
  Pty& gps = device(1);
  send(gps.master, "\r\n$GPGGA,12");
  // The leading CR LF is an empty line and adds nothing: "$GPGGA,12" alone makes the 9.
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == 9; }, 2s));

  // Begun but not ended: already present, counted so far.
  bool present = false;
  int32_t count = 0;
  EXPECT_EQ(SPORT_PEEK_LINE(1, present, count), 0);
  EXPECT_TRUE(present);
  EXPECT_EQ(count, 9);

  // The line end is sent about 300 ms after this thread starts, in the second piece. The lower
  // bound of 250 ms leaves slack for timing, yet lies well after the first piece at 150 ms, so a
  // read that returned on "35" would fail.
  std::thread rest([&] {
    std::this_thread::sleep_for(150ms);
    send(gps.master, "35");
    std::this_thread::sleep_for(150ms);
    send(gps.master, "19\r\n$GP");
  });
  auto start = Clock::now();
  EXPECT_EQ(read_line_of(1), "$GPGGA,123519") << "the read waits for the rest of the line";
  EXPECT_GE(Clock::now() - start, 250ms);
  rest.join();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(SPORT_PEEK_LINE(1, present, count), 0);
  EXPECT_TRUE(present);
  EXPECT_EQ(count, 3);
}

// A receiver that ends its lines with LF alone: each line is handed on as
// soon as its LF is in, so a poll never waits for the device to fall silent.
TEST_F(Ports, ALineEndedByLineFeedAloneIsReadWithoutWaiting) {
  Pty& gps = device(1);
  send(gps.master, "$GPGGA,1\n$GPGGA,2\n$GPG");
  // Two lines of 8 characters and the 4 of "$GPG" make 20; the two LFs are not counted.
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == 20; }, 2s));
  auto start = Clock::now();
  EXPECT_EQ(read_line_of(1), "$GPGGA,1");
  EXPECT_EQ(read_line_of(1), "$GPGGA,2");
  EXPECT_LE(Clock::now() - start, 500ms) << "the reads waited for a carriage return";
  bool present = false;
  int32_t count = 0;
  EXPECT_EQ(SPORT_PEEK_LINE(1, present, count), 0);
  EXPECT_TRUE(present);
  EXPECT_EQ(count, 4) << "the unfinished line is still waiting";
}

TEST_F(Ports, ReadLineGivesUpOnADeviceThatFallsSilentInMidLine) {
  Pty& gps = device(1);
  send(gps.master, "$GPG");
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == 4; }, 2s));
  auto start = Clock::now();
  EXPECT_EQ(read_line_of(1), "$GPG");
  auto waited = Clock::now() - start;
  // The silence is counted from the last byte received, which came a little before start was
  // taken, so the wait measured here may be slightly shorter than the full interval.
  EXPECT_GE(waited, SERIAL_LINE_WAIT_IDLE - 200ms);
  EXPECT_LE(waited, SERIAL_LINE_WAIT_IDLE + 1000ms);

  // With nothing begun and the device long silent, a read does not wait.
  start = Clock::now();
  EXPECT_EQ(read_line_of(1), "");
  EXPECT_LE(Clock::now() - start, 100ms);
}

TEST_F(Ports, ReadLineTakesAtMostTheBuffersLength) {
  Pty& gps = device(1);
  send(gps.master, "ABCDEFGHIJ\r\nKL\r");
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == 12; }, 2s));
  // What does not fit stays for the next read, so the 10-character line comes as 4, 4 and 2. The
  // LF left after "IJ" does not show up as an empty line before "KL".
  EXPECT_EQ(read_line_of(1, 4), "ABCD");
  EXPECT_EQ(read_line_of(1, 4), "EFGH");
  EXPECT_EQ(read_line_of(1, 4), "IJ");
  EXPECT_EQ(read_line_of(1, 4), "KL");
}

TEST_F(Ports, DataReads) {
  struct Case {
    const char* name;
    std::string sent;
    bool present;
    int32_t count;
    std::size_t length;
    std::string want;
    int32_t left;  // data bytes still waiting after the read
  };
  const Case cases[] = {
      {"a bearing message", "$45.0#", true, 6, 10, "$45.0#", 0},
      {"line ends dropped", "$123.4#\r\n", true, 7, 10, "$123.4#", 0},
      {"only CR LF waiting is present but counts nothing", "\r\n", true, 0, 10, "", 0},
      {"at most the buffer's length", "$1#$2#$3#$4#", true, 12, 10, "$1#$2#$3#$", 2},
  };
  Pty& bearings = device(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    send(bearings.master, c.sent);
    // Both conditions are needed. The case with only CR LF expects a count of 0, which would hold
    // before anything had arrived, while presence alone would be met by the first byte of a longer
    // message.
    ASSERT_TRUE(wait_for([&] {
      bool present = false;
      int32_t count = 0;
      SPORT_PEEK_DATA(2, present, count);
      return present && count == c.count;
    }, 2s));
    std::this_thread::sleep_for(50ms);
    bool present = false;
    int32_t count = -1;
    EXPECT_EQ(SPORT_PEEK_DATA(2, present, count), 0);
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(count, c.count);
    // In the last case 12 bytes wait and the buffer holds 10, so "4#" remains and the count
    // afterwards is 2.
    EXPECT_EQ(read_data_of(2, c.length), c.want);
    EXPECT_EQ(SPORT_PEEK_DATA(2, present, count), 0);
    EXPECT_EQ(count, c.left);
    EXPECT_EQ(present, c.left > 0) << "line ends after the data are consumed with it";
    SPORT_PURGE(2, 3);
  }
}

TEST_F(Ports, PortsNotOpenAnswerNotConnectedAndHoldNothing) {
  device(1);
  ASSERT_EQ(SPORT_RELEASE(1), 0);
  // Port 1 was open and has been released, 3 was never opened, and 0 and -1 are no valid ports.
  // Outputs are set to wrong values before the peeks and reads, so a call that fails without
  // clearing them is caught.
  for (int32_t port : {1, 3, 0, -1}) {
    SCOPED_TRACE(port);
    bool present = true;
    int32_t count = -1;
    char buffer[8];
    EXPECT_EQ(SPORT_PEEK_LINE(port, present, count), SPORT_NOT_CONNECTED);
    EXPECT_FALSE(present);
    EXPECT_EQ(count, 0);
    present = true;
    count = -1;
    EXPECT_EQ(SPORT_PEEK_DATA(port, present, count), SPORT_NOT_CONNECTED);
    EXPECT_FALSE(present);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(SPORT_READ_LINE(port, buffer, sizeof buffer, count), SPORT_NOT_CONNECTED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, ' '));
    count = -1;
    EXPECT_EQ(SPORT_READ_DATA(port, buffer, sizeof buffer, count), SPORT_NOT_CONNECTED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SPORT_SET_STATE(port, 4800, 0, 8, 0), SPORT_NOT_CONNECTED);
    EXPECT_EQ(SPORT_CANCEL_IO(port), SPORT_NOT_CONNECTED);
    EXPECT_EQ(SPORT_PURGE(port, 3), SPORT_NOT_CONNECTED);
    EXPECT_EQ(SPORT_RELEASE(port), SPORT_NOT_CONNECTED);
  }
  EXPECT_EQ(SPORT_CONNECT(0), SPORT_NOT_CONNECTED);
  EXPECT_EQ(SPORT_CONNECT(-2), SPORT_NOT_CONNECTED);
}

TEST_F(Ports, ConnectTakesThePortForItselfInRawMode) {
  Pty& pty = device(1);
  EXPECT_EQ(SPORT_CONNECT(1), EBUSY) << "a port is opened once";
  int exclusive = 0;
  // The exclusive flag belongs to the terminal, so it can be read through the test's own
  // descriptor although the layer set it through another.
  ASSERT_EQ(ioctl(pty.slave, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0);

  // The device sends its CR while the pseudo-terminal was left cooked by
  // another program: the layer must still see the CR, not a translated LF.
  Pty cooked;
  char name[256];
  ASSERT_EQ(openpty(&cooked.master, &cooked.slave, name, nullptr, nullptr), 0);
  // The list's copy is the one TearDown closes; the local variable is used for its descriptor
  // numbers and must not be closed as well.
  ptys.push_back(cooked);
  link_port(2, name);
  ASSERT_EQ(SPORT_CONNECT(2), 0);
  termios t{};
  ASSERT_EQ(tcgetattr(cooked.slave, &t), 0);
  // No line settings have been applied to this port, so the raw mode found here comes from
  // connecting alone.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON), 0u);
  send(cooked.master, "AB\rCD");
  ASSERT_TRUE(wait_for([&] { return data_waiting(2) == 4; }, 2s));
  EXPECT_EQ(read_line_of(2), "AB");
}

TEST_F(Ports, SetStateAppliesTheLineSettings) {
  struct Case {
    int32_t baud, parity, bits, stop;
    int32_t result;
    speed_t speed;
    tcflag_t size, parity_flags, stop_flag;
  };
  // The rows run in order on one port. The 4800 row after the one with CSTOPB shows that the flag
  // is cleared again and not merely added. Linux pseudo-terminals keep CS8 without parity whatever
  // is asked, so accepted rows with other sizes or parity would fail the flag checks here.
  const Case cases[] = {
      {4800, 0, 8, 0, 0, B4800, CS8, 0, 0},
      {9600, 0, 8, 0, 0, B9600, CS8, 0, 0},
      {115200, 0, 8, 0, 0, B115200, CS8, 0, 0},
      {9600, 0, 8, 2, 0, B9600, CS8, 0, CSTOPB},
      {4800, 0, 8, 0, 0, B4800, CS8, 0, 0},
      {12345, 0, 8, 0, SPORT_UNSUPPORTED_SPEED, 0, 0, 0, 0},
      {9600, 5, 8, 0, SPORT_NOT_CONNECTED, 0, 0, 0, 0},
      {9600, 0, 9, 0, SPORT_NOT_CONNECTED, 0, 0, 0, 0},
      {9600, 0, 8, 1, SPORT_NOT_CONNECTED, 0, 0, 0, 0},
  };
  Pty& pty = device(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.baud << " " << c.parity << " " << c.bits << " " << c.stop);
    ASSERT_EQ(SPORT_SET_STATE(1, c.baud, c.parity, c.bits, c.stop), c.result);
    if (c.result != 0) continue;
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity_flags);
    EXPECT_EQ(t.c_cflag & CSTOPB, c.stop_flag);
    EXPECT_EQ(t.c_lflag & ICANON, 0u);
  }
}

TEST_F(Ports, PurgeWhileBytesKeepArrivingDiscardsOnlyEarlierBytes) {
  Pty& bearings = device(2);
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread sender([&] {
    char line[16];
    for (int i = 0; !stop; ++i) {
      std::snprintf(line, sizeof line, "N%06d\r\n", i);
      send(bearings.master, line);
      written = i + 1;
      std::this_thread::sleep_for(1ms);
    }
  });
  // Each line counts 7 characters, so the flush happens with at least fourteen whole lines in the
  // port's buffer.
  ASSERT_TRUE(wait_for([&] { return data_waiting(2) > 100; }, 2s));
  int before = written;
  FLUSHCOMPORT(2);
  std::vector<std::string> after;
  auto until = Clock::now() + 300ms;
  while (Clock::now() < until) {
    bool present = false;
    int32_t count = 0;
    SPORT_PEEK_LINE(2, present, count);
    if (present) after.push_back(read_line_of(2));
  }
  stop = true;
  sender.join();
  // Read after the join, when the sender can no longer change it; the last number sent is then
  // total - 1.
  int total = written;
  std::this_thread::sleep_for(100ms);  // the last lines reach the port
  for (bool present = true; present;) {
    int32_t count = 0;
    SPORT_PEEK_LINE(2, present, count);
    if (present) after.push_back(read_line_of(2));
  }

  // At most one cut line first, then every line from the flush on, none lost.
  ASSERT_FALSE(after.empty());
  // The flush may fall in the middle of a line and leave a tail such as "0123". A whole line is
  // 'N' and six digits, 7 characters; anything else in front is skipped and counting starts at the
  // next line.
  std::size_t first = (after.front().size() == 7 && after.front()[0] == 'N') ? 0 : 1;
  ASSERT_LT(first, after.size());
  int number = std::stoi(after[first].substr(1));
  EXPECT_GE(number, before - 1) << "lines received before the flush were kept";
  for (std::size_t i = first; i < after.size(); ++i) {
    ASSERT_EQ(after[i].size(), 7u) << after[i];
    EXPECT_EQ(std::stoi(after[i].substr(1)), number + static_cast<int>(i - first)) << "a line after the flush was lost";
  }
  EXPECT_EQ(std::stoi(after.back().substr(1)), total - 1);
}

TEST_F(Ports, AMegabyteWithoutLineEndKeepsTheBufferAtItsBound) {
  Pty& gps = device(1);
  std::atomic<bool> done{false};
  std::thread sender([&] {
    send(gps.master, std::string(1 << 20, 'X'));
    done = true;
  });
  std::size_t most = 0;
  while (!done) {
    // Sampled while the sender is still writing, so a buffer that grew past its bound and was
    // trimmed later could be seen here.
    most = std::max<std::size_t>(most, static_cast<std::size_t>(data_waiting(1)));
    std::this_thread::sleep_for(1ms);
  }
  sender.join();
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == static_cast<int32_t>(SERIAL_RECEIVE_CAPACITY); }, 2s))
      << data_waiting(1);
  EXPECT_LE(most, SERIAL_RECEIVE_CAPACITY);

  // The newest bytes are the ones kept.
  send(gps.master, "Y");
  ASSERT_TRUE(wait_for([&] {
    bool present = false;
    int32_t count = 0;
    SPORT_PEEK_LINE(1, present, count);
    return count == static_cast<int32_t>(SERIAL_RECEIVE_CAPACITY);
  }, 2s));
  // The wait above cannot tell whether "Y" has come, as the count is at the capacity before and
  // after it. This pause gives the byte time to arrive and push out the oldest 'X'.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(read_data_of(1, SERIAL_RECEIVE_CAPACITY), std::string(SERIAL_RECEIVE_CAPACITY - 1, 'X') + "Y");

  // An over-long line whose start was cut off goes as a whole once its
  // carriage return comes; the lines after it are read as usual.
  send(gps.master, std::string(SERIAL_RECEIVE_CAPACITY + 100, 'X') + "\r$GPGGA,1\r");
  // Just the 8 characters of "$GPGGA,1" remain to be counted; nothing of the over-long line is
  // left in front of them.
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == 8; }, 2s)) << data_waiting(1);
  EXPECT_EQ(read_line_of(1), "$GPGGA,1");
}

TEST_F(Ports, AFullBufferKeepsTheNewestWholeLines) {
  Pty& gps = device(1);
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "lines ended by LF" : "lines ended by CR LF");
    std::string sent;
    char line[32];
    const int lines = 10000;  // about 200 kB
    for (int i = 0; i < lines; ++i) {
      std::snprintf(line, sizeof line, "$GPGGA,%08d,LINE", i);
      sent += line + end;
    }
    std::thread sender([&] { send(gps.master, sent); });
    sender.join();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(wait_for([&] { return data_waiting(1) > 0; }, 2s));
    EXPECT_LE(static_cast<std::size_t>(data_waiting(1)), SERIAL_RECEIVE_CAPACITY);

    std::vector<std::string> got;
    for (bool present = true; present;) {
      int32_t count = 0;
      SPORT_PEEK_LINE(1, present, count);
      if (present) got.push_back(read_line_of(1));
    }
    ASSERT_GT(got.size(), 1000u);
    EXPECT_EQ(got.back(), "$GPGGA,00009999,LINE");
    // The number starts after the 7 characters of "$GPGGA," and is 8 digits long. From the first
    // line kept, the rest must follow without a gap up to 9999.
    int first = std::stoi(got.front().substr(7, 8));
    for (std::size_t i = 0; i < got.size(); ++i) {
      std::snprintf(line, sizeof line, "$GPGGA,%08d,LINE", first + static_cast<int>(i));
      ASSERT_EQ(got[i], line) << "the buffer must start at a whole line and keep every later one";
    }
    // With CR LF the last LF is still waiting after the final line is read, and it must not run
    // into the second pass.
    SPORT_PURGE(1, 3);
  }
}

// Opening through the system's routine, with the operator's Enter queued.
TEST_F(Ports, OpenComportOfAPortTheMachineDoesNotHave) {
  // Each pause takes one queued line. "AFTER" is a marker: a third pause would swallow it, and a
  // missing one would leave an empty line in front of it.
  queue_typed_line("");
  queue_typed_line("");
  queue_typed_line("AFTER");
  OPEN_COMPORT(true, 3, 9600);
  const std::vector<std::string> want = {
      " ERROR OPENING COM PORT: 3",
      "PRESS ENTER TO GO ON.",
      " ERROR SETTING UP COM PORT: 3",
      "PRESS ENTER TO GO ON.",
  };
  EXPECT_EQ(written_lines(MAIN_WINDOW), want);
  std::string next;
  ASSERT_TRUE(read_line(MAIN_WINDOW, next));
  EXPECT_EQ(next, "AFTER") << "exactly two pauses";
  bool present = true;
  int32_t count = -1;
  EXPECT_EQ(SPORT_PEEK_DATA(3, present, count), SPORT_NOT_CONNECTED);
  EXPECT_FALSE(present);
}

TEST_F(Ports, OpenComportAboveFourWarnsPausesThenOpens) {
  ptys.push_back(make_pty());
  Pty& gps = ptys.back();
  link_port(5, gps.name);
  queue_typed_line("");
  queue_typed_line("AFTER");
  OPEN_COMPORT(true, 5, 4800);
  const std::vector<std::string> want = {
      " WARNING: COM PORTS GREATER THAN 4 HAVE NOT BEEN TESTED.",
      "    HIT ENTER TO TRY.  GOOD LUCK.",
      "123",
  };
  EXPECT_EQ(written_lines(MAIN_WINDOW), want);
  std::string next;
  ASSERT_TRUE(read_line(MAIN_WINDOW, next));
  EXPECT_EQ(next, "AFTER") << "exactly one pause";

  termios t{};
  ASSERT_EQ(tcgetattr(gps.slave, &t), 0);
  EXPECT_EQ(cfgetispeed(&t), B4800);
  // Also shows that neither parity nor a second stop bit is on after opening through OPEN_COMPORT.
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  send(gps.master, "$GPGGA,5\r\n");
  ASSERT_TRUE(wait_for([&] { return data_waiting(5) == 8; }, 2s));
  EXPECT_EQ(read_line_of(5), "$GPGGA,5");

  // The release pauses at the warning too, so it needs an Enter of its own; the marker queued
  // earlier has been read by now.
  queue_typed_line("");
  OPEN_COMPORT(false, 5, 4800);  // release; the warning comes first here too
  EXPECT_EQ(data_waiting(5), 0);
  bool present;
  int32_t count;
  EXPECT_EQ(SPORT_PEEK_DATA(5, present, count), SPORT_NOT_CONNECTED);
}

TEST_F(Ports, OpenComportDiscardsWhatCameBeforeAndSaysNothing) {
  ptys.push_back(make_pty());
  Pty& bearings = ptys.back();
  link_port(2, bearings.name);
  send(bearings.master, "$OLD#");
  // The old bytes must have reached the port's side of the pty before it is
  // opened: the terminal driver hands them over a moment after the write.
  ASSERT_TRUE(wait_for([&] {
    int queued = 0;
    return ioctl(bearings.slave, FIONREAD, &queued) == 0 && queued >= 5;
  }, 2s));
  OPEN_COMPORT(true, 2, 9600);
  EXPECT_TRUE(written_lines(MAIN_WINDOW).empty());
  termios t{};
  ASSERT_EQ(tcgetattr(bearings.slave, &t), 0);
  EXPECT_EQ(cfgetispeed(&t), B9600);
  send(bearings.master, "$45.0#");
  // Uses "at least" so that old bytes that survived would show up in the comparison below, as
  // "$OLD#$45.0", and not as a mere timeout.
  ASSERT_TRUE(wait_for([&] { return data_waiting(2) >= 6; }, 2s));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(read_data_of(2, 10), "$45.0#");
}

// Devices that go away and come back.

const std::string LOST1 = " COM PORT 1: DEVICE COM1 LOST. TRYING TO REOPEN IT EVERY SECOND.";
// Both texts are matched as whole lines. The wording stays "EVERY SECOND" even in tests that set a
// shorter retry interval.
const std::string BACK1 = " COM PORT 1: DEVICE COM1 IS BACK.";

// Joins two pseudo-terminals, so what is written to feed1 can be read from COM1. stat follows
// links, hence both devices must really exist before the process id is returned. The result is -1
// if the program cannot be started or the links are not ready within 5 s.
pid_t start_socat() {
  const char* argv[] = {"socat", "-d", "pty,raw,echo=0,link=COM1", "pty,raw,echo=0,link=feed1", nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  auto ready = [] {
    struct stat a {}, b {};
    return stat("COM1", &a) == 0 && stat("feed1", &b) == 0;
  };
  if (!wait_for(ready, 5s)) return -1;
  return pid;
}

// Waits for the process to end, so its terminals are closed when this returns and no zombie is
// left.
void stop_socat(pid_t pid) {
  kill(pid, SIGTERM);
  int status;
  waitpid(pid, &status, 0);
}

TEST_F(Ports, ADeviceThatGoesAwayIsReopenedWhenItComesBack) {
  pid_t socat = start_socat();
  ASSERT_GT(socat, 0) << "socat did not start";
  ASSERT_EQ(SPORT_CONNECT(1), 0);
  ASSERT_EQ(SPORT_SET_STATE(1, 4800, 0, 8, 0), 0);
  int feed = open("feed1", O_WRONLY | O_NOCTTY);
  ASSERT_GE(feed, 0);
  send(feed, "BEFORE\r\nKEPT\r\n$GPG");
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == 14; }, 2s));
  EXPECT_EQ(read_line_of(1), "BEFORE");

  close(feed);
  stop_socat(socat);
  ASSERT_TRUE(wait_for([&] { return lines_equal_to(LOST1) == 1; }, 3s)) << "no word of the lost device";
  EXPECT_EQ(serial_device_state(1), SerialDeviceState::away);
  bool present = true;
  int32_t count = -1;
  // While the device is away the port still counts as connected: peeks return 0, not
  // SPORT_NOT_CONNECTED, and simply show nothing. "KEPT" and "$GPG" are held back until the device
  // returns.
  EXPECT_EQ(SPORT_PEEK_LINE(1, present, count), 0);
  EXPECT_FALSE(present);
  EXPECT_EQ(SPORT_PEEK_DATA(1, present, count), 0);
  EXPECT_FALSE(present);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(read_line_of(1), "");

  // Clears away any link still there, so that the wait in start_socat cannot be met by an old
  // entry.
  unlink("COM1");
  unlink("feed1");
  std::this_thread::sleep_for(1500ms);  // away for more than one attempt
  EXPECT_EQ(lines_equal_to(BACK1), 0);
  socat = start_socat();
  ASSERT_GT(socat, 0);
  ASSERT_TRUE(wait_for([&] { return lines_equal_to(BACK1) == 1; }, 3s)) << "not reopened";
  EXPECT_EQ(serial_device_state(1), SerialDeviceState::open);
  feed = open("feed1", O_WRONLY | O_NOCTTY);
  ASSERT_GE(feed, 0);
  send(feed, "$GPGGA,AFTER\r\n");
  // The sum is "KEPT", the cut "$GPG" and "$GPGGA,AFTER", all waiting together once the port is
  // open again.
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == 4 + 4 + 12; }, 2s)) << data_waiting(1);
  EXPECT_EQ(read_line_of(1), "KEPT") << "bytes received before the loss are kept";
  EXPECT_EQ(read_line_of(1), "$GPG") << "a line cut by the loss is not joined to the next";
  EXPECT_EQ(read_line_of(1), "$GPGGA,AFTER");
  close(feed);
  EXPECT_EQ(lines_equal_to(LOST1), 1);
  EXPECT_EQ(lines_equal_to(BACK1), 1);
  stop_socat(socat);
  SPORT_RELEASE(1);
  EXPECT_EQ(serial_device_state(1), SerialDeviceState::not_open);
}

// A line read at a later poll tells when it came, not when it was read: the
// computer's clock is compared with the receiver's time by it.
TEST_F(Ports, ALineReadLaterTellsWhenItCame) {
  Pty& gps = device(1);
  const double first_sent = computer_utc_seconds();
  const auto first_steady = Clock::now();
  send(gps.master, "$GPGGA,FIRST\r\n");
  std::this_thread::sleep_for(700ms);
  const double second_sent = computer_utc_seconds();
  send(gps.master, "$GPGGA,SECOND\r\n$GPGSA,CUT");  // the last line has no end yet
  std::this_thread::sleep_for(700ms);

  // This read comes about 1.4 s after the first line was sent and 0.7 s after the second. A time
  // taken at the read would miss the 0.2 s tolerance for both.
  EXPECT_EQ(read_line_of(1), "$GPGGA,FIRST");
  SerialArrival a = serial_last_line_arrival(1);
  EXPECT_NEAR(a.utc_seconds, first_sent, 0.2);
  EXPECT_LT(a.steady - first_steady, 200ms);
  EXPECT_EQ(read_line_of(1), "$GPGGA,SECOND");
  EXPECT_NEAR(serial_last_line_arrival(1).utc_seconds, second_sent, 0.2);

  // A line handed on without its end (the device fell silent in mid-line)
  // came with its newest bytes.
  EXPECT_EQ(read_line_of(1), "$GPGSA,CUT");
  EXPECT_NEAR(serial_last_line_arrival(1).utc_seconds, second_sent, 0.2);

  // A purge forgets the line ends it threw away.
  send(gps.master, "$GPGGA,GONE\r\n");
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) > 0; }, 2s));
  SPORT_PURGE(1, 3);
  // Makes a stale time visible: had the purge kept the arrival of "GONE", the next line would be
  // dated at least 0.5 s too early, outside the tolerance.
  std::this_thread::sleep_for(500ms);
  const double third_sent = computer_utc_seconds();
  send(gps.master, "$GPGGA,THIRD\r\n");
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) > 0; }, 2s));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(read_line_of(1), "$GPGGA,THIRD");
  EXPECT_NEAR(serial_last_line_arrival(1).utc_seconds, third_sent, 0.2);
}

TEST_F(Ports, EveryWayADeviceDisappearsIsNoticed) {
  serial_set_retry_interval(100ms);
  struct Case {
    const char* name;
    bool close_device;  // the pseudo-terminal itself goes
    bool remove_link;   // the COM1 entry goes for a while
  };
  const Case cases[] = {
      {"device closed and its link removed", true, true},
      {"device closed, link left dangling", true, false},
      {"link removed, device still there", false, true},
      {"link pointed at another device", false, false},
  };
  Pty* current = &device(1);
  int episodes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.close_device) close_pty(*current);
    if (c.remove_link) unlink("COM1");
    // In the last case the link is swapped with hardly any gap, so the loss is not awaited
    // separately; its message is checked after the return.
    if (c.close_device || c.remove_link) {
      ASSERT_TRUE(wait_for([&] { return lines_equal_to(LOST1) == episodes + 1; }, 2s));
    }
    ptys.push_back(make_pty());
    current = &ptys.back();
    link_port(1, current->name);
    ASSERT_TRUE(wait_for([&] { return lines_equal_to(BACK1) == episodes + 1; }, 2s));
    ++episodes;
    EXPECT_EQ(lines_equal_to(LOST1), episodes);
    termios t{};
    ASSERT_EQ(tcgetattr(current->slave, &t), 0);
    // SPORT_SET_STATE was called just once, on the first device. Each replacement is a new
    // terminal, so the speed must come from settings the layer remembers.
    EXPECT_EQ(cfgetispeed(&t), B4800) << "line settings applied again";
    send(current->master, "$GPGGA,NEW\r");
    ASSERT_TRUE(wait_for([&] { return data_waiting(1) > 0; }, 2s));
    EXPECT_EQ(read_line_of(1), "$GPGGA,NEW");
  }
}

TEST_F(Ports, TwentyReturnsLeakNoThreadOrDescriptor) {
  serial_set_retry_interval(50ms);
  // A thread checker starts a thread of its own with the first thread the
  // process makes: make one first, so that only the port's thread is counted.
  std::thread([] {}).join();
  const int tasks_before = count_entries("/proc/self/task");
  const int fds_before = count_entries("/proc/self/fd");
  Pty* current = &device(1);
  const int tasks_open = count_entries("/proc/self/task");
  // Includes the pair's two descriptors and what the port holds. Each cycle closes one pair and
  // opens another, so the figure must be the same at the end.
  const int fds_open = count_entries("/proc/self/fd");
  EXPECT_EQ(tasks_open, tasks_before + 1) << "one receiving thread";

  // Fill the buffer past its bound before the first loss: it stays bounded
  // while the device is away and its bytes are still there afterwards.
  send(current->master, std::string(SERIAL_RECEIVE_CAPACITY + 5000, 'Z'));
  // Of the bytes sent, the 5000 in excess of the capacity are dropped.
  ASSERT_TRUE(wait_for([&] { return data_waiting(1) == static_cast<int32_t>(SERIAL_RECEIVE_CAPACITY); }, 2s));

  for (int cycle = 1; cycle <= 20; ++cycle) {
    SCOPED_TRACE(cycle);
    // Closing must come before pop_back, since removing the element does not close its
    // descriptors. The pair in use is the last one in the list throughout.
    close_pty(*current);
    ptys.pop_back();
    unlink("COM1");
    ASSERT_TRUE(wait_for([&] { return lines_equal_to(LOST1) == cycle; }, 2s));
    EXPECT_EQ(data_waiting(1), 0) << "nothing shows while away";
    ptys.push_back(make_pty());
    current = &ptys.back();
    link_port(1, current->name);
    ASSERT_TRUE(wait_for([&] { return lines_equal_to(BACK1) == cycle; }, 2s));
    if (cycle == 1) {
      bool present = false;
      int32_t count = 0;
      EXPECT_EQ(SPORT_PEEK_LINE(1, present, count), 0);
      EXPECT_EQ(count, static_cast<int32_t>(SERIAL_RECEIVE_CAPACITY)) << "kept while away, and no more";
      // Empties the buffer in the first cycle, so later cycles find nothing but their own line.
      EXPECT_EQ(read_line_of(1, SERIAL_RECEIVE_CAPACITY), std::string(SERIAL_RECEIVE_CAPACITY, 'Z'));
    }
    send(current->master, "CYCLE " + std::to_string(cycle) + "\r");
    ASSERT_TRUE(wait_for([&] { return data_waiting(1) > 0; }, 2s));
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(read_line_of(1), "CYCLE " + std::to_string(cycle));
  }
  EXPECT_EQ(lines_equal_to(LOST1), 20);
  EXPECT_EQ(lines_equal_to(BACK1), 20);
  EXPECT_EQ(count_entries("/proc/self/task"), tasks_open);
  EXPECT_EQ(count_entries("/proc/self/fd"), fds_open);

  // The release comes before the device is closed, so this is no twenty-first loss. The thread
  // count checked next requires the receiving thread to have ended by then.
  ASSERT_EQ(SPORT_RELEASE(1), 0);
  close_pty(*current);
  ptys.pop_back();
  EXPECT_EQ(count_entries("/proc/self/task"), tasks_before);
  EXPECT_EQ(count_entries("/proc/self/fd"), fds_before);
}

}  // namespace
