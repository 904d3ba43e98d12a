// The bridge feed: datagrams reach a socket of the test, a failure is told
// once, and sending never waits for the network.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/udp.h"

namespace {

struct Receiver {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  int port = 0;
  Receiver() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
  }
  ~Receiver() { close(fd); }
  // The next datagram, or "" after two seconds.
  std::string next() {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) != 1) return "";
    char buffer[512];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, n) : "";
  }
};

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

}  // namespace
