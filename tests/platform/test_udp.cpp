// The bridge feed: datagrams reach a socket of the test, a failure is told
// once, and sending never waits for the network.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/udp.h"
#include "tests/support/udp_receiver.h"

namespace {

using Receiver = UdpReceiver;

int lines_mentioning(const std::string& what) {
  int n = 0;
  for (const auto& line : written_lines(MAIN_WINDOW)) n += line.find(what) != std::string::npos;
  return n;
}

TEST(BridgeFeed, DatagramsArriveOneSentenceEach) {
  Receiver plotter;
  udp_feed_start("127.0.0.1:" + std::to_string(plotter.port));
  udp_feed_send("$IITLL,01,5730.1234,N,00659.8765,W,WHALE 1,091203.00,T,*4F\r\n");
  udp_feed_send("$IITLL,02,5730.1234,N,00659.8765,W,WHALE 2,091203.00,T,*4F\r\n");
  EXPECT_EQ(plotter.next(), "$IITLL,01,5730.1234,N,00659.8765,W,WHALE 1,091203.00,T,*4F\r\n");
  EXPECT_EQ(plotter.next(), "$IITLL,02,5730.1234,N,00659.8765,W,WHALE 2,091203.00,T,*4F\r\n");
  udp_feed_stop();
}

// Local and remote address ("0100007F:1F90") of each UDP socket of this process.
std::vector<std::pair<std::string, std::string>> own_udp_sockets() {
  std::set<std::string> inodes;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
  }
  std::vector<std::pair<std::string, std::string>> sockets;
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    if (inodes.count(inode)) sockets.emplace_back(local, remote);
  }
  return sockets;
}

// The feed's socket is connected to the plotter: bound to the interface that
// reaches it, never open on every interface.
TEST(BridgeFeed, TheSocketIsConnectedToThePlotter) {
  Receiver plotter;
  udp_feed_start("127.0.0.1:" + std::to_string(plotter.port));
  udp_feed_send("$IITLL,01\r\n");
  ASSERT_EQ(plotter.next(), "$IITLL,01\r\n");
  char peer[32];
  std::snprintf(peer, sizeof peer, "0100007F:%04X", static_cast<unsigned>(plotter.port));
  bool connected = false;
  for (const auto& [local, remote] : own_udp_sockets()) {
    EXPECT_NE(local.substr(0, 9), "00000000:") << "a socket open on every interface: " << local;
    connected = connected || remote == peer;
  }
  EXPECT_TRUE(connected) << "no socket of the feed has the plotter as its peer " << peer;
  udp_feed_stop();
}

TEST(BridgeFeed, AFailureIsToldOnceAndTheNextSendTriesAgain) {
  clear_written_lines();
  // Port 0 cannot be sent to: every send fails at once, without a network.
  udp_feed_start("127.0.0.1:0");
  for (int i = 0; i < 5; ++i) udp_feed_send("$IITLL\r\n");
  udp_feed_stop();
  EXPECT_EQ(lines_mentioning(" BRIDGE FEED: CANNOT SEND TO 127.0.0.1:0: "), 1);

}

// The program's end, whichever way it comes, sends what is waiting; the main
// program sending on afterwards finds no feed and goes on.
TEST(BridgeFeed, TheProgramsEndSendsWhatIsWaitingAndStopsTheFeed) {
  Receiver plotter;
  udp_feed_start(plotter.address());
  at_program_end(udp_feed_stop);
  for (char n : {'1', '2', '3'}) udp_feed_send(std::string("$IITLL,0") + n + "\r\n");
  run_program_end_routines();
  for (char n : {'1', '2', '3'}) EXPECT_EQ(plotter.next(), std::string("$IITLL,0") + n + "\r\n");
  udp_feed_send("$IITLL,04\r\n");
  EXPECT_EQ(plotter.next(300), "");
}

}  // namespace
