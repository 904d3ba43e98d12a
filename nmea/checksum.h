// The NMEA 0183 checksum, for the sentences the GPS receiver sends and the
// ones the bridge is sent: the exclusive OR of every character between the
// "$" (or "!") and the "*", written after the "*" as two hexadecimal digits.
// Header-only and free of everything else, below both readers and writers.
#pragma once

#include <string_view>

// The checksum of a sentence's body (the characters between "$" and "*").
inline constexpr unsigned nmea_xor(std::string_view body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return sum;
}

static_assert(nmea_xor("GPGLL,4916.45,N,12311.12,W,225444,A") == 0x31);
