// Settings beyond the twelve lines of BRONVELT2.INP: the optional file
// bronvelt.conf in the working directory, `key = value` lines in sections.
// An absent file leaves every setting at its default; the twelve-line file
// and the records do not change with these settings.
//
//   [zone]                 exclusion zone around the ship or a towed source
//   radius_m = 500         metres; 0 turns the zone alarm off
//   centre_astern_m = 0    metres astern of the ship (a source towed 200 m astern: 200)
//
// The reading itself is plain text in, values and problems out, so start-up
// decides what to tell the operator and tests and fuzzing can feed it text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* SETTINGS_FILE = "bronvelt.conf";

struct Settings {
  // [zone] the exclusion zone
  double zone_radius_m = 500;       // metres; 0 = no zone alarm
  double zone_centre_astern_m = 0;  // centre of the zone astern of the ship, metres

  // [bridge] whale fixes sent to the bridge's chart plotter
  std::string bridge_udp;             // HOST:PORT; empty = no feed
  std::string bridge_talker = "II";   // NMEA talker of the sentences sent

  // [health] when an item of the health strip turns amber or red
  double gps_age_amber_s = 15;      // age of the last valid position, seconds
  double gps_age_red_s = 60;
  double bearing_quiet_amber_min = 30;  // minutes without a bearing message
  double clock_amber_s = 2;         // computer clock minus GPS time, seconds either way
  double clock_red_s = 30;

  // [ports] line speeds of the devices, baud
  int32_t gps_baud = 4800;
  int32_t bearing_baud = 9600;

  // [fix] whale fixes from crossing bearings
  double fix_capture_nm = 0.5;  // a bearing line passing this close to the point takes part
  double fix_sigma_deg = 2;     // spread of the operator's bearings, degrees
  double fix_depth_min_m = 0;   // the whale's depth, metres: the fit takes any depth between these alike
  double fix_depth_max_m = 1000;
  double fix_swim_mps = 0.7;    // spread of each horizontal component of the whale's velocity, m/s; 0: still
  double fix_array_depth_m = 10;  // the towed hydrophones' depth, metres

  // [associate] candidate whales grouped from the bearings as they arrive
  double associate_window_min = 40;  // bearings older than this many minutes are forgotten
  int32_t associate_propose_at = 5;  // a group of this many bearings with an honest fit is a candidate
};

// The settings of this run: defaults until start-up reads the file.
extern Settings SETTINGS;

// Something wrong on a line of the file: `line` is 1-based.
struct SettingsProblem {
  int line = 0;
  std::string text;  // what is wrong, in the operator's words
};

struct SettingsReading {
  Settings values;
  std::vector<SettingsProblem> warnings;  // unknown sections and keys, ignored
  std::optional<SettingsProblem> error;   // a value that cannot be used: the run must not start
};

// Reads the text of a settings file. Unknown sections and keys give one
// warning each; the first bad value or line that is not `key = value` is the
// error (values read before it are kept in `values`).
SettingsReading read_settings_text(std::string_view text);

// Reads the file at `path`; a file that does not exist gives the defaults.
// A file that exists but cannot be read is an error on line 0.
SettingsReading read_settings_file(const std::string& path);

// Every key with its section and default, as the README and the manual list them.
struct SettingsKey {
  const char* section;
  const char* key;
  const char* expected;  // what a value must be, for messages
};
const std::vector<SettingsKey>& settings_keys();
