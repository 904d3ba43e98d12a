// Serial ports. Port n is the device named by the entry COMn in the working
// directory when it exists (a link to /dev/ttyUSB0, a pseudo-terminal, ...),
// otherwise /dev/ttyS<n-1>. A receiving thread per open port collects bytes in
// a bounded buffer; the peek and read operations take from that buffer.
// Carriage returns and line feeds are never delivered; a carriage return ends
// a line, and so does a line feed that does not follow one (CR LF ends one).
// Every operation returns 0 on success, otherwise an errno value, or one of
// the codes below.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// The port is not connected, or an argument is invalid.
constexpr int32_t SPORT_NOT_CONNECTED = 87;
// SPORT_SET_STATE: the line cannot run at the baud rate asked for. Above every
// errno value, so that it is never mistaken for one.
constexpr int32_t SPORT_UNSUPPORTED_SPEED = 1001;

int32_t SPORT_CONNECT(int32_t port);
int32_t SPORT_SET_STATE(int32_t port, int32_t baud, int32_t parity, int32_t data_bits, int32_t stop_bits);
int32_t SPORT_CANCEL_IO(int32_t port);
int32_t SPORT_RELEASE(int32_t port);
// present: a line with at least one character has begun to arrive; count: its length so far.
int32_t SPORT_PEEK_LINE(int32_t port, bool& present, int32_t& count);
// Delivers the next line into buffer[0..length), waiting for its line
// end if it has not come yet; blank-fills the rest; count = characters delivered.
int32_t SPORT_READ_LINE(int32_t port, char* buffer, std::size_t length, int32_t& count);
// present: any byte waiting (CR and LF included); count: how many, CR and LF not counted.
int32_t SPORT_PEEK_DATA(int32_t port, bool& present, int32_t& count);
// Delivers the waiting bytes (no CR, LF), at most length, without waiting; blank-fills the rest.
int32_t SPORT_READ_DATA(int32_t port, char* buffer, std::size_t length, int32_t& count);
// Code 3: discard what was received and not yet delivered.
int32_t SPORT_PURGE(int32_t port, int32_t function);

// True when the serial ports can be set to this line speed (baud).
bool serial_speed_supported(int32_t baud);

// The device path of port n in the current working directory.
std::string serial_device_path(int32_t port);

// Whether a port's device is there: never opened (or released), open, or
// gone away and being opened again every second.
enum class SerialDeviceState { not_open, open, away };
SerialDeviceState serial_device_state(int32_t port);

// When bytes came from a device, on the steady clock (for ages) and on the
// computer's clock as seconds since 1970 UTC (to compare with a device's own
// time).
struct SerialArrival {
  std::chrono::steady_clock::time_point steady{};
  double utc_seconds = 0;
};
// When the line last delivered by SPORT_READ_LINE on the port came in: when
// its line end came (a line handed on without one: its newest bytes). A line
// read at a later poll still tells when the device sent it.
SerialArrival serial_last_line_arrival(int32_t port);
