// Serial ports on POSIX termios. Each open port has a receiving thread that
// reads the device as bytes come and keeps them, CR and LF included, in the
// port's buffer; the peek and read operations, called from the system's main
// thread, take from that buffer under the port's lock. A carriage return ends
// a line, and so does a line feed that does not follow one.
//
// A device that fails (a read error, a hang-up, its node gone or replaced) is
// closed and opened again from its path every second with the same line
// settings. Meanwhile the port looks empty to the system, and the operator is
// told once when the device is lost and once when it is back.
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/serial_internal.h"
#include "platform/textio.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr char CR = '\r';
constexpr char LF = '\n';

bool line_end(char c) { return c == CR || c == LF; }

struct LineSettings {
  bool given = false;  // false until SPORT_SET_STATE: the device keeps its speed
  speed_t speed = B9600;
  tcflag_t size = CS8;
  tcflag_t parity = 0;  // 0, PARENB, or PARENB | PARODD
  tcflag_t stop = 0;    // 0 or CSTOPB
};

struct Port {
  int number = 0;
  std::string path;       // as the operator knows it: COMn or /dev/ttyS<n-1>
  std::string open_path;  // the same, absolute, for opening it again

  std::mutex m;
  std::condition_variable arrived;
  std::deque<char> bytes;       // received and not yet delivered
  std::size_t data_count = 0;   // of those, the bytes other than CR and LF
  Clock::time_point last_byte;  // when the newest byte came
  SerialArrival last_arrival;   // of the newest bytes, on both clocks

  // When each line end still waiting came, by its place in the stream of
  // bytes received (front_place: the place of bytes.front()), so that a
  // line read at a later poll still tells when the device sent it.
  struct LineEnd {
    uint64_t place;
    SerialArrival when;
  };
  std::deque<LineEnd> line_ends;
  uint64_t front_place = 0;
  SerialArrival delivered_line;  // when the line last delivered came
  int fd = -1;                  // -1 while the device is away
  bool away = false;
  LineSettings settings;

  int wake[2] = {-1, -1};  // written once to stop the receiving thread
  std::thread receiver;
};

std::mutex table_mutex;
// Never destroyed: receiving threads may still run while the program exits.
auto& ports = *new std::map<int32_t, std::shared_ptr<Port>>;
std::atomic<bool> exiting{false};

std::shared_ptr<Port> find_port(int32_t port) {
  std::lock_guard<std::mutex> lock(table_mutex);
  auto it = ports.find(port);
  return it == ports.end() ? nullptr : it->second;
}

void blank_fill(char* buffer, std::size_t from, std::size_t length) {
  if (buffer != nullptr && from < length) std::memset(buffer + from, ' ', length - from);
}

// Buffer handling; the port's lock is held by the caller.

void pop_front(Port& p) {
  if (!line_end(p.bytes.front())) --p.data_count;
  p.bytes.pop_front();
  ++p.front_place;
  while (!p.line_ends.empty() && p.line_ends.front().place < p.front_place) p.line_ends.pop_front();
}

void push_byte(Port& p, char c) {
  if (line_end(c)) p.line_ends.push_back({p.front_place + p.bytes.size(), p.last_arrival});
  p.bytes.push_back(c);
  if (!line_end(c)) ++p.data_count;
}

// When the buffer is full the oldest bytes go: the newest position is the one
// the ship's plot needs. The buffer then starts at the next line end still in
// it, so that the first line delivered is never the cut tail of an older one.
// A device that sends nothing but an endless line keeps only its newest bytes.
void store(Port& p, const char* data, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) push_byte(p, data[i]);
  if (p.bytes.size() <= SERIAL_RECEIVE_CAPACITY) return;
  char last = 0;
  while (p.bytes.size() > SERIAL_RECEIVE_CAPACITY) {
    last = p.bytes.front();
    pop_front(p);
  }
  if (line_end(last)) return;
  auto end = std::find_if(p.bytes.begin(), p.bytes.end(), line_end);
  if (end == p.bytes.end()) return;
  auto through = std::distance(p.bytes.begin(), end) + 1;
  for (auto i = 0; i < through; ++i) pop_front(p);
}

void discard_all(Port& p) {
  p.front_place += p.bytes.size();
  p.bytes.clear();
  p.line_ends.clear();
  p.data_count = 0;
}

// A line ends at its carriage return, or at a line feed for a receiver that
// sends LF alone. Line ends before a line has begun are skipped, so the LF of
// a CR LF pair ends nothing: it only follows the line its CR ended.

