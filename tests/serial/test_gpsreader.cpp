// The GPS reader on a real pseudo-terminal: the test plays the receiver on the
// master side, writing lines with CR LF as a receiver does; the reader opens
// the slave through a COM2 link in a scratch working directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/devicelog.h"
#include "platform/serial.h"
#include "serial/gpshealth.h"
#include "serial/gpsreader.h"
#include "tests/serial/gps_captures.h"
#include "tests/support/device_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The refused lines of the last minute, as the health strip shows them.
unsigned refused_last_minute() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return gps_health_record().refused.last_minute(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

const std::string GGA_A = "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53";
const double LAT_A = -(45 + 27.458 / 60), LON_A = 167 + 9.165 / 60;
const std::string GGA_B = "$GPGGA,225310,3212.000,N,11712.300,W,1";  // no checksum
const double LAT_B = 32 + 12.0 / 60, LON_B = -(117 + 12.3 / 60);
const std::string GGA_C = "$GPGGA,225312,0030.000,N,00015.000,E";
const double LAT_C = 0.5, LON_C = 0.25;
const std::string RMC = "$GPRMC,225308,A,4527.458,S,16709.165,E,000.0,094.5,060601,024.1,E*6D";
const std::string NO_FIX = "$GPGGA,,,,,,0,00,,,M,,M,,*66";

class GpsPort : public ::testing::Test {
 protected:
  static constexpr int32_t PORT = 2;

  void SetUp() override {
    devices_.emplace("gpsreader");
    ASSERT_TRUE(devices_->add_device(PORT));
    ASSERT_TRUE(open_device_log());
    ASSERT_EQ(SPORT_CONNECT(PORT), 0);
    ASSERT_EQ(SPORT_SET_STATE(PORT, 4800, 0, 8, 0), 0);
    SENTID = "GGA";
    LAYOUT = "(7X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1)";
  }

  void TearDown() override {
    SPORT_RELEASE(PORT);
    close_device_log();
    devices_.reset();
  }

  // The receiver sends these lines, each ended by CR LF; returns once the
  // serial layer holds them all.
  void receiver_sends(const std::vector<std::string>& lines) {
    std::string bytes;
    int32_t expected = 0;
    for (const auto& l : lines) {
      bytes += l + "\r\n";
      for (char c : l) expected += (c != '\r' && c != '\n');
    }
    ASSERT_TRUE(devices_->device_sends(PORT, bytes)) << "the serial layer did not get all " << lines.size() << " lines";
    bool present = false;
    int32_t count = -1;
    SPORT_PEEK_DATA(PORT, present, count);
    ASSERT_EQ(count, expected);
  }

  bool line_waiting() {
    bool present = false;
    int32_t count = 0;
    SPORT_PEEK_LINE(PORT, present, count);
    return present;
  }

  void poll(int32_t logsw = 1) { GETLATLONGXX(XLAT, XLONG, SENTID, LAYOUT, logsw, PORT); }

  std::vector<std::string> device_log() {
    std::vector<std::string> lines;
    std::ifstream in(devices_->path() / "GPS.ERR", std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  // FIELDS as the log shows it: characters 8 to 47, 40 wide.
  static std::string fields_of(const std::string& line) {
    std::string f = line.size() > 7 ? line.substr(7, 40) : "";
    f.resize(40, ' ');
    return f;
  }

  std::optional<DeviceDir> devices_;
  double XLAT = 11.0, XLONG = 22.0;
  Text<3> SENTID;
  Text<40> LAYOUT;
};

TEST_F(GpsPort, NothingWaitingLeavesThePosition) {
  poll();
  EXPECT_EQ(XLAT, 11.0);
  EXPECT_EQ(XLONG, 22.0);
  EXPECT_TRUE(device_log().empty());
}

TEST_F(GpsPort, TheLastOfSeveralSentencesSetsThePosition) {
  receiver_sends({GGA_A, GGA_B, GGA_C});
  poll();
  EXPECT_DOUBLE_EQ(XLAT, LAT_C);
  EXPECT_DOUBLE_EQ(XLONG, LON_C);
  EXPECT_FALSE(line_waiting());
  const std::vector<std::string> want = {GGA_A, fields_of(GGA_A), GGA_B, fields_of(GGA_B), GGA_C, fields_of(GGA_C)};
  EXPECT_EQ(device_log(), want);
}

TEST_F(GpsPort, OtherTypesAreSkippedButLogged) {
  receiver_sends({GGA_A, RMC});
  poll();
  EXPECT_DOUBLE_EQ(XLAT, LAT_A);
  EXPECT_DOUBLE_EQ(XLONG, LON_A);
  const std::vector<std::string> want = {GGA_A, fields_of(GGA_A), RMC};
  EXPECT_EQ(device_log(), want);
}

TEST_F(GpsPort, AnEvenSwitchCopiesNothing) {
  receiver_sends({GGA_A, RMC, GGA_B});
  poll(2);
  EXPECT_DOUBLE_EQ(XLAT, LAT_B);
  EXPECT_DOUBLE_EQ(XLONG, LON_B);
  EXPECT_TRUE(device_log().empty());
}

TEST_F(GpsPort, AFieldThatDoesNotFitIsSkippedAndTheReadingGoesOn) {
  receiver_sends({GGA_A, NO_FIX, GGA_B, GGA_C});
  poll();
  EXPECT_DOUBLE_EQ(XLAT, LAT_C) << "the newest sentence with a position counts";
  EXPECT_DOUBLE_EQ(XLONG, LON_C);
  EXPECT_FALSE(line_waiting());
  const std::vector<std::string> want = {GGA_A, fields_of(GGA_A), NO_FIX, fields_of(NO_FIX), GGA_B,
                                         fields_of(GGA_B), GGA_C, fields_of(GGA_C)};
  EXPECT_EQ(device_log(), want);
}

TEST_F(GpsPort, AfterALossOfFixTheFirstPollTakesTheNewPosition) {
  // A minute without a fix leaves sixty sentences that do not fit; the fix
  // that follows them moves the ship at the very next poll.
  std::vector<std::string> lines(60, NO_FIX);
  lines.push_back(GGA_B);
  receiver_sends(lines);
  poll();
  EXPECT_DOUBLE_EQ(XLAT, LAT_B);
  EXPECT_DOUBLE_EQ(XLONG, LON_B);
  EXPECT_FALSE(line_waiting());
}

TEST_F(GpsPort, AGarbledSentenceNeverMovesTheShip) {
  std::string garbled = GGA_A;
  garbled[16] = '9';  // 4597.458: one digit hit by noise, the checksum as sent
  receiver_sends({GGA_B, garbled, RMC});
  poll();
  EXPECT_DOUBLE_EQ(XLAT, LAT_B);
  EXPECT_DOUBLE_EQ(XLONG, LON_B);
  EXPECT_FALSE(line_waiting()) << "a garbled sentence does not stop the reading";
  const std::vector<std::string> want = {GGA_B, fields_of(GGA_B), garbled, fields_of(garbled), RMC};
  EXPECT_EQ(device_log(), want);
}

TEST_F(GpsPort, BadLinesDoNoHarm) {
  const std::string nuls = "$GPGGA,225308,45"s + "\0"s + "27.458,S,"s + "\0\0\0"s + "09.165,E";
  const std::string long_junk(2000, 'Z');
  const std::string long_gga = GGA_A + std::string(1937, '7');  // 2000 characters
  receiver_sends({nuls, long_junk, "$GPGGA", "", long_gga, std::string(5, '\0'), GGA_B});
  ASSERT_EQ(nuls.size(), 37u);
  for (int i = 0; i < 10 && line_waiting(); ++i) poll();
  EXPECT_FALSE(line_waiting());
  EXPECT_DOUBLE_EQ(XLAT, LAT_B);
  EXPECT_DOUBLE_EQ(XLONG, LON_B);
  // Every line reached the log, none longer than the reader's 1024 characters.
  const auto log = device_log();
  ASSERT_FALSE(log.empty());
  for (const auto& l : log) EXPECT_LE(l.size(), 1024u);
  EXPECT_EQ(log.back(), fields_of(GGA_B));
}

TEST_F(GpsPort, RefusedSentencesAreLoggedCountedAndTheReadingGoesOn) {
  const std::vector<std::string> refused = {
      sentence("GPGGA,225309,9999.999,N,99999.999,E,1,05,2.1,14.7,M,1.1,M,,"),  // beyond any position
      sentence("GPGGA,225309,4575.000,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,"),  // 75 minutes
      sentence("GPGGA,225309,4527.458,X,16709.165,E,1,05,2.1,14.7,M,1.1,M,,"),  // no hemisphere
      sentence("GPGGA,225309,4527.458,S,16709.165,E,0,00,,,M,,M,,"),            // no fix, says the receiver
  };
  reset_gps_reader_counts();
  receiver_sends({GGA_B, refused[0], refused[1], RMC, refused[2], refused[3]});
  poll();
  EXPECT_DOUBLE_EQ(XLAT, LAT_B) << "no refused sentence moves the ship";
  EXPECT_DOUBLE_EQ(XLONG, LON_B);
  EXPECT_FALSE(line_waiting()) << "a refused sentence does not stop the reading";
  const std::vector<std::string> want = {GGA_B,       fields_of(GGA_B),       refused[0], fields_of(refused[0]),
                                         refused[1],  fields_of(refused[1]),  RMC,        refused[2],
                                         fields_of(refused[2]), refused[3], fields_of(refused[3])};
  EXPECT_EQ(device_log(), want);

  const GpsReaderCounts& n = gps_reader_counts();
  EXPECT_EQ(n.lines, 6u);
  EXPECT_EQ(n.sentences, 5u);
  EXPECT_EQ(n.positions, 1u);
  // Refused: the three that cannot be a position; the receiver's own "no fix"
  // is not a fault of the line.
  EXPECT_EQ(refused_last_minute(), 3u);

  // The counts go on from poll to poll.
  receiver_sends({GGA_A, NO_FIX});
  poll();
  EXPECT_DOUBLE_EQ(XLAT, LAT_A);
  EXPECT_EQ(n.lines, 8u);
  EXPECT_EQ(n.sentences, 7u);
  EXPECT_EQ(n.positions, 2u);
  EXPECT_EQ(refused_last_minute(), 3u) << "a sentence without a fix is not refused";
}

// Each receiver's capture, sentence by sentence as the receiver sent it: after
// every line the position is that of the newest sentence stating one, and
// lines without a fix, of other types or cut short change nothing.
TEST_F(GpsPort, RealReceiverCaptures) {
  std::vector<std::string> want_log;
  for (const auto& rx : RECEIVER_LAYOUTS) {
    SENTID = rx.type;
    LAYOUT = rx.layout;
    XLAT = 0.0;  // as at start-up, before the first fix
    XLONG = 0.0;
    double want_lat = 0.0, want_lon = 0.0;
    int positions = 0;
    for (const auto& line : capture_lines(rx.file)) {
      double lat, lon;
      if (stated_position(line, rx.type, lat, lon)) {
        want_lat = lat;
        want_lon = lon;
        ++positions;
      }
      want_log.push_back(line);
      if (line.size() >= 6 && line.compare(3, 3, rx.type) == 0) want_log.push_back(fields_of(line));
      receiver_sends({line});
      poll();
      ASSERT_FALSE(line_waiting()) << rx.file << ": " << line;
      // To 1e-9 degrees: far finer than the 0.001 minute the coarsest receiver states.
      ASSERT_NEAR(XLAT, want_lat, 1e-9) << rx.file << " " << rx.type << ": " << line;
      ASSERT_NEAR(XLONG, want_lon, 1e-9) << rx.file << " " << rx.type << ": " << line;
    }
    EXPECT_GT(positions, 0) << rx.file;
  }
  // Every line copied to the log as sent, each sentence of the type followed by its fields.
  EXPECT_EQ(device_log(), want_log);
}

}  // namespace
