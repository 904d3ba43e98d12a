// What the receiver's lines tell about its health beyond the position: how
// many came and how many were refused in the last minute, the fix quality,
// satellites and HDOP of its GGA sentences, and its UTC time against the
// computer's clock. The GPS reader notes every line it reads here, whatever
// sentence type line 8 names; the health strip reads the record once a second.
//
//   $GPGGA,120000,5730.0000,N,00700.0000,W,1,08,0.9,10.0,M,50.0,M,,*hh
//          time                            fix sats hdop
//   $GPRMC,120000,A,5730.0000,N,00700.0000,W,8.0,090.0,150326,,*hh
//          time   status                           date ddmmyy
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/serial.h"
#include "serial/gpslayout.h"

// What one line from the receiver says, read without the configured layout.
struct ReceiverLine {
  // Not a sentence at all ("$" or "!", five letters or digits, a comma, printable
  // characters only) or a checksum that does not match: what a receiver read at
  // the wrong line speed, or a noisy line, gives.
  bool damaged = false;
  bool marked_valid = false;            // GGA with a fix, RMC with status A
  std::optional<double> utc_of_day_s;   // GGA or RMC time field, seconds after midnight UTC
  std::optional<long> utc_day;          // RMC date, days since 1970-01-01
  bool gga = false;                     // a GGA sentence: the three below are read
  std::optional<int> fix_quality;       // 0 no fix, 1 GPS, 2 differential, ...
  std::optional<int> satellites;        // in use
  std::optional<double> hdop;
};

ReceiverLine read_receiver_line(std::string_view line);

// Counts in one-second slots of the steady clock, summed over the last 60
// seconds: the lines of a minute whatever the poll interval.
class MinuteCount {
 public:
  void add(int64_t second, uint32_t n = 1);
  uint32_t last_minute(int64_t now_second) const;

 private:
  static constexpr int SLOTS = 60;
  std::array<int64_t, SLOTS> second_{};  // which second each slot counts
  std::array<uint32_t, SLOTS> count_{};
};

// Computer clock minus receiver time, in seconds. With the receiver's day the
// whole date counts; without it (a GGA before any RMC) the time of day alone,
// taken on the day that gives the smaller difference.
double clock_difference_s(double computer_utc_s, double receiver_utc_of_day_s, std::optional<long> receiver_day);

struct GgaStatus {
  std::optional<int> fix_quality, satellites;
  std::optional<double> hdop;
};

// What the reader has gathered of the receiver's health since the start.
struct GpsHealthRecord {
  MinuteCount received;  // every line read
  MinuteCount refused;   // damaged lines, and sentences of the accepted type
                         // that do not fit the layout or cannot be a position
                         // (not those the receiver itself marks without a fix)
  std::optional<GgaStatus> gga;  // of the newest GGA sentence
  std::optional<std::chrono::steady_clock::time_point> last_position;  // when the newest position taken came
  std::optional<double> clock_difference_s;  // at the newest valid timed sentence
  // The receiver's date from its newest RMC, with that sentence's time of
  // day, so that a GGA after it gets a date too (across midnight as well).
  std::optional<long> rmc_day;
  double rmc_utc_of_day_s = 0;
};

// Notes one line the reader read, what the reader made of it, and when it came.
void note_gps_line(GpsHealthRecord& record, std::string_view line, const GpsLineResult& result,
                   const SerialArrival& arrival);
