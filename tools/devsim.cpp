// devsim: stands in for the ship's GPS receiver and the bearing device, so the
// plotter can be run and tested without going to sea. It writes NMEA
// sentences of a ship sailing a route to one serial device, and bearing
// messages "$<bearing>#" of a whale calling from a fixed position to another,
// or plays a recorded GPS capture at its recorded pace.
//
// All timing follows the normal clock functions (clock_gettime, nanosleep), so
// under faketime the simulator runs on the same sped-up clock as the plotter.
//
// The GGA sentence it writes, field by field:
//   $GPGGA,hhmmss,ddmm.mmmm,N,dddmm.mmmm,W,1,08,0.9,10.0,M,50.0,M,,*hh
//          time   latitude    longitude      fix sats hdop alt geoid
// so the plotter's field layout for it is (7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1).

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/version.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double NM_PER_DEGREE = 60.0;  // one nautical mile is one minute of arc
constexpr double METRES_PER_NM = 1852.0;

const char* const USAGE = R"(Usage: devsim [options]

Simulated GPS receiver and bearing device for the whale bearing plotter.

Devices (a pseudo-terminal, a COMn link, a serial port):
  --gps PATH             write NMEA sentences here
  --bearing PATH         write bearing messages "$<bearing>#" here
  --gps-baud N           pace the GPS bytes at N baud (default 4800, 0: no pacing)
  --bearing-baud N       pace the bearing bytes at N baud (default 9600, 0: no pacing)

The ship (simulation mode, the default):
  --start LAT,LON        start position, decimal degrees, north and east
                         positive (default 57.5,-7.0)
  --course DEG           course, degrees true (default 90)
  --speed KNOTS          speed through the water (default 8)
  --turn SEC,DEG         SEC seconds after the start alter course by DEG
                         (positive to starboard); may be repeated
  --waypoint LAT,LON     sail to this position; may be repeated. With
                         waypoints the ship sails to each in turn, then back
                         to the start and round again; --course is ignored
  --interval SEC         seconds between fixes (default 1); fixes fall on
                         whole multiples of it on the clock
  --rmc                  send an RMC sentence after each GGA
  --talker XX            talker letters of the sentences (default GP)
  --time-offset SEC      the time in the sentences runs SEC seconds ahead of
                         the clock (negative: behind), as a receiver's would
                         against a computer clock that is off
  --gps-silence SEC,LEN  SEC seconds after the start send no sentences for
                         LEN seconds (the ship sails on), as a receiver that
                         loses power or its cable would

The whale and the bearings:
  --whale LAT,LON        the whale's position (default 3 nm ahead and 2 nm to
                         starboard of the start)
  --tow METRES           hydrophones astern of the ship (default 300)
  --bearing-every SEC    seconds between bearing messages (default 20)
  --bearing-noise DEG    standard deviation of a random error added to each
                         bearing (default 0)
  --seed N               seed of that random error (default 1)
  --bearing-crlf         end each bearing message with CR LF (default: none)

Bearings are relative to the ship's heading, from 0 (ahead) to 180 (astern),
as a towed pair reports them: it cannot tell port from starboard. They are
written with one decimal, for instance $123.4#.

Playing a capture (instead of simulating a ship):
  --play FILE            send the sentences of a GPS capture to --gps at its
                         recorded pace; lines starting with '#' are skipped.
                         A change of the time field starts a new group, sent
                         that many seconds (1 to 10) after the previous one.
  --loop                 play the capture again and again
                         (--bearing is not used while playing)

Other:
  --duration SEC         stop after SEC seconds (default: run until killed)
  --verbose              say on standard error what is sent
  --help                 this text
  --version              the simulator's version
)";

struct Position {
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, east positive
};

struct Turn {
  double at = 0;      // seconds after the start
  double change = 0;  // degrees, positive to starboard
  bool done = false;
};

