// One line of a track file read back into its values, in the recorder's
// layout (record/replay.h). Pure: the replay, the recorded-track reader and
// the offline tools share it.
#include "record/replay.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/numfmt.h"

namespace {

// Hour, minute and second as the writer puts them: two digits each, zero
// padded (a blank field reads 0).
std::optional<long> time_piece(std::string_view field) {
  if (field.find_first_not_of(' ') == std::string_view::npos) return 0;
  if (!all_digits(field)) return std::nullopt;
  return std::strtol(std::string(field).c_str(), nullptr, 10);
}

// A latitude or longitude with its 4 decimals, right-justified (a blank
// field reads 0).
std::optional<double> position(std::string_view field) {
  const NumberField f = read_fixed_field(field, 4);
  if (f.kind == NumberField::BLANK) return 0.0;
  if (f.kind == NumberField::VALUE) return f.value;
  return std::nullopt;
}

template <class T>
std::optional<T> within(std::optional<T> v, T low, T high) {
  if (v && *v >= low && *v <= high) return v;  // NaN is never within
  return std::nullopt;
}

}  // namespace

std::string_view replay_columns(std::string_view line, const ReplayColumns& c) {
  return line.substr(c.first - 1, c.last - c.first + 1);
}

ReplayRecord read_replay_record(std::string_view text) {
  std::array<char, REPLAY_LINE_COLUMNS> padded;
  padded.fill(' ');
  text.copy(padded.data(), REPLAY_LINE_COLUMNS);
  const std::string_view line(padded.data(), padded.size());

  ReplayRecord r;
  r.kind = line[3];
  r.hhmm = time_piece(replay_columns(line, REPLAY_HHMM));
  r.hour = within(time_piece(replay_columns(line, REPLAY_HOUR)), 0L, 23L);
  r.minute = within(time_piece(replay_columns(line, REPLAY_MINUTE)), 0L, 59L);
  r.second = within(time_piece(replay_columns(line, REPLAY_SECOND)), 0L, 59L);
  r.latitude = within(position(replay_columns(line, REPLAY_LATITUDE)), -90.0, 90.0);
  r.longitude = within(position(replay_columns(line, REPLAY_LONGITUDE)), -180.0, 180.0);
  // A bearing record always carries its bearing: blanks there are a line
  // cut short, not a bearing of 0.
  const NumberField bearing = read_fixed_field(replay_columns(line, REPLAY_BEARING), 1);
  r.bearing_too_wide = bearing.kind == NumberField::TOO_WIDE;
  if (bearing.kind == NumberField::VALUE) r.bearing = bearing.value;
  return r;
}
