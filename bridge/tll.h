// Whale fixes for the bridge's chart plotter: one NMEA 0183 target sentence
// per fix, which chart plotters that read targets from the network show as a
// named target.
//
//   $IITLL,07,5730.1234,N,00659.8765,W,WHALE 7,091203.00,T,*66
//          |  |           |            |       |         | `- reference target: empty
//          |  latitude    longitude    name    UTC time  status
//          target number 01-99
//
// Status: T (tracking) for a fix whose side is known; Q (query: not yet
// confirmed) for each of the two solutions of a fix whose side is not known
// yet; L (lost) for a fix the operator withdrew.
//
// Target numbers: whale n is target (n - 1) mod 49 + 1, 01 to 49 (whale 50
// is target 1 again); the mirror solution of an ambiguous fix is named
// "WHALE n MIRROR" and takes the whale's target number plus 50, 51 to 99, so
// the two never take each other's place on the plotter.
#pragma once

#include <string>
#include <string_view>

// The target number a plotter shows for whale fix `fix_number` (1 up), and
// for its mirror solution (the rule above).
int tll_target_number(int fix_number);
int tll_mirror_target_number(int fix_number);

// Target status letters.
constexpr char TLL_TRACKING = 'T', TLL_QUERY = 'Q', TLL_LOST = 'L';

// The sentence with its checksum and CR LF. `talker`: two capital letters;
// latitude and longitude in decimal degrees (north, east positive), written
// to a ten-thousandth of a minute; `utc_seconds_of_day`: the fix's UTC time;
// `status` one of the letters above; `mirror`: the sentence is for the
// mirror solution of the fix (its own target number and name).
std::string TLL_SENTENCE(std::string_view talker, int fix_number, double latitude, double longitude,
                         double utc_seconds_of_day, char status = TLL_TRACKING, bool mirror = false);

// "*hh": the checksum of what lies between "$" and "*".
std::string nmea_checksum(std::string_view body);
