// Replay of a recorded track file onto the plot.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The "USER" window the replay asks its two questions in.
constexpr int REPLAY_WINDOW = 10;
// Title of the window, named "USER", in which the replay asks its questions.
constexpr const char* REPLAY_TITLE = "Get REPLAY file specifications";

// Asks for the file and the time limit in the "USER" window and rebuilds the
// track and the bearing lines from the file.
void GETREPLAY();

// The replay branch of start-up: GETREPLAY, then the ship stands at the last
// replayed fix (CURLAT, CURLONG = LATXX(NFIX), LONGXX(NFIX)); ITSTART stays 0.
void REPLAY_START();

// The values replay takes from one line of a track file, each read from its
// columns of the line (only the first 80 count; a shorter line reads as if
// blank-filled; a blank field reads 0, but for the bearing). A value is empty
// when its columns do not hold a number in the recorder's layout (two digits
// for a time piece; right-justified with 4 decimals for a position, 1 for a
// bearing), or hold one no record can carry: a latitude beyond 90 or a
// longitude beyond 180 degrees, an hour beyond 23, a minute or second beyond 59.
struct ReplayRecord {
  char kind = ' ';                            // column 4
  std::optional<long> hhmm;                   // columns 6-9, hour and minute together
  std::optional<long> hour, minute, second;   // columns 6-7, 8-9, 10-11
  std::optional<double> latitude;             // columns 21-28
  std::optional<double> longitude;            // columns 29-38
  std::optional<double> bearing;              // columns 40-44 of a "D" record
  bool bearing_too_wide = false;              // columns 40-44 are "*****": a bearing the writer could not fit
};

// The columns (from 1) of each value, for the messages that name them.
struct ReplayColumns {
  std::size_t first, last;
  const char* what;  // what they must hold, as the operator is told
};
inline constexpr ReplayColumns REPLAY_HHMM{6, 9, "A NUMBER"};
inline constexpr ReplayColumns REPLAY_HOUR{6, 7, "AN HOUR (0-23)"};
inline constexpr ReplayColumns REPLAY_MINUTE{8, 9, "A MINUTE (0-59)"};
inline constexpr ReplayColumns REPLAY_SECOND{10, 11, "A SECOND (0-59)"};
inline constexpr ReplayColumns REPLAY_LATITUDE{21, 28, "A LATITUDE (-90 TO 90)"};
inline constexpr ReplayColumns REPLAY_LONGITUDE{29, 38, "A LONGITUDE (-180 TO 180)"};
inline constexpr ReplayColumns REPLAY_BEARING{40, 44, "A BEARING"};

// Only the first 80 columns of a record line count.
inline constexpr std::size_t REPLAY_LINE_COLUMNS = 80;

// The columns c of a record line.
std::string_view replay_columns(std::string_view line, const ReplayColumns& c);

// Reads one record line (without its line end). Pure: no file, no state.
ReplayRecord read_replay_record(std::string_view line);
