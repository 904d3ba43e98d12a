#include "platform/udp.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/textio.h"

namespace {

constexpr std::size_t MAX_WAITING = 64;  // datagrams queued before the oldest go

struct Feed {
  std::string host, port, target;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> waiting;
  bool stopping = false;
  std::thread sender;
};

Feed* feed = nullptr;

// The address and an open socket, or an error text.
struct Link {
  int fd = -1;
  sockaddr_storage address{};
  socklen_t length = 0;
  void close_link() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

std::string open_link(Feed& f, Link& link) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(f.host.c_str(), f.port.c_str(), &hints, &found);
  if (rc != 0) return gai_strerror(rc);
  std::memcpy(&link.address, found->ai_addr, found->ai_addrlen);
  link.length = found->ai_addrlen;
  freeaddrinfo(found);
  link.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (link.fd < 0) return std::strerror(errno);
  int yes = 1;  // a broadcast address is a usual way to reach every plotter on the bridge
  setsockopt(link.fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
  return "";
}

std::string send_one(Feed& f, Link& link, const std::string& datagram) {
  if (link.fd < 0) {
    std::string error = open_link(f, link);
    if (!error.empty()) {
      link.close_link();
      return error;
    }
  }
  if (sendto(link.fd, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&link.address),
             link.length) < 0) {
    std::string error = std::strerror(errno);
    link.close_link();  // look the address up again next time: the plotter may have moved
    return error;
  }
  return "";
}

void run_sender(Feed& f) {
  Link link;
  bool told = false;  // a failure has been told and nothing got through since
  std::unique_lock lock(f.mutex);
  for (;;) {
    f.wake.wait(lock, [&] { return f.stopping || !f.waiting.empty(); });
    if (f.waiting.empty()) break;  // stopping with nothing left
    std::string datagram = std::move(f.waiting.front());
    f.waiting.pop_front();
    lock.unlock();
    std::string error = send_one(f, link, datagram);
    if (error.empty()) {
      told = false;
    } else if (!told) {
      write_line(MAIN_WINDOW, " BRIDGE FEED: CANNOT SEND TO " + f.target + ": " + error);
      told = true;
    }
    lock.lock();
  }
  link.close_link();
}

}  // namespace

void udp_feed_start(const std::string& host_port) {
  udp_feed_stop();
  feed = new Feed;
  auto colon = host_port.rfind(':');
  feed->host = host_port.substr(0, colon);
  feed->port = colon == std::string::npos ? "" : host_port.substr(colon + 1);
  feed->target = host_port;
  feed->sender = std::thread(run_sender, std::ref(*feed));
}

void udp_feed_send(std::string datagram) {
  if (!feed) return;
  {
    std::lock_guard lock(feed->mutex);
    if (feed->waiting.size() >= MAX_WAITING) feed->waiting.pop_front();
    feed->waiting.push_back(std::move(datagram));
  }
  feed->wake.notify_one();
}

void udp_feed_stop() {
  if (!feed) return;
  {
    std::lock_guard lock(feed->mutex);
    feed->stopping = true;
  }
  feed->wake.notify_one();
  feed->sender.join();
  delete feed;
  feed = nullptr;
}
