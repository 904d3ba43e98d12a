// The receiver's health from its lines. The fields are found by counting
// commas (the layout of line 9 is for the position alone), and only a
// sentence the receiver marks valid gives a time: a receiver without a fix
// may send the time of an unset clock.
#include "serial/gpshealth.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/civildate.h"

namespace {

// Reads a receiver line into optional values and folds them into a running health record. A line
// goes through note_gps_line, which has it parsed, counts it as received and perhaps refused under
// its steady-clock second, and then updates the GGA status and the clock difference. An empty
// optional means that a field could not be read, so one bad field does not spoil the others. The
// record carries the last RMC day and time from call to call, because a GGA has a time but no
// date; lines must therefore be noted in order of arrival.
constexpr double SECONDS_PER_DAY = 86400.0;

// The fields after the header, up to the checksum: fields[1] is the first.
std::vector<std::string_view> split_fields(std::string_view line) {
  line = line.substr(0, line.find('*'));
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Empty fields are kept, so "a,,b" gives three entries and later fields keep their numbers.
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

// A field past the end of a short sentence reads as empty, just like a blank one.
std::string_view field(const std::vector<std::string_view>& fields, std::size_t i) {
  return i < fields.size() ? fields[i] : std::string_view();
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The caller must have checked that both characters exist and are digits.
int two_digits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// hhmmss or hhmmss.sss
std::optional<double> utc_of_day(std::string_view s) {
  if (s.size() < 6 || !all_digits(s.substr(0, 6))) return std::nullopt;
  double fraction = 0;
  if (s.size() > 6) {
    if (s[6] != '.' || (s.size() > 7 && !all_digits(s.substr(7)))) return std::nullopt;
    fraction = std::strtod(std::string(s.substr(6)).c_str(), nullptr);
  }
  const int h = two_digits(s, 0), m = two_digits(s, 2), sec = two_digits(s, 4);
  // Second 60 is let through for a leap second, so 235960 gives 86400.
  if (h > 23 || m > 59 || sec > 60) return std::nullopt;
  return h * 3600.0 + m * 60.0 + sec + fraction;
}

// ddmmyy; years 80 to 99 are 1980 to 1999, the rest 2000 to 2079.
std::optional<long> rmc_day(std::string_view s) {
  if (s.size() != 6 || !all_digits(s)) return std::nullopt;
  const int d = two_digits(s, 0), m = two_digits(s, 2), yy = two_digits(s, 4);
  if (d < 1 || d > 31 || m < 1 || m > 12) return std::nullopt;
  return days_from_civil(yy >= 80 ? 1900 + yy : 2000 + yy, m, d);
}

std::optional<int> whole_number(std::string_view s) {
  // The limit of four digits keeps atoi within the range of int.
  if (!all_digits(s) || s.size() > 4) return std::nullopt;
  return std::atoi(std::string(s).c_str());
}

std::optional<double> decimal_number(std::string_view s) {
  if (s.empty() || s.size() > 8) return std::nullopt;
  bool point = false, digit = false;
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone "." has passed the loop but holds no number.
  if (!digit) return std::nullopt;
  return std::strtod(std::string(s).c_str(), nullptr);
}

bool is_sentence(std::string_view line) {
  // The size test comes first because it guards the look at line[6], the comma after a mark and
  // five characters, as in "$GPGGA,".
  if (line.size() < 7 || (line[0] != '$' && line[0] != '!') || line[6] != ',') return false;
  for (std::size_t i = 1; i < 6; ++i)
    if (!std::isupper(static_cast<unsigned char>(line[i])) && !std::isdigit(static_cast<unsigned char>(line[i])))
      return false;
  for (char c : line)
    if (c < ' ' || c > '~') return false;
  return true;
}

int64_t whole_second(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// read_receiver_line with the line's checksum already checked.
ReceiverLine receiver_line(std::string_view line, bool checksum_ok) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  ReceiverLine r;
  r.damaged = !is_sentence(line) || !checksum_ok;
  if (r.damaged) return r;
  // Skips the mark and the two talker characters, so "$GPGGA" and "$GNGGA" both give "GGA".
  const std::string_view type = line.substr(3, 3);
  const auto fields = split_fields(line);
  if (type == "GGA") {
    r.gga = true;
    r.fix_quality = whole_number(field(fields, 6));
    r.satellites = whole_number(field(fields, 7));
    r.hdop = decimal_number(field(fields, 8));
    r.marked_valid = r.fix_quality.value_or(0) > 0;
  } else if (type == "RMC") {
    r.marked_valid = field(fields, 2) == "A";
    if (r.marked_valid) r.utc_day = rmc_day(field(fields, 9));
  } else {
    return r;
  }
  if (r.marked_valid) r.utc_of_day_s = utc_of_day(field(fields, 1));
  return r;
}

}  // namespace

ReceiverLine read_receiver_line(std::string_view line) { return receiver_line(line, nmea_checksum_ok(line)); }

void MinuteCount::add(int64_t second, uint32_t n) {
  // The second modulo brings a negative remainder into range: second -1 lands in slot SLOTS - 1.
  const auto slot = static_cast<std::size_t>(((second % SLOTS) + SLOTS) % SLOTS);
  // The slot still holds a second at least one full turn away, so its count starts again from
  // zero.
  if (second_[slot] != second) {
    second_[slot] = second;
    count_[slot] = 0;
  }
  count_[slot] += n;
}

uint32_t MinuteCount::last_minute(int64_t now_second) const {
  uint32_t total = 0;
  // Slots are not cleared as time passes, so the stored second decides whether a count still
  // belongs to the window.
  for (int i = 0; i < SLOTS; ++i)
    if (count_[i] != 0 && second_[i] > now_second - SLOTS && second_[i] <= now_second) total += count_[i];
  return total;
}

double clock_difference_s(double computer_utc_s, double receiver_utc_of_day_s, std::optional<long> receiver_day) {
  if (receiver_day) return computer_utc_s - (*receiver_day * SECONDS_PER_DAY + receiver_utc_of_day_s);
  // Without a day only the times of day compare, folded to within half a day. Computer at 10 s and
  // receiver at 86390 s give -86380, which becomes 20: the computer is 20 s ahead across midnight.
  double d = std::fmod(computer_utc_s, SECONDS_PER_DAY) - receiver_utc_of_day_s;
  if (d >= SECONDS_PER_DAY / 2) d -= SECONDS_PER_DAY;
  if (d < -SECONDS_PER_DAY / 2) d += SECONDS_PER_DAY;
  return d;
}

void note_gps_line(GpsHealthRecord& record, std::string_view line, const GpsLineResult& result,
                   const SerialArrival& arrival) {
  const int64_t second = whole_second(arrival.steady);
  // A sentence of the accepted type was checked by the reader already.
  const ReceiverLine r = receiver_line(line, result.accepted_type ? result.checksum_ok : nmea_checksum_ok(line));
  record.received.add(second);
  // A sentence the receiver itself marks invalid is not counted as refused.
  const bool unfit = result.accepted_type && !result.has_position && !result.marked_invalid;
  if (r.damaged || unfit) record.refused.add(second);
  if (result.has_position) record.last_position = arrival.steady;
  if (r.damaged) return;
  // Replaces the whole status even without a fix, so old values do not linger.
  if (r.gga) record.gga = GgaStatus{r.fix_quality, r.satellites, r.hdop};
  if (!r.utc_of_day_s) return;
  std::optional<long> day = r.utc_day;
  if (day) {
    record.rmc_day = day;
    record.rmc_utc_of_day_s = *r.utc_of_day_s;
  } else if (record.rmc_day) {
    // A GGA after the RMC: its day, or the next or the one before when
    // midnight lies between them.
    const double apart = *r.utc_of_day_s - record.rmc_utc_of_day_s;
    // With the RMC at 86399 s and the GGA at 0 s, apart is -86399 and the GGA belongs to the next
    // day.
    day = *record.rmc_day + (apart < -SECONDS_PER_DAY / 2 ? 1 : apart > SECONDS_PER_DAY / 2 ? -1 : 0);
  }
  record.clock_difference_s = clock_difference_s(arrival.utc_seconds, *r.utc_of_day_s, day);
}