struct Options {
  std::string gps_path, bearing_path, play_path;
  long gps_baud = 4800, bearing_baud = 9600;
  Position start{57.5, -7.0};
  double course = 90, speed = 8;
  std::vector<Turn> turns;
  std::vector<Position> waypoints;
  double interval = 1;
  bool rmc = false;
  std::string talker = "GP";
  double time_offset = 0;
  double silence_at = 0, silence_for = 0;
  bool whale_given = false;
  Position whale;
  double tow = 300, bearing_every = 20, bearing_noise = 0;
  unsigned seed = 1;
  bool bearing_crlf = false, loop = false, verbose = false;
  double duration = 0;
};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "devsim: %s\n", message.c_str());
  std::exit(2);
}

// ---- clock: the normal functions, so faketime applies to them

double now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Sleeps in short slices, looking at the clock after each, so the wake-up is
// on time whether or not the sleeps themselves are sped up.
void sleep_until(double t) {
  for (;;) {
    double left = t - now();
    if (left <= 0) return;
    double slice = left < 0.02 ? left : 0.02;
    timespec ts{static_cast<time_t>(slice), static_cast<long>((slice - std::floor(slice)) * 1e9)};
    nanosleep(&ts, nullptr);
  }
}

void sleep_for(double seconds) {
  if (seconds <= 0) return;
  timespec ts{static_cast<time_t>(seconds), static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
  nanosleep(&ts, nullptr);
}

// ---- positions on the sphere, distances in nautical miles, angles in degrees true

double rad(double d) { return d * PI / 180.0; }
double deg(double r) { return r * 180.0 / PI; }

double wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

Position destination(Position from, double course, double distance) {
  double d = rad(distance / NM_PER_DEGREE);
  double lat1 = rad(from.lat), lon1 = rad(from.lon), c = rad(course);
  double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(c));
  double lon2 = lon1 + std::atan2(std::sin(c) * std::sin(d) * std::cos(lat1),
                                  std::cos(d) - std::sin(lat1) * std::sin(lat2));
  double lon = deg(lon2);
  lon = std::fmod(lon + 540.0, 360.0) - 180.0;
  return {deg(lat2), lon};
}

double distance(Position a, Position b) {
  double lat1 = rad(a.lat), lat2 = rad(b.lat);
  double h = std::pow(std::sin((lat2 - lat1) / 2), 2) +
             std::cos(lat1) * std::cos(lat2) * std::pow(std::sin(rad(b.lon - a.lon) / 2), 2);
  return deg(2 * std::asin(std::sqrt(std::fmin(1.0, h)))) * NM_PER_DEGREE;
}

double initial_bearing(Position a, Position b) {
  double lat1 = rad(a.lat), lat2 = rad(b.lat), dlon = rad(b.lon - a.lon);
  double y = std::sin(dlon) * std::cos(lat2);
  double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon);
  return wrap360(deg(std::atan2(y, x)));
}

// ---- NMEA

std::string with_checksum(const std::string& body) {  // body without '$' and '*'
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// ddmm.mmmm,N or dddmm.mmmm,E; minutes rounded first so 59.99999 carries.
std::string nmea_angle(double value, int degree_digits, char positive, char negative) {
  long long units = std::llround(std::fabs(value) * 60.0 * 10000.0);  // 1/10000 minute
  long long degrees = units / (60 * 10000);
  long long minutes = units % (60 * 10000);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld%02lld.%04lld,%c", degree_digits, degrees, minutes / 10000,
                minutes % 10000, value < 0 ? negative : positive);
  return buf;
}

std::string utc_fields(double t, bool with_date, std::string* date) {
  time_t secs = static_cast<time_t>(std::floor(t + 1e-6));
  tm u{};
  gmtime_r(&secs, &u);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", u.tm_hour, u.tm_min, u.tm_sec);
  if (with_date && date) {
    char d[40];
    std::snprintf(d, sizeof d, "%02d%02d%02d", u.tm_mday, u.tm_mon + 1, u.tm_year % 100);
    *date = d;
  }
  return buf;
}

std::string gga(const Options& o, double t, Position p) {
  std::string body = o.talker + "GGA," + utc_fields(t, false, nullptr) + "," + nmea_angle(p.lat, 2, 'N', 'S') +
                     "," + nmea_angle(p.lon, 3, 'E', 'W') + ",1,08,0.9,10.0,M,50.0,M,,";
  return with_checksum(body);
}

