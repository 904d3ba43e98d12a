#include "platform/udp.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/textio.h"

namespace {

constexpr std::size_t MAX_WAITING = 64;  // datagrams queued before the oldest go

// How long stopping waits for the sender to send what is waiting. A name
// lookup that hangs (no name server at sea) must not keep the program from
// ending: the sender is then left to the end of the process.
constexpr auto STOP_WAIT = std::chrono::seconds(2);

struct Feed {
  std::string host, port, target;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> waiting;
  bool stopping = false;
  bool finished = false;  // the sender has sent what it will and let go of the feed
  std::condition_variable done;
  std::thread sender;
};

// The running feed. Taken under `feed_guard`, so a datagram sent by the main
// program while the program ends never meets a feed being taken down.
std::mutex feed_guard;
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
  // Port 0 names no port: sendto refuses it, but a connected socket would
  // take it and send nowhere without a word.
  if (reinterpret_cast<sockaddr_in*>(&link.address)->sin_port == 0) return std::strerror(EINVAL);
  link.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (link.fd < 0) return std::strerror(errno);
  int yes = 1;  // a broadcast address is a usual way to reach every plotter on the bridge
  setsockopt(link.fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
  // Connected to the plotter, the socket is bound to the interface that
  // reaches it and takes datagrams from the plotter alone: it does not show
  // as a port open on every interface (0.0.0.0), which it never reads.
  if (connect(link.fd, reinterpret_cast<sockaddr*>(&link.address), link.length) != 0) return std::strerror(errno);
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
  ssize_t sent = send(link.fd, datagram.data(), datagram.size(), MSG_NOSIGNAL);
  // A connected socket hears of a datagram that found no one listening (a
  // plotter switched off) at the next send. The feed goes on regardless, as
  // it always has: that send is made again once.
  if (sent < 0 && errno == ECONNREFUSED) sent = send(link.fd, datagram.data(), datagram.size(), MSG_NOSIGNAL);
  if (sent < 0) {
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
  f.finished = true;
  f.done.notify_all();
}

}  // namespace

void udp_feed_start(const std::string& host_port) {
  udp_feed_stop();
  auto* f = new Feed;
  auto colon = host_port.rfind(':');
  f->host = host_port.substr(0, colon);
  f->port = colon == std::string::npos ? "" : host_port.substr(colon + 1);
  f->target = host_port;
  f->sender = std::thread(run_sender, std::ref(*f));
  std::lock_guard guard(feed_guard);
  feed = f;
}

void udp_feed_send(std::string datagram) {
  std::lock_guard guard(feed_guard);
  if (!feed) return;
  {
    std::lock_guard lock(feed->mutex);
    if (feed->waiting.size() >= MAX_WAITING) feed->waiting.pop_front();
    feed->waiting.push_back(std::move(datagram));
  }
  feed->wake.notify_one();
}

void udp_feed_stop() {
  Feed* f = nullptr;
  {
    std::lock_guard guard(feed_guard);
    std::swap(f, feed);
  }
  if (!f) return;
  std::unique_lock lock(f->mutex);
  f->stopping = true;
  f->wake.notify_one();
  if (f->done.wait_for(lock, STOP_WAIT, [f] { return f->finished; })) {
    lock.unlock();
    f->sender.join();
    delete f;
  } else {
    lock.unlock();
    f->sender.detach();  // still waiting on the network: it keeps the feed
  }
}
