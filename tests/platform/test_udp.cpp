// The bridge feed: datagrams reach a socket of the test, a failure is told
// once, and sending never waits for the network.
#include <gtest/gtest.h>

#include <string>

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
