// devsim: stands in for the ship's GPS receiver and the bearing device, so the
// plotter can be run and tested without going to sea. It writes NMEA
// sentences of a ship sailing a route to one serial device, and bearing
// messages "$<bearing>#" of calling whales to another, or plays a recorded
// GPS capture at its recorded pace. In batch mode it writes, without waiting,
// the files the plotter would have recorded of the same survey.
//
// The sea is modelled here on its own, sharing nothing with the plotter's
// fit (tests check the one against the other): the hydrophones are towed
// along the ship's wake (the cable follows the path the ship sailed, the tow
// distance back along it), at a depth; a two-hydrophone array measures the
// cone angle between its axis (the wake's direction there) and the straight
// line to the whale in three dimensions, 0 ahead to 180 astern; whales may
// be at a depth and swim at a steady velocity; bearings from no whale
// (clutter) come at a chosen share. --truth writes what was really there.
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

#include "core/numfmt.h"
#include "core/version.h"
#include "geo/units.h"
#include "record/recordline.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double NM_PER_DEGREE = 60.0;  // one nautical mile is one minute of arc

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
  --zigzag MIN,LO-HI     sail a zigzag: every MIN minutes from the start alter
                         course by a random angle from LO to HI degrees,
                         to port and starboard in turn (the first side at
                         random); the turns follow --turn-rate and --seed.
                         Not with --waypoint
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

The whales and the bearings:
  --whale LAT,LON[,KEY=VALUE...]
                         a calling whale, at LAT,LON at the start; may be
                         repeated. Keys: depth=METRES (default: the array's
                         depth), course=DEG and knots=KNOTS (a steady
                         swimming velocity; default still), every=SEC
                         (seconds between its calls; default --bearing-every),
                         from=SEC and to=SEC (its calling window, seconds
                         after the start; default the whole run).
                         Without --whale one whale calls from 3 nm ahead and
                         2 nm to starboard of the start
  --tow METRES           hydrophones towed this far back along the wake
                         (default 300)
  --array-depth METRES   depth of the hydrophones (default 10)
  --turn-rate DEG        degrees a second the ship turns by in a --turn
                         (default 0: at once)
  --bearing-every SEC    seconds between a whale's calls (default 20)
  --random-calls         each whale calls at random times (independently of
                         each other, a Poisson process), on average its
                         every= (or --bearing-every) seconds apart, instead
                         of like clockwork
  --bearing-noise DEG    standard deviation of a Gaussian error added to each
                         bearing (default 0)
  --clutter SHARE        this share (0 to below 1) of the bearings sent come
                         from no whale: random angles at random times
  --seed N               seed of the random errors and clutter (default 1)
  --bearing-crlf         end each bearing message with CR LF (default: none)
  --truth FILE           write one line per bearing sent: when, the whale it
                         came from (0: clutter), where that whale and the
                         hydrophones were, the array's axis and the true
                         cone angle (comma-separated, with a header)

A two-hydrophone array measures the cone angle between its axis and the line
to the whale, from 0 (ahead) to 180 (astern): it cannot tell port from
starboard. Bearings are written with one decimal, for instance $123.4#.