// Length of the next line so far (leading CR and LF skipped), and whether its
// line end has come. Stops counting at limit.
std::size_t next_line(const Port& p, std::size_t limit, bool& ended) {
  ended = false;
  std::size_t chars = 0;
  bool begun = false;
  for (char c : p.bytes) {
    if (line_end(c)) {
      if (begun) {
        ended = true;
        break;
      }
      continue;
    }
    begun = true;
    if (++chars >= limit) break;
  }
  return chars;
}

// Moves up to length characters of the next line into buffer, without CR and
// LF; consumes the line's end when the line fits. Notes when the line came:
// when its end came, or, for a line handed on without one, its newest bytes.
std::size_t take_line(Port& p, char* buffer, std::size_t length) {
  while (!p.bytes.empty() && line_end(p.bytes.front())) pop_front(p);
  p.delivered_line = p.last_arrival;
  std::size_t n = 0;
  while (!p.bytes.empty()) {
    char c = p.bytes.front();
    if (line_end(c)) {
      if (!p.line_ends.empty() && p.line_ends.front().place == p.front_place)
        p.delivered_line = p.line_ends.front().when;
      pop_front(p);
      break;
    }
    if (n == length) break;
    buffer[n++] = c;
    pop_front(p);
  }
  return n;
}

// Device handling.

const struct {
  int32_t baud;
  speed_t speed;
} speeds[] = {
    {50, B50},         {75, B75},         {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

}  // namespace

bool serial_speed_supported(int32_t baud) {
  return std::any_of(std::begin(speeds), std::end(speeds), [&](const auto& e) { return e.baud == baud; });
}

namespace {

// Raw mode (no echo, no translation of CR or LF, bytes as they come) with the
// given line settings. Returns 0 or an errno value.
int apply_settings(int fd, const LineSettings& s) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return errno;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (s.given) {
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= s.size | s.parity | s.stop;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.parity != 0) t.c_iflag |= INPCK;
    if (cfsetispeed(&t, s.speed) != 0 || cfsetospeed(&t, s.speed) != 0) return errno;
  }
  if (tcsetattr(fd, TCSANOW, &t) != 0) return errno;
  return 0;
}

// Opens the device for the system's own use (no other program may open it;
// it never becomes the controlling terminal). Returns the descriptor, or
// minus an errno value.
int open_device(const std::string& path, const LineSettings& s) {
  int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -errno;
  int err = 0;
  if (ioctl(fd, TIOCEXCL) != 0) err = errno;
  if (err == 0) err = apply_settings(fd, s);
  if (err != 0) {
    close(fd);
    return -err;
  }
  return fd;
}

// The node the port was opened from is gone, or now names another device.
bool node_changed(const Port& p) {
  struct stat now {}, opened {};
  if (stat(p.open_path.c_str(), &now) != 0) return errno == ENOENT || errno == ENOTDIR;
  if (fstat(p.fd, &opened) != 0) return true;
  return now.st_rdev != opened.st_rdev;
}

void tell_operator(const Port& p, const char* what) {
  if (exiting) return;
  write_line(MAIN_WINDOW, " COM PORT " + std::to_string(p.number) + ": DEVICE " + p.path + what);
}

void device_lost(Port& p) {
  {
    std::lock_guard<std::mutex> lock(p.m);
    close(p.fd);
    p.fd = -1;
    p.away = true;
    // The bytes already received stay; an unfinished line is ended here so
    // that the device's first line after its return is not joined to it.
    if (!p.bytes.empty() && !line_end(p.bytes.back())) push_byte(p, CR);
  }
  p.arrived.notify_all();
  tell_operator(p, " LOST. TRYING TO REOPEN IT EVERY SECOND.");
}

bool try_reopen(Port& p) {
  {
    std::lock_guard<std::mutex> lock(p.m);
    int fd = open_device(p.open_path, p.settings);
    if (fd < 0) return false;
    p.fd = fd;
    p.away = false;
    p.last_byte = Clock::now();
  }
  tell_operator(p, " IS BACK.");
  return true;
}

