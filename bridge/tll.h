// Whale fixes for the bridge's chart plotter: one NMEA 0183 target sentence
// per fix, which chart plotters that read targets from the network show as a
// named target.
//
//   $IITLL,07,5730.1234,N,00659.8765,W,WHALE 7,091203.00,T,*66
//          |  |           |            |       |         | `- reference target: empty
//          |  latitude    longitude    name    UTC time  status: T, tracking
//          target number 01-99
#pragma once

#include <string>
#include <string_view>

// The target number a plotter shows for whale fix `fix_number` (1 up): the
// sentence holds two digits, so fix 100 is target 1 again.
int tll_target_number(int fix_number);

// The sentence with its checksum and CR LF. `talker`: two capital letters;
// latitude and longitude in decimal degrees (north, east positive), written
// to a ten-thousandth of a minute; `utc_seconds_of_day`: the fix's UTC time.
std::string TLL_SENTENCE(std::string_view talker, int fix_number, double latitude, double longitude,
                         double utc_seconds_of_day);

// "*hh": the checksum of what lies between "$" and "*".
std::string nmea_checksum(std::string_view body);
