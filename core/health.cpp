/*
 * Judges one set of readings by the thresholds and puts the result into words. health_items pairs
 * each level with its strip text; health_changes then compares those levels with the ones last
 * told and returns a line for each known change. HealthTold is the only state carried between
 * calls, so the caller must keep the same one from call to call. The readings given to
 * health_changes must be those the items were built from, because its lines quote ages and
 * differences from them.
 */
#include "core/health.h"

#include <cmath>
#include <cstdio>

namespace {

bool device_there(SerialDeviceState d) { return d == SerialDeviceState::open; }

std::string device_text(int port, SerialDeviceState d) {
  const std::string name = "port " + std::to_string(port);
  switch (d) {
    case SerialDeviceState::open: return name + " open";
    case SerialDeviceState::away: return name + " lost, reopening";
    case SerialDeviceState::not_open: break;
  }
  return name + " not open";
}

// Minutes are cut, not rounded: 119 seconds show as "1 min".
std::string quiet_text(long seconds) {
  if (seconds < 60) return std::to_string(seconds) + " s";
  return std::to_string(seconds / 60) + " min";
}

std::string gps_text(const HealthReadings& r) {
  if (!r.gps_live) return "GPS simulated or replayed";
  std::string t = "GPS ";
  t += r.gps_age_s ? std::to_string(*r.gps_age_s) + " s old" : std::string("no position yet");
  t += " | " + std::to_string(r.gps_received_per_min) + " received, " + std::to_string(r.gps_refused_per_min) +
       " refused /min";
  // One known value is enough to show this part; the others then appear as "-".
  if (r.fix_quality || r.satellites || r.hdop) {
    char hdop[16] = "-";
    if (r.hdop) std::snprintf(hdop, sizeof hdop, "%.1f", *r.hdop);
    t += " | fix " + (r.fix_quality ? std::to_string(*r.fix_quality) : std::string("-")) + ", " +
         (r.satellites ? std::to_string(*r.satellites) : std::string("-")) + " sat, HDOP " + hdop;
  }
  return t + " | " + device_text(r.gps_port, r.gps_device);
}

std::string bearing_text(const HealthReadings& r) {
  if (!r.bearing_live) return "BEARING replayed";
  return "BEARING quiet " + quiet_text(r.bearing_quiet_s) + " | " + device_text(r.bearing_port, r.bearing_device);
}

std::string clock_text(const HealthReadings& r) {
  if (!r.clock_difference_s) return "CLOCK -";
  return "CLOCK " + signed_tenths(*r.clock_difference_s) + " s";
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string device_line(const char* device, SerialDeviceState d) {
  return std::string(" ") + device + (d == SerialDeviceState::away ? " LOST" : " NOT OPEN");
}

// health_changes filters out unknown, so a level that is not green here is amber or red. A device
// that is not open is named before any age or silence, since that is what made the item red.
std::string change_line(int item, HealthLevel level, const HealthReadings& r) {
  const bool back = level == HealthLevel::green;
  switch (item) {
    case HEALTH_GPS:
      if (back) return " GPS POSITION BACK";
      if (!device_there(r.gps_device)) return device_line("GPS RECEIVER", r.gps_device);
      // With the device open, gps_level gives amber or red only when an age exists, so the
      // fallback 0 is not used while level and readings belong together.
      return " GPS POSITION " + std::to_string(r.gps_age_s.value_or(0)) + " S OLD";
    case HEALTH_BEARING:
      if (back) return " BEARING DEVICE BACK";
      if (!device_there(r.bearing_device)) return device_line("BEARING DEVICE", r.bearing_device);
      return " NO BEARING MESSAGE FOR " + upper(quiet_text(r.bearing_quiet_s));
    default:
      if (back) return " COMPUTER CLOCK AGREES WITH GPS TIME";
      return " COMPUTER CLOCK DIFFERS FROM GPS TIME BY " + signed_tenths(r.clock_difference_s.value_or(0)) + " S";
  }
}

}  // namespace

std::string signed_tenths(double seconds) {
  char out[32];
  // Rounding comes before the zero test: -0.04 becomes -0.0, which equals 0.0 and is printed as
  // "+0.0".
  const double tenths = std::round(seconds * 10.0) / 10.0;
  std::snprintf(out, sizeof out, "%+.1f", tenths == 0.0 ? 0.0 : tenths);  // never "-0.0"
  return out;
}

HealthLevel gps_level(const HealthReadings& r, const Settings& s) {
  if (!r.gps_live) return HealthLevel::unknown;
  // The device is tested before the age, so a lost receiver is red even while its last position is
  // still fresh.
  if (!device_there(r.gps_device)) return HealthLevel::red;
  if (!r.gps_age_s) return HealthLevel::unknown;  // waiting for the first fix
  // Red is tested before amber, because an age past the red limit would normally pass the amber
  // one too. An age equal to a limit does not exceed it.
  if (*r.gps_age_s > s.gps_age_red_s) return HealthLevel::red;
  if (*r.gps_age_s > s.gps_age_amber_s) return HealthLevel::amber;
  return HealthLevel::green;
}

HealthLevel bearing_level(const HealthReadings& r, const Settings& s) {
  if (!r.bearing_live) return HealthLevel::unknown;
  if (!device_there(r.bearing_device)) return HealthLevel::red;
  // The threshold is in minutes and the silence in seconds: with a threshold of 10, 600 s is still
  // green and 601 s is amber.
  if (r.bearing_quiet_s > s.bearing_quiet_amber_min * 60.0) return HealthLevel::amber;
  return HealthLevel::green;
}

HealthLevel clock_level(const HealthReadings& r, const Settings& s) {
  if (!r.clock_difference_s) return HealthLevel::unknown;
  const double apart = std::fabs(*r.clock_difference_s);
  if (apart > s.clock_red_s) return HealthLevel::red;
  if (apart > s.clock_amber_s) return HealthLevel::amber;
  return HealthLevel::green;
}

std::array<HealthItem, HEALTH_ITEMS> health_items(const HealthReadings& r, const Settings& s) {
  std::array<HealthItem, HEALTH_ITEMS> items;
  items[HEALTH_GPS] = {gps_level(r, s), gps_text(r)};
  items[HEALTH_BEARING] = {bearing_level(r, s), bearing_text(r)};
  items[HEALTH_CLOCK] = {clock_level(r, s), clock_text(r)};
  return items;
}

std::vector<std::string> health_changes(HealthTold& told, const std::array<HealthItem, HEALTH_ITEMS>& items,
                                        const HealthReadings& r) {
  std::vector<std::string> lines;
  for (int i = 0; i < HEALTH_ITEMS; ++i) {
    const HealthLevel level = items[i].level;
    // Since unknown leaves the told level alone, green, unknown, green tells nothing, while red,
    // unknown, green still tells that the item is back.
    if (level == HealthLevel::unknown || level == told.level[i]) continue;
    // Noting the level makes a lasting fault tell one line, not one per call; a step from amber to
    // red tells another.
    told.level[i] = level;
    lines.push_back(change_line(i, level, r));
  }
  return lines;
}
