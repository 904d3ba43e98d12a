// The bearing reader on a real pseudo-terminal: the test plays the bearing
// device on the master side; the reader opens the slave through a COM1 link
// in a scratch working directory, as it would a real device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/devicelog.h"
#include "platform/serial.h"
#include "serial/bearingreader.h"
#include "tests/support/device_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> file_lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class BearingPort : public ::testing::Test {
 protected:
  static constexpr int32_t PORT = 1;

  void SetUp() override {
    devices_.emplace("bearingreader");
    ASSERT_TRUE(devices_->add_device(PORT));

    ASSERT_TRUE(open_device_log());
    ASSERT_EQ(SPORT_CONNECT(PORT), 0);
    ASSERT_EQ(SPORT_SET_STATE(PORT, 9600, 0, 8, 0), 0);
  }

  void TearDown() override {
    SPORT_RELEASE(PORT);
    close_device_log();
    devices_.reset();
  }

  // The device sends bytes; returns once the serial layer has them all
  // (counted without CR and LF, as the layer counts them).
  void device_sends(const std::string& bytes) {
    ASSERT_TRUE(devices_->device_sends(PORT, bytes)) << "the serial layer never saw " << bytes.size() << " bytes";
    int32_t expected = 0;
    for (char c : bytes) expected += (c != '\r' && c != '\n');
    bool present = false;
    int32_t count = -1;
    SPORT_PEEK_DATA(PORT, present, count);
    ASSERT_EQ(count, expected);
  }


  bool port_is_empty() {
    bool present = true;
    int32_t count = -1;
    SPORT_PEEK_DATA(PORT, present, count);
    return !present;
  }

  std::vector<std::string> device_log() { return file_lines(devices_->path() / "GPS.ERR"); }

  std::optional<DeviceDir> devices_;
};

struct Case {
  const char* name;
  std::string bytes;       // what the device sends
  double before;           // the bearing variable before the call
  double after;            // and after it
  std::vector<std::string> log;  // lines GPS.ERR gains
};

TEST_F(BearingPort, MessagesAsTheyArrive) {
  const std::vector<Case> cases = {
      {"one message: raw bytes, the text, the value", "$123.4#", -999.0, 123.4, {"$123.4#", " 123.4", " 123.4"}},
      {"two messages: the first is taken, the second dropped", "$45#$90#", -999.0, 45.0, {"$45#$90#", " 45", " 45"}},
      {"hash right after the dollar is skipped: '#5' is no number", "$#5#", -999.0, -999.0, {"$#5#", " #5", " -999"}},
      {"no hash: no bearing, the bytes are used up", "$12.5", 33.0, 33.0, {"$12.5"}},
      {"only CR LF: an empty line in the log, no bearing", "\r\n", 33.0, 33.0, {""}},
      {"ten bytes are still taken; noise around the message ignored", "xx$ 7.5#yy", -999.0, 7.5,
       {"xx$ 7.5#yy", "  7.5", " 7.5"}},
      {"CR LF after the message are not logged", "$270#\r\n", -999.0, 270.0, {"$270#", " 270", " 270"}},
      {"a text that is no number", "$abc#", -999.0, -999.0, {"$abc#", " abc", " -999"}},
      {"an empty value (leading comma) is no number", "$,5#", -999.0, -999.0, {"$,5#", " ,5", " -999"}},
      {"a number that runs into letters is no number", "$12ab#", -999.0, -999.0, {"$12ab#", " 12ab", " -999"}},
      {"exponent form", "$1.5e2#", -999.0, 150.0, {"$1.5e2#", " 1.5e2", " 150"}},
      {"negative bearing", "$-10.25#", -999.0, -10.25, {"$-10.25#", " -10.25", " -10.25"}},
      {"what follows the number after a blank is ignored", "$12 x#", -999.0, 12.0, {"$12 x#", " 12 x", " 12"}},
      {"a value logged in full precision", "$0.1#", -999.0, 0.1, {"$0.1#", " 0.1", " 0.1"}},
      {"a message without a text between the marks", "$#", 33.0, 33.0, {"$#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t logged = device_log().size();
    const uint64_t counted = bearing_messages_read();
    device_sends(c.bytes);
    double bearing = c.before;
    GETBEARING(bearing, PORT);
    EXPECT_EQ(bearing, c.after);
    std::vector<std::string> log = device_log();
    std::vector<std::string> gained(log.begin() + static_cast<long>(logged), log.end());
    EXPECT_EQ(gained, c.log);
    // A message found, a bearing or not, counts for the device's health.
    EXPECT_EQ(bearing_messages_read() - counted, c.log.size() > 1 ? 1u : 0u);
    EXPECT_TRUE(port_is_empty()) << "the reader left bytes on the port";
  }
}

TEST_F(BearingPort, MoreThanTenBytesArePurgedAndTheNextMessageIsRead) {
  device_sends("$123.4#$45#");  // eleven bytes
  double bearing = 33.0;
  GETBEARING(bearing, PORT);
  EXPECT_EQ(bearing, 33.0);
  EXPECT_TRUE(device_log().empty()) << "a purge logs nothing";
  EXPECT_TRUE(port_is_empty());

  device_sends("$9#");
  GETBEARING(bearing, PORT);
  EXPECT_EQ(bearing, 9.0);
  EXPECT_EQ(device_log(), (std::vector<std::string>{"$9#", " 9", " 9"}));
}

TEST_F(BearingPort, NothingWaitingAndAPortNeverOpened) {
  double bearing = 33.0;
  GETBEARING(bearing, PORT);
  EXPECT_EQ(bearing, 33.0);
  GETBEARING(bearing, 3);  // no such device opened: the layer reports nothing
  EXPECT_EQ(bearing, 33.0);
  EXPECT_TRUE(device_log().empty());
}

TEST_F(BearingPort, AMessageSplitBetweenTwoCallsIsLost) {
  device_sends("$12");
  double bearing = 33.0;
  GETBEARING(bearing, PORT);
  device_sends("3.4#");
  GETBEARING(bearing, PORT);
  EXPECT_EQ(bearing, 33.0);
  EXPECT_EQ(device_log(), (std::vector<std::string>{"$12", "3.4#"}));
}

}  // namespace

// The reader without a port: the bytes in, the first message's text and
// number out.
TEST(BearingMessageText, FirstMessageIsFoundAndRead) {
  const struct {
    const char* bytes;
    bool found;
    const char* text;
    bool readable;
    double bearing;
  } cases[] = {
      {"xx$123.4#yy", true, "123.4", true, 123.4},
      {"$45#$90#", true, "45", true, 45.0},
      {"$#5#", true, "#5", false, 0},
      {"$1e999#", true, "1e999", false, 0},  // beyond a double: no number
      {"$12", false, "", false, 0},
      {"", false, "", false, 0},
  };
  for (const auto& c : cases) {
    BearingMessage m = read_bearing_message(c.bytes);
    EXPECT_EQ(m.found, c.found) << c.bytes;
    EXPECT_EQ(m.text, c.text) << c.bytes;
    EXPECT_EQ(m.readable, c.readable) << c.bytes;
    if (c.readable) {
      EXPECT_EQ(m.bearing, c.bearing) << c.bytes;
    }
  }
}