Batch mode (no devices, no waiting):
  --batch DIR            write into DIR the track, backup and log files the
                         plotter would record of this survey (a course record
                         at every stored fix in the log file, a bearing
                         record for each bearing, positions to 4 decimals),
                         as fast as they can be written. Needs --duration
  --clock DATE           local date and time of the start in batch mode,
                         YYYY-MM-DDTHH:MM:SS (default 2026-03-15T09:00:00)
  --fix-every SEC        seconds between the stored fixes of the log file in
                         batch mode (default 10, as BRONVELT2.INP's line 3)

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

// A calling whale.
struct Whale {
  int number = 0;          // 1 up, in the order given
  Position start;          // where it is at the start
  double depth = NAN;      // metres below the surface; NaN: at the array's depth
  double course = 0;       // swimming, degrees true
  double knots = 0;        // swimming speed; 0: still
  double every = 0;        // seconds between calls; 0: --bearing-every
  double from = 0, to = INFINITY;  // calling window, seconds after the start
  double next = 0;         // seconds after the start of its next call
};

struct Options {
  std::string gps_path, bearing_path, play_path;
  long gps_baud = 4800, bearing_baud = 9600;
  Position start{57.5, -7.0};
  double course = 90, speed = 8;
  std::vector<Turn> turns;
  double zigzag_s = 0, zigzag_min = 0, zigzag_max = 0;  // legs of the zigzag, seconds (0: none); its turns, degrees
  std::vector<Position> waypoints;
  double interval = 1;
  bool rmc = false;
  std::string talker = "GP";
  double time_offset = 0;
  double silence_at = 0, silence_for = 0;
  std::vector<Whale> whales;
  double tow = 300, array_depth = 10, turn_rate = 0, bearing_every = 20, bearing_noise = 0, clutter = 0;
  unsigned seed = 1;
  bool bearing_crlf = false, loop = false, verbose = false, random_calls = false;
  double duration = 0;
  std::string truth_path, batch_dir;
  std::string clock = "2026-03-15T09:00:00";
  double fix_every = 10;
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

// LAT,LON[,KEY=VALUE...] of --whale.
Whale whale(const std::string& s, int number) {
  Whale w;
  w.number = number;
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = s.find(',', from);
    parts.push_back(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (parts.size() < 2) fail("--whale wants LAT,LON[,KEY=VALUE...], not '" + s + "'");
  w.start = position("whale", parts[0] + "," + parts[1]);
  for (std::size_t i = 2; i < parts.size(); ++i) {
    const auto eq = parts[i].find('=');
    const std::string key = parts[i].substr(0, eq);
    double v = 0;
    if (eq == std::string::npos || !parse_number(parts[i].substr(eq + 1), v))
      fail("--whale: '" + parts[i] + "' is not KEY=NUMBER");
    if (key == "depth" && v >= 0) w.depth = v;
    else if (key == "course") w.course = wrap360(v);
    else if (key == "knots" && v >= 0) w.knots = v;
    else if (key == "every" && v > 0) w.every = v;
    else if (key == "from" && v >= 0) w.from = v;
    else if (key == "to" && v >= 0) w.to = v;
    else fail("--whale: unknown key or value out of range in '" + parts[i] + "' (keys: depth, course, knots, every, from, to)");
  }
  return w;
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
    } else if (name == "zigzag") {
      const std::string v = take();
      const auto comma = v.find(','), dash = v.find('-', comma == std::string::npos ? 0 : comma + 2);
      if (comma == std::string::npos || dash == std::string::npos || !parse_number(v.substr(0, comma), o.zigzag_s) ||
          !parse_number(v.substr(comma + 1, dash - comma - 1), o.zigzag_min) ||
          !parse_number(v.substr(dash + 1), o.zigzag_max) || !(o.zigzag_s > 0) || o.zigzag_min < 0 ||
          o.zigzag_max < o.zigzag_min || o.zigzag_max > 180)
        fail("--zigzag wants MINUTES,LO-HI (minutes above 0, 0 <= LO <= HI <= 180 degrees), not '" + v + "'");
      o.zigzag_s *= 60;
    } else if (name == "waypoint") o.waypoints.push_back(position(name, take()));
    else if (name == "interval") o.interval = number(name, take());
    else if (name == "rmc") flag(o.rmc);
    else if (name == "talker") o.talker = take();
    else if (name == "time-offset") o.time_offset = number(name, take());
    else if (name == "gps-silence") pair(name, take(), o.silence_at, o.silence_for);
    else if (name == "whale") o.whales.push_back(whale(take(), static_cast<int>(o.whales.size()) + 1));
    else if (name == "tow") o.tow = number(name, take());
    else if (name == "array-depth") o.array_depth = number(name, take());
    else if (name == "turn-rate") o.turn_rate = number(name, take());
    else if (name == "clutter") o.clutter = number(name, take());
    else if (name == "truth") o.truth_path = take();
    else if (name == "batch") o.batch_dir = take();
    else if (name == "clock") o.clock = take();
    else if (name == "fix-every") o.fix_every = number(name, take());
    else if (name == "bearing-every") o.bearing_every = number(name, take());
    else if (name == "bearing-noise") o.bearing_noise = number(name, take());
    else if (name == "seed") o.seed = static_cast<unsigned>(number(name, take()));
    else if (name == "bearing-crlf") flag(o.bearing_crlf);
    else if (name == "random-calls") flag(o.random_calls);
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
  if (o.tow < 0) fail("--tow must not be negative");
  if (o.array_depth < 0) fail("--array-depth must not be negative");
  if (o.turn_rate < 0) fail("--turn-rate must not be negative");
  if (o.zigzag_s > 0 && !o.waypoints.empty()) fail("--zigzag and --waypoint do not go together");
  if (!(o.clutter >= 0 && o.clutter < 1)) fail("--clutter wants a share from 0 to below 1");
  if (o.fix_every < 1 || o.fix_every != std::floor(o.fix_every)) fail("--fix-every wants whole seconds, 1 or more");
  if (!o.batch_dir.empty()) {
    if (!o.gps_path.empty() || !o.bearing_path.empty() || !o.play_path.empty())
      fail("--batch writes files: it goes with no --gps, --bearing or --play");
    if (!(o.duration > 0)) fail("--batch needs --duration");
  } else if (o.gps_path.empty() && o.bearing_path.empty()) {
    fail("nothing to do: give --gps and/or --bearing, or --batch (see --help)");
  }
  return o;
}

// ---- the simulated ship, its wake and the sea

struct Ship {
  Position at;
  double course = 0;
  std::size_t next_waypoint = 0;  // index into the route: waypoints, then the start
  double turning = 0;             // degrees of a --turn still to turn, positive to starboard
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

// The path the ship has sailed: where it was at each step, the course it
// sailed on from there, and the distance run to there. The towed cable lies
// along it.
struct WakePoint {
  double t = 0;       // seconds after the start
  Position at;
  double course = 0;  // degrees true, sailed on from here
  double run = 0;     // nautical miles from the start
};

// The simulated world: the ship, its wake and the whales, at time `now`
// (seconds after the start).
struct World {
  const Options* o = nullptr;
  Ship ship;
  double now = 0;
  std::vector<WakePoint> wake;  // oldest first; the last is the ship now
  std::vector<Turn> turns;
};

// The ship moves on to time t in steps of at most a second (a turn at a
// rate bends the wake smoothly), each step recorded in the wake.
void advance(World& w, double t) {
  const Options& o = *w.o;
  const double step = 1.0;
  while (w.now < t) {
    for (Turn& turn : w.turns)
      if (!turn.done && w.now >= turn.at) {
        w.ship.turning += turn.change;
        turn.done = true;
      }
    const double dt = std::min(step, t - w.now);
    if (w.ship.turning != 0) {
      const double by = o.turn_rate > 0 ? std::copysign(std::min(std::fabs(w.ship.turning), o.turn_rate * dt),
                                                        w.ship.turning)
                                        : w.ship.turning;
      w.ship.course = wrap360(w.ship.course + by);
      w.ship.turning -= by;
    }
    w.wake.back().course = w.ship.course;
    sail(o, w.ship, dt);
    w.now += dt;
    w.wake.push_back({w.now, w.ship.at, w.ship.course, w.wake.back().run + o.speed * dt / 3600.0});
  }
}

// The turns of a zigzag, from its random angles (a stream of their own, so
// that the calls and the clutter of a seed stay the same with or without
// it). Without --duration, a day of them.
std::vector<Turn> zigzag_turns(const Options& o) {
  std::vector<Turn> turns;
  if (!(o.zigzag_s > 0)) return turns;
  std::mt19937 random(o.seed ^ 0x5a5a5a5au);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  double side = uniform(random) < 0.5 ? -1 : 1;
  const double until = o.duration > 0 ? o.duration : 86400;
  for (double at = o.zigzag_s; at < until; at += o.zigzag_s, side = -side)
    turns.push_back({at, side * (o.zigzag_min + (o.zigzag_max - o.zigzag_min) * uniform(random)), false});
  return turns;
}

World start_world(const Options& o) {
  World w;
  w.o = &o;
  w.ship.at = o.start;
  w.ship.course = o.course;
  if (!o.waypoints.empty()) w.ship.course = initial_bearing(o.start, o.waypoints[0]);
  w.turns = o.turns;
  for (const Turn& t : zigzag_turns(o)) w.turns.push_back(t);
  w.wake.push_back({0, o.start, w.ship.course, 0});
  return w;
}

// Where the hydrophones are now, the tow distance back along the wake, and
// the array's axis there (the course the ship sailed when it passed there).
// Before the ship has run the tow, the cable streams straight astern of the
// start.
void hydrophones(const World& w, Position& at, double& axis) {
  const double back = w.o->tow / METRES_PER_NM;
  const double target = w.wake.back().run - back;
  if (target <= 0) {
    axis = w.wake.front().course;
    at = destination(w.wake.front().at, axis + 180.0, -target);
    return;
  }
  std::size_t k = w.wake.size() - 1;
  while (k > 0 && w.wake[k].run > target) --k;
  axis = w.wake[k].course;
  at = destination(w.wake[k].at, axis, target - w.wake[k].run);
}

Position whale_at(const Whale& whale, double t) {
  if (whale.knots <= 0) return whale.start;
  return destination(whale.start, whale.course, whale.knots * t / 3600.0);
}

double whale_depth(const Options& o, const Whale& whale) {
  return std::isnan(whale.depth) ? o.array_depth : whale.depth;
}

// The cone angle a two-hydrophone array at `phones` (depth `array_depth`)
// with its axis towards `axis` (degrees true, level) measures to a source at
// `source`, `depth` metres down: the angle between the axis and the straight
// line to the source, degrees, 0 ahead to 180 astern. The line is taken in
// the sea's own frame (horizontal range along the surface, depth below it),
// not as a chord through the earth: sound follows the sea, and over tens of
// miles a chord would dip half a degree below a horizontal axis.
double cone_angle(Position phones, double axis, double array_depth, Position source, double depth) {
  const double range = distance(phones, source) * METRES_PER_NM;  // metres
  const double dz = depth - array_depth;
  const double length = std::hypot(range, dz);
  if (length == 0) return 90.0;
  const double off_axis = range > 0 ? rad(initial_bearing(phones, source) - axis) : PI / 2;
  return deg(std::acos(std::clamp(std::cos(off_axis) * range / length, -1.0, 1.0)));
}

// One bearing sent: what the device reports, and the truth behind it.
struct Bearing {
  double t = 0;          // seconds after the start
  const Whale* whale = nullptr;  // nullptr: clutter
  Position whale_at;
  Position phones;
  double axis = 0, cone = 0;  // the array's axis and the true cone angle, degrees
  double sent = 0;            // the angle sent, with its error, 0 to 180
};

// The calls and the clutter, in time order, with their random errors.
struct Caller {
  const Options* o = nullptr;
  std::vector<Whale> whales;
  std::mt19937 random;
  std::normal_distribution<double> noise{0.0, 1.0};
  std::uniform_real_distribution<double> uniform{0.0, 1.0};
  double next_clutter = INFINITY;
  double clutter_gap = INFINITY;  // mean seconds between clutter bearings
};

// Seconds from one call of the whale to its next: its every= like
// clockwork, or with --random-calls an exponential spread of that mean.
double call_gap(Caller& c, const Whale& w) {
  return c.o->random_calls ? -w.every * std::log(1.0 - c.uniform(c.random)) : w.every;
}

Caller start_caller(const Options& o) {
  Caller c;
  c.o = &o;
  c.random.seed(o.seed);
  c.whales = o.whales;
  // Calls a second of all whales over the run, each whale counted for the
  // share of the run it calls in, so that the clutter keeps its share of the
  // bearings whatever the whales' windows.
  double rate = 0;
  for (Whale& w : c.whales) {
    if (w.every <= 0) w.every = o.bearing_every;
    w.next = o.random_calls ? w.from + call_gap(c, w) : w.from > 0 ? w.from : w.every;
    const double calling = o.duration > 0 ? std::max(0.0, std::min(w.to, o.duration) - w.from) / o.duration
                                          : std::isinf(w.to) ? 1.0 : 0.0;
    rate += calling / w.every;
  }
  if (o.clutter > 0 && rate > 0) {
    c.clutter_gap = (1.0 - o.clutter) / (o.clutter * rate);
    c.next_clutter = -c.clutter_gap * std::log(1.0 - c.uniform(c.random));
  }
  return c;
}

// Seconds after the start of the next bearing, INFINITY when none is to come.
double next_bearing(const Caller& c) {
  double t = c.next_clutter;
  for (const Whale& w : c.whales)
    if (w.next <= w.to) t = std::min(t, w.next);
  return t;
}

// The bearing due at `t` (the world moved on to t), and the next ones planned.
Bearing take_bearing(Caller& c, const World& world, double t) {
  const Options& o = *c.o;
  Bearing b;
  b.t = t;
  hydrophones(world, b.phones, b.axis);
  Whale* caller = nullptr;
  for (Whale& w : c.whales)
    if (w.next <= w.to && w.next <= t && (!caller || w.next < caller->next)) caller = &w;
  if (caller) {
    b.whale = caller;
    b.whale_at = whale_at(*caller, t);
    b.cone = cone_angle(b.phones, b.axis, o.array_depth, b.whale_at, whale_depth(o, *caller));
    caller->next += call_gap(c, *caller);
    b.sent = b.cone + (o.bearing_noise > 0 ? o.bearing_noise * c.noise(c.random) : 0.0);
  } else {
    b.sent = 180.0 * c.uniform(c.random);
    b.cone = b.sent;
    c.next_clutter = t - c.clutter_gap * std::log(1.0 - c.uniform(c.random));
  }
  if (b.sent < 0) b.sent = -b.sent;
  if (b.sent > 180) b.sent = 360 - b.sent;
  return b;
}

// ---- the truth

std::FILE* open_truth(const Options& o) {
  if (o.truth_path.empty()) return nullptr;
  std::FILE* f = std::fopen(o.truth_path.c_str(), "w");
  if (!f) fail("cannot write " + o.truth_path + ": " + std::strerror(errno));
  std::fputs("seconds,clock,whale,whale_lat,whale_lon,whale_depth_m,phones_lat,phones_lon,axis_deg,cone_deg,"
             "sent_deg\n",
             f);
  return f;
}

// `clock`: the local date and time of the bearing, YYYY-MM-DDTHH:MM:SS.
void write_truth(std::FILE* f, const Options& o, const Bearing& b, const std::string& clock) {
  if (!f) return;
  if (b.whale)
    std::fprintf(f, "%.3f,%s,%d,%.7f,%.7f,%.1f,%.7f,%.7f,%.3f,%.3f,%.1f\n", b.t, clock.c_str(), b.whale->number,
                 b.whale_at.lat, b.whale_at.lon, whale_depth(o, *b.whale), b.phones.lat, b.phones.lon, b.axis,
                 b.cone, b.sent);
  else
    std::fprintf(f, "%.3f,%s,0,,,,%.7f,%.7f,%.3f,,%.1f\n", b.t, clock.c_str(), b.phones.lat, b.phones.lon, b.axis,
                 b.sent);
  std::fflush(f);
}

std::string local_clock(double t) {
  time_t secs = static_cast<time_t>(std::floor(t + 1e-6));
  tm l{};
  localtime_r(&secs, &l);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", l.tm_year + 1900, l.tm_mon + 1, l.tm_mday,
                l.tm_hour, l.tm_min, l.tm_sec);
  return buf;
}

std::vector<Whale> default_whales(const Options& o, double course) {
  if (!o.whales.empty()) return o.whales;
  Whale w;
  w.number = 1;
  w.start = destination(destination(o.start, course, 3.0), course + 90.0, 2.0);
  return {w};
}

int simulate(Options& o) {
  int gps = o.gps_path.empty() ? -1 : open_device(o.gps_path, o.gps_baud);
  int bearing = o.bearing_path.empty() ? -1 : open_device(o.bearing_path, o.bearing_baud);
  World world = start_world(o);
  o.whales = default_whales(o, world.ship.course);
  Caller caller = start_caller(o);
  std::FILE* truth = open_truth(o);

  double t0 = std::ceil(now() / o.interval) * o.interval;  // the ship is at the start then; fixes on whole multiples
  double end = o.duration > 0 ? now() + o.duration : INFINITY;
  double next_fix = t0;

  for (;;) {
    const double bearing_due = bearing >= 0 ? t0 + next_bearing(caller) : INFINITY;
    double due = gps >= 0 ? next_fix : bearing_due;
    if (bearing_due < due) due = bearing_due;
    if (due > end || std::isinf(due)) return 0;
    sleep_until(due);
    advance(world, due - t0);

    if (gps >= 0 && due >= next_fix) {
      const double since_start = next_fix - t0;
      const bool silent = since_start >= o.silence_at && since_start < o.silence_at + o.silence_for;
      std::string out = gga(o, next_fix + o.time_offset, world.ship.at);
      if (o.rmc) out += rmc(o, next_fix + o.time_offset, world.ship.at, world.ship.course);
      if (!silent) send(gps, out, o.gps_baud, "GPS", o.verbose);
      // A stall (a stopped process, a suspended machine) skips the missed fixes.
      do next_fix += o.interval;
      while (next_fix <= now() - o.interval);
    }
    if (bearing >= 0 && due >= bearing_due) {
      const Bearing b = take_bearing(caller, world, due - t0);
      char msg[32];
      std::snprintf(msg, sizeof msg, "$%.1f#%s", b.sent, o.bearing_crlf ? "\r\n" : "");
      send(bearing, msg, o.bearing_baud, "bearing", o.verbose);
      write_truth(truth, o, b, local_clock(due));
      // A stall skips the calls missed, as it skips the fixes.
      for (Whale& w : caller.whales)
        while (w.next <= w.to && t0 + w.next <= now() - w.every) w.next += w.every;
    }
  }
}

// ---- batch mode: the recorded survey, written at once

struct Clock {
  int year, month, day, hour, minute, second;
};

Clock clock_after(const Options& o, double seconds) {
  Clock c{};
  if (std::sscanf(o.clock.c_str(), "%d-%d-%dT%d:%d:%d", &c.year, &c.month, &c.day, &c.hour, &c.minute,
                  &c.second) != 6)
    fail("--clock wants YYYY-MM-DDTHH:MM:SS, not '" + o.clock + "'");
  tm t{};
  t.tm_year = c.year - 1900, t.tm_mon = c.month - 1, t.tm_mday = c.day;
  t.tm_hour = c.hour, t.tm_min = c.minute, t.tm_sec = c.second + static_cast<int>(std::floor(seconds));
  t.tm_isdst = 0;
  timegm(&t);  // normalises the fields: the records' clock is local time, taken as it stands
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string clock_text(const Clock& c) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return buf;
}

struct Recorder {
  std::ofstream track, backup, log;
  long number = 0;
};

void record(const Options& o, Recorder& r, bool to_track, char code, double t, Position at, const std::string& text) {
  const Clock c = clock_after(o, t);
  r.number = (r.number + 1) % 1000;
  RecordFields f;
  f.number = r.number;
  f.code = code;
  f.effort = true;
  f.year = c.year, f.month = c.month, f.day = c.day;
  f.hour = c.hour, f.minute = c.minute, f.second = c.second;
  f.lat = at.lat, f.lon = at.lon;
  f.text = text;
  const std::string line = RECORD_LINE(f) + "\n";
  if (to_track) {
    r.track << line;
    r.backup << line;
  } else {
    r.log << line;
  }
}

int batch(Options& o) {
  World world = start_world(o);
  o.whales = default_whales(o, world.ship.course);
  Caller caller = start_caller(o);
  std::FILE* truth = open_truth(o);

  // The files the plotter names at its start: prefix, hhmm, ".", month
  // 1-9/A/B/C, day.
  const Clock c = clock_after(o, 0);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d%02d.%c%02d", c.hour, c.minute, "0123456789ABC"[c.month], c.day);
  const std::string dir = o.batch_dir + "/";
  Recorder r;
  r.track.open(dir + "VELT" + stamp);
  r.backup.open(dir + "BAK_" + stamp);
  r.log.open(dir + "LOG_" + stamp);
  if (!r.track || !r.backup || !r.log) fail("cannot write the survey's files in " + o.batch_dir);

  const std::string first = "BRONVELT2:  THIS IS THE FIRST POSITION";
  record(o, r, true, 'B', 0, o.start, first);
  record(o, r, false, 'B', 0, o.start, first);

  // Second by second, as the plotter polls: a stored fix (a course record in
  // the log file) every --fix-every seconds of the clock, and each bearing
  // recorded in the second it came, with the ship's position of that second.
  double next_b = next_bearing(caller);
  for (long s = 0; s <= static_cast<long>(o.duration); ++s) {
    const double second = static_cast<double>(s);
    advance(world, second);
    const Position polled = world.ship.at;
    if (clock_after(o, second).second % static_cast<int>(o.fix_every) == 0) {
      const std::string text =
          std::string(15, ' ') + fixed_field(world.ship.course, 5, 0) + fixed_field(o.speed, 5, 1);
      record(o, r, false, '*', second, polled, text);
    }
    while (next_b < second + 1 && next_b <= o.duration) {
      advance(world, next_b);
      const Bearing b = take_bearing(caller, world, next_b);
      record(o, r, true, 'D', second, polled, fixed_field(b.sent, 5, 1));
      write_truth(truth, o, b, clock_text(clock_after(o, b.t)));
      next_b = next_bearing(caller);
    }
  }
  r.track.close();
  r.backup.close();
  r.log.close();
  if (!r.track || !r.backup || !r.log) fail("cannot write the survey's files in " + o.batch_dir);
  if (truth && std::fclose(truth) != 0) fail("cannot write " + o.truth_path);
  return 0;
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
  if (!o.batch_dir.empty()) return batch(o);
  return o.play_path.empty() ? simulate(o) : play(o);
}