std::string rmc(const Options& o, double t, Position p, double course) {
  std::string date;
  std::string time = utc_fields(t, true, &date);
  char motion[32];
  std::snprintf(motion, sizeof motion, "%.1f,%.1f", o.speed, wrap360(course));
  std::string body = o.talker + "RMC," + time + ",A," + nmea_angle(p.lat, 2, 'N', 'S') + "," +
                     nmea_angle(p.lon, 3, 'E', 'W') + "," + motion + "," + date + ",,";
  return with_checksum(body);
}

// ---- devices

int open_device(const std::string& path, long baud) {
  // Non-blocking: a serial line nobody listens to loses bytes, it never holds
  // the sender up.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) fail("cannot open " + path + ": " + std::strerror(errno));
  if (isatty(fd)) {
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
      cfmakeraw(&t);  // no echo, no CR/LF translation
      speed_t s = baud >= 9600 ? B9600 : baud >= 4800 ? B4800 : B9600;
      cfsetispeed(&t, s);
      cfsetospeed(&t, s);
      tcsetattr(fd, TCSANOW, &t);
    }
  }
  return fd;
}

// Writes the bytes at the line's pace: ten bit times per byte.
void send(int fd, const std::string& bytes, long baud, const char* what, bool verbose) {
  if (verbose) std::fprintf(stderr, "devsim: %s %s", what, bytes.c_str());
  if (verbose && (bytes.empty() || bytes.back() != '\n')) std::fputc('\n', stderr);
  constexpr std::size_t chunk = 8;
  for (std::size_t i = 0; i < bytes.size(); i += chunk) {
    std::size_t n = std::min(chunk, bytes.size() - i);
    ssize_t w = write(fd, bytes.data() + i, n);
    if (w < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // nobody reads: the bytes are lost
      if (errno == EINTR) continue;
      if (errno == EIO) {  // a pseudo-terminal whose other end has gone: the run is over
        std::fprintf(stderr, "devsim: the %s device was closed at the other end; stopping\n", what);
        std::exit(0);
      }
      fail(std::string("writing the ") + what + " device: " + std::strerror(errno));
    }
    if (baud > 0) sleep_for(static_cast<double>(n) * 10.0 / static_cast<double>(baud));
  }
}

// ---- options

bool parse_number(const std::string& s, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

double number(const std::string& name, const std::string& s) {
  double v = 0;
  if (!parse_number(s, v)) fail("--" + name + " wants a number, not '" + s + "'");
  return v;
}

void pair(const std::string& name, const std::string& s, double& a, double& b) {
  auto comma = s.find(',');
  if (comma == std::string::npos || !parse_number(s.substr(0, comma), a) || !parse_number(s.substr(comma + 1), b))
    fail("--" + name + " wants two numbers separated by a comma, not '" + s + "'");
}

Position position(const std::string& name, const std::string& s) {
  Position p;
  pair(name, s, p.lat, p.lon);
  if (std::fabs(p.lat) > 90 || std::fabs(p.lon) > 180) fail("--" + name + ": latitude or longitude out of range");
  return p;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (arg.rfind("--", 0) != 0) fail("unexpected argument '" + arg + "' (see --help)");
    std::string name = arg.substr(2);
    auto eq = name.find('=');
    bool has_value = eq != std::string::npos;
    if (has_value) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto flag = [&](bool& f) {
      if (has_value) fail("--" + name + " takes no value");
      f = true;
    };
    auto take = [&]() {
      if (!has_value) {
        if (i + 1 >= argc) fail("--" + name + " wants a value");
        value = argv[++i];
      }
      return value;
    };
    if (name == "help") {
      std::fputs(USAGE, stdout);
      std::exit(0);
    } else if (name == "version") {
      std::printf("devsim %s\n", BRONVELT_VERSION);
      std::exit(0);
    } else if (name == "gps") o.gps_path = take();
    else if (name == "bearing") o.bearing_path = take();
    else if (name == "gps-baud") o.gps_baud = std::lround(number(name, take()));
    else if (name == "bearing-baud") o.bearing_baud = std::lround(number(name, take()));
    else if (name == "start") o.start = position(name, take());
    else if (name == "course") o.course = wrap360(number(name, take()));
    else if (name == "speed") o.speed = number(name, take());
    else if (name == "turn") {
      Turn t;
      pair(name, take(), t.at, t.change);
      o.turns.push_back(t);
    } else if (name == "waypoint") o.waypoints.push_back(position(name, take()));
    else if (name == "interval") o.interval = number(name, take());
    else if (name == "rmc") flag(o.rmc);
    else if (name == "talker") o.talker = take();
    else if (name == "time-offset") o.time_offset = number(name, take());
    else if (name == "gps-silence") pair(name, take(), o.silence_at, o.silence_for);
    else if (name == "whale") {
      o.whale = position(name, take());
      o.whale_given = true;
    } else if (name == "tow") o.tow = number(name, take());
    else if (name == "bearing-every") o.bearing_every = number(name, take());
    else if (name == "bearing-noise") o.bearing_noise = number(name, take());
    else if (name == "seed") o.seed = static_cast<unsigned>(number(name, take()));
    else if (name == "bearing-crlf") flag(o.bearing_crlf);
    else if (name == "play") o.play_path = take();
    else if (name == "loop") flag(o.loop);
    else if (name == "duration") o.duration = number(name, take());
    else if (name == "verbose") flag(o.verbose);
    else fail("unknown option --" + name + " (see --help)");
  }
  if (o.speed < 0) fail("--speed must not be negative");
  if (o.interval <= 0) fail("--interval must be above 0");
  if (o.bearing_every <= 0) fail("--bearing-every must be above 0");
  if (o.talker.size() != 2) fail("--talker wants two letters");
  if (o.silence_at < 0 || o.silence_for < 0) fail("--gps-silence wants two numbers of seconds, not negative");
  if (o.gps_baud < 0 || o.bearing_baud < 0) fail("a baud rate must not be negative");
  if (!o.play_path.empty() && o.gps_path.empty()) fail("--play needs --gps");
  if (o.gps_path.empty() && o.bearing_path.empty()) fail("nothing to do: give --gps and/or --bearing (see --help)");
  return o;
}