void receive(std::shared_ptr<Port> port) {
  Port& p = *port;
  char chunk[4096];
  auto next_check = Clock::now() + milliseconds(serial_retry_ms.load());
  for (;;) {
    if (p.fd < 0) {
      pollfd w{p.wake[0], POLLIN, 0};
      int r = poll(&w, 1, serial_retry_ms.load());
      if (r > 0) return;
      try_reopen(p);
      next_check = Clock::now() + milliseconds(serial_retry_ms.load());
      continue;
    }
    auto wait = std::chrono::duration_cast<milliseconds>(next_check - Clock::now()).count();
    pollfd fds[2] = {{p.fd, POLLIN, 0}, {p.wake[0], POLLIN, 0}};
    int r = poll(fds, 2, static_cast<int>(std::max<long long>(wait, 0)));
    if (r < 0 && errno != EINTR) {
      std::this_thread::sleep_for(milliseconds(10));
      continue;
    }
    if (r > 0 && fds[1].revents != 0) return;
    bool lost = false;
    if (r > 0 && (fds[0].revents & POLLIN)) {
      // Read and kept under the lock (the fd does not block): a purge
      // between the two would let bytes that came before it through.
      ssize_t n;
      int error = 0;
      {
        std::lock_guard<std::mutex> lock(p.m);
        n = read(p.fd, chunk, sizeof chunk);
        error = errno;
        if (n > 0) {
          p.last_byte = Clock::now();
          p.last_arrival = {p.last_byte, computer_utc_seconds()};
          store(p, chunk, static_cast<std::size_t>(n));
        }
      }
      if (n > 0) {
        p.arrived.notify_all();
      } else if (n == 0 || (error != EAGAIN && error != EINTR)) {
        lost = true;  // hang-up or a dead device
      }
    } else if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      lost = true;
    }
    if (!lost && Clock::now() >= next_check) {
      lost = node_changed(p);
      next_check = Clock::now() + milliseconds(serial_retry_ms.load());
    }
    if (lost) device_lost(p);
  }
}

void stop_messages_at_exit() { exiting = true; }

}  // namespace

std::atomic<int> serial_retry_ms{1000};

std::string serial_device_path(int32_t port) {
  std::string local = "COM" + std::to_string(port);
  struct stat st {};
  // The entry itself counts, even a link whose device is not plugged in:
  // that port must fail to open rather than fall back to another device.
  if (lstat(local.c_str(), &st) == 0) return local;
  return "/dev/ttyS" + std::to_string(port - 1);
}

int32_t SPORT_CONNECT(int32_t port) {
  if (port < 1) return SPORT_NOT_CONNECTED;
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(stop_messages_at_exit); });

  std::lock_guard<std::mutex> lock(table_mutex);
  if (ports.count(port) != 0) return EBUSY;
  auto p = std::make_shared<Port>();
  p->number = port;
  p->path = serial_device_path(port);
  p->open_path = p->path;
  if (p->path.front() != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return errno;
    p->open_path = std::string(cwd) + "/" + p->path;
  }
  int fd = open_device(p->open_path, p->settings);
  if (fd < 0) return -fd;
  if (pipe2(p->wake, O_CLOEXEC) != 0) {
    int err = errno;
    close(fd);
    return err;
  }
  p->fd = fd;
  p->last_byte = Clock::now();
  p->last_arrival = {p->last_byte, computer_utc_seconds()};
  p->delivered_line = p->last_arrival;
  p->receiver = std::thread(receive, p);
  ports[port] = p;
  return 0;
}

int32_t SPORT_SET_STATE(int32_t port, int32_t baud, int32_t parity, int32_t data_bits, int32_t stop_bits) {
  auto p = find_port(port);
  if (!p) return SPORT_NOT_CONNECTED;
  LineSettings s;
  s.given = true;
  auto sp = std::find_if(std::begin(speeds), std::end(speeds), [&](const auto& e) { return e.baud == baud; });
  if (sp == std::end(speeds)) return SPORT_UNSUPPORTED_SPEED;
  s.speed = sp->speed;
  switch (parity) {
    case 0: s.parity = 0; break;
    case 1: s.parity = PARENB | PARODD; break;
    case 2: s.parity = PARENB; break;
    default: return SPORT_NOT_CONNECTED;
  }
  switch (data_bits) {
    case 5: s.size = CS5; break;
    case 6: s.size = CS6; break;
    case 7: s.size = CS7; break;
    case 8: s.size = CS8; break;
    default: return SPORT_NOT_CONNECTED;
  }
  switch (stop_bits) {
    case 0: s.stop = 0; break;        // one stop bit
    case 2: s.stop = CSTOPB; break;   // two stop bits
    default: return SPORT_NOT_CONNECTED;
  }
  std::lock_guard<std::mutex> lock(p->m);
  p->settings = s;  // kept for when a device that went away comes back
  if (p->fd < 0) return 0;
  return apply_settings(p->fd, s);
}

int32_t SPORT_CANCEL_IO(int32_t port) {
  auto p = find_port(port);
  if (!p) return SPORT_NOT_CONNECTED;
  std::lock_guard<std::mutex> lock(p->m);
  discard_all(*p);
  if (p->fd >= 0 && tcflush(p->fd, TCIOFLUSH) != 0) return errno;
  return 0;
}