// ---- the simulated ship

struct Ship {
  Position at;
  double course = 0;
  std::size_t next_waypoint = 0;  // index into the route: waypoints, then the start
};

// The route with waypoints: each waypoint in turn, then back to the start.
Position route_point(const Options& o, std::size_t k) {
  std::size_t n = o.waypoints.size() + 1;
  k %= n;
  return k < o.waypoints.size() ? o.waypoints[k] : o.start;
}

void sail(const Options& o, Ship& ship, double seconds) {
  double to_go = o.speed * seconds / 3600.0;
  if (o.waypoints.empty()) {
    if (to_go > 0) ship.at = destination(ship.at, ship.course, to_go);
    return;
  }
  for (int legs = 0; to_go > 0 && legs < 1000; ++legs) {
    Position target = route_point(o, ship.next_waypoint);
    double left = distance(ship.at, target);
    if (left <= to_go) {
      ship.at = target;
      to_go -= left;
      ship.next_waypoint++;
    } else {
      ship.course = initial_bearing(ship.at, target);
      ship.at = destination(ship.at, ship.course, to_go);
      to_go = 0;
    }
  }
  Position target = route_point(o, ship.next_waypoint);
  if (distance(ship.at, target) > 1e-9) ship.course = initial_bearing(ship.at, target);
}

// The bearing a towed pair reports: from the hydrophones, relative to the
// ship's heading, folded into 0 (ahead) .. 180 (astern).
double relative_bearing(const Options& o, const Ship& ship) {
  Position phones = destination(ship.at, ship.course + 180.0, o.tow / METRES_PER_NM);
  double rel = wrap360(initial_bearing(phones, o.whale) - ship.course);
  return rel > 180.0 ? 360.0 - rel : rel;
}

int simulate(Options& o) {
  int gps = o.gps_path.empty() ? -1 : open_device(o.gps_path, o.gps_baud);
  int bearing = o.bearing_path.empty() ? -1 : open_device(o.bearing_path, o.bearing_baud);
  std::mt19937 random(o.seed);
  std::normal_distribution<double> noise(0.0, o.bearing_noise > 0 ? o.bearing_noise : 1.0);

  Ship ship;
  ship.at = o.start;
  ship.course = o.course;
  if (!o.waypoints.empty()) ship.course = initial_bearing(o.start, o.waypoints[0]);
  if (!o.whale_given) o.whale = destination(destination(o.start, ship.course, 3.0), ship.course + 90.0, 2.0);

  double t0 = now();
  double end = o.duration > 0 ? t0 + o.duration : INFINITY;
  double next_fix = std::ceil(t0 / o.interval) * o.interval;  // fixes on whole multiples
  double ship_time = next_fix;                                // the ship is at the start then
  double next_bearing = next_fix + o.bearing_every;

  for (;;) {
    double due = gps >= 0 ? next_fix : next_bearing;
    if (bearing >= 0 && next_bearing < due) due = next_bearing;
    if (due > end) return 0;
    sleep_until(due);

    // The ship moves on to the time now due; turns fall on the fix they are due at.
    sail(o, ship, due - ship_time);
    ship_time = due;
    for (Turn& t : o.turns)
      if (!t.done && due - t0 >= t.at) {
        ship.course = wrap360(ship.course + t.change);
        t.done = true;
      }

    if (gps >= 0 && due >= next_fix) {
      const double since_start = next_fix - t0;
      const bool silent = since_start >= o.silence_at && since_start < o.silence_at + o.silence_for;
      std::string out = gga(o, next_fix + o.time_offset, ship.at);
      if (o.rmc) out += rmc(o, next_fix + o.time_offset, ship.at, ship.course);
      if (!silent) send(gps, out, o.gps_baud, "GPS", o.verbose);
      // A stall (a stopped process, a suspended machine) skips the missed fixes.
      do next_fix += o.interval;
      while (next_fix <= now() - o.interval);
    }
    if (bearing >= 0 && due >= next_bearing) {
      double b = relative_bearing(o, ship);
      if (o.bearing_noise > 0) b += noise(random);
      if (b < 0) b = -b;
      if (b > 180) b = 360 - b;
      char msg[32];
      std::snprintf(msg, sizeof msg, "$%.1f#%s", b, o.bearing_crlf ? "\r\n" : "");
      send(bearing, msg, o.bearing_baud, "bearing", o.verbose);
      do next_bearing += o.bearing_every;
      while (next_bearing <= now() - o.bearing_every);
    }
  }
}

// ---- playing a capture

// Seconds of the day of the sentence's time field, or -1 when it has none.
long sentence_time(const std::string& line) {
  if (line.size() < 7 || line[0] != '$') return -1;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = 1; i < line.size() && line[i] != '*'; ++i) {
    if (line[i] == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += line[i];
    }
  }
  fields.push_back(field);
  std::string type = fields[0].size() >= 5 ? fields[0].substr(fields[0].size() - 3) : "";
  std::size_t k = (type == "GGA" || type == "RMC" || type == "ZDA") ? 1 : type == "GLL" ? 5 : 0;
  if (k == 0 || k >= fields.size() || fields[k].size() < 6) return -1;
  const std::string& f = fields[k];
  for (int i = 0; i < 6; ++i)
    if (f[i] < '0' || f[i] > '9') return -1;
  return std::stol(f.substr(0, 2)) * 3600 + std::stol(f.substr(2, 2)) * 60 + std::stol(f.substr(4, 2));
}

int play(const Options& o) {
  int gps = open_device(o.gps_path, o.gps_baud);
  double end = o.duration > 0 ? now() + o.duration : INFINITY;
  do {
    std::ifstream in(o.play_path);
    if (!in) fail("cannot read " + o.play_path);
    std::string line;
    long group_time = -1;
    double group_start = now();
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      long t = sentence_time(line);
      if (t >= 0 && t != group_time) {
        if (group_time >= 0) {
          long gap = t - group_time;  // a capture's clock may step back or jump
          if (gap < 1 || gap > 10) gap = 1;
          group_start += static_cast<double>(gap);
          if (group_start > end) return 0;
          sleep_until(group_start);
        }
        group_time = t;
      }
      send(gps, line + "\r\n", o.gps_baud, "GPS", o.verbose);
    }
    // Start the next round a second after the last group.
    if (o.loop) sleep_until(group_start + 1.0);
  } while (o.loop && now() < end);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  return o.play_path.empty() ? simulate(o) : play(o);
}