int32_t SPORT_RELEASE(int32_t port) {
  std::shared_ptr<Port> p;
  {
    std::lock_guard<std::mutex> lock(table_mutex);
    auto it = ports.find(port);
    if (it == ports.end()) return SPORT_NOT_CONNECTED;
    p = it->second;
    ports.erase(it);
  }
  char stop = 1;
  while (write(p->wake[1], &stop, 1) < 0 && errno == EINTR) {
  }
  p->receiver.join();
  if (p->fd >= 0) close(p->fd);
  p->fd = -1;
  close(p->wake[0]);
  close(p->wake[1]);
  p->arrived.notify_all();
  return 0;
}

int32_t SPORT_PEEK_LINE(int32_t port, bool& present, int32_t& count) {
  present = false;
  count = 0;
  auto p = find_port(port);
  if (!p) return SPORT_NOT_CONNECTED;
  std::lock_guard<std::mutex> lock(p->m);
  if (p->away) return 0;
  bool ended;
  count = static_cast<int32_t>(next_line(*p, SERIAL_RECEIVE_CAPACITY, ended));
  present = count > 0;
  return 0;
}

int32_t SPORT_READ_LINE(int32_t port, char* buffer, std::size_t length, int32_t& count) {
  count = 0;
  blank_fill(buffer, 0, length);
  if (buffer == nullptr && length > 0) return SPORT_NOT_CONNECTED;
  auto p = find_port(port);
  if (!p) return SPORT_NOT_CONNECTED;
  std::unique_lock<std::mutex> lock(p->m);
  const auto start = Clock::now();
  for (;;) {
    if (p->away) return 0;  // the device went away: nothing to deliver until it is back
    bool ended;
    std::size_t chars = next_line(*p, std::max<std::size_t>(length, 1), ended);
    auto deadline = std::min(start + SERIAL_LINE_WAIT_TOTAL, p->last_byte + SERIAL_LINE_WAIT_IDLE);
    if (ended || chars >= length || Clock::now() >= deadline) break;
    p->arrived.wait_until(lock, deadline);
  }
  count = static_cast<int32_t>(take_line(*p, buffer, length));
  return 0;
}

int32_t SPORT_PEEK_DATA(int32_t port, bool& present, int32_t& count) {
  present = false;
  count = 0;
  auto p = find_port(port);
  if (!p) return SPORT_NOT_CONNECTED;
  std::lock_guard<std::mutex> lock(p->m);
  if (p->away) return 0;
  present = !p->bytes.empty();
  count = static_cast<int32_t>(p->data_count);
  return 0;
}

int32_t SPORT_READ_DATA(int32_t port, char* buffer, std::size_t length, int32_t& count) {
  count = 0;
  blank_fill(buffer, 0, length);
  if (buffer == nullptr && length > 0) return SPORT_NOT_CONNECTED;
  auto p = find_port(port);
  if (!p) return SPORT_NOT_CONNECTED;
  std::lock_guard<std::mutex> lock(p->m);
  if (p->away) return 0;
  std::size_t n = 0;
  // CR and LF are consumed as they come, also after the last byte delivered,
  // so that a message's line end does not linger as data of its own.
  while (!p->bytes.empty()) {
    char c = p->bytes.front();
    if (!line_end(c)) {
      if (n == length) break;
      buffer[n++] = c;
    }
    pop_front(*p);
  }
  count = static_cast<int32_t>(n);
  return 0;
}

int32_t SPORT_PURGE(int32_t port, int32_t function) {
  auto p = find_port(port);
  if (!p || function != 3) return SPORT_NOT_CONNECTED;
  std::lock_guard<std::mutex> lock(p->m);
  // Only what has been received so far goes: bytes the device sends from now
  // on are kept, however fast they come.
  discard_all(*p);
  if (p->fd >= 0 && tcflush(p->fd, TCIFLUSH) != 0) return errno;
  return 0;
}

SerialDeviceState serial_device_state(int32_t port) {
  auto p = find_port(port);
  if (!p) return SerialDeviceState::not_open;
  std::lock_guard<std::mutex> lock(p->m);
  return p->away ? SerialDeviceState::away : SerialDeviceState::open;
}

SerialArrival serial_last_line_arrival(int32_t port) {
  auto p = find_port(port);
  if (!p) return {};
  std::lock_guard<std::mutex> lock(p->m);
  return p->delivered_line;
}
