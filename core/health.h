// The health of what the records depend on, as the operator sees it in the
// strip at the bottom of the frame: the GPS receiver, the bearing device and
// the computer's clock against the receiver's. Each item is green while
// good, amber when doubtful and red when bad, by the [health] thresholds of
// bronvelt.conf; when an item changes colour one line tells it.
//
// Everything here is plain values in, texts and colours out: the main
// program gathers the readings once a second (app/health.cpp).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/serial.h"

// unknown: nothing to judge (a simulated ship, a replay, no time received
// yet); shown without a colour and never told.
enum class HealthLevel { unknown, green, amber, red };

enum HealthItemIndex { HEALTH_GPS = 0, HEALTH_BEARING = 1, HEALTH_CLOCK = 2, HEALTH_ITEMS = 3 };

struct HealthReadings {
  // The GPS receiver; not live in test mode and replay.
  bool gps_live = false;
  int gps_port = 0;
  SerialDeviceState gps_device = SerialDeviceState::not_open;
  std::optional<long> gps_age_s;  // whole seconds since the newest position came; none before the first
  unsigned gps_received_per_min = 0, gps_refused_per_min = 0;
  std::optional<int> fix_quality, satellites;  // of the newest GGA sentence
  std::optional<double> hdop;

  // The bearing device; not live in replay.
  bool bearing_live = false;
  int bearing_port = 0;
  SerialDeviceState bearing_device = SerialDeviceState::not_open;
  long bearing_quiet_s = 0;  // whole seconds since its last message (or since the start)

  // Computer clock minus receiver UTC, rounded to tenths of a second.
  std::optional<double> clock_difference_s;
};

// The state rules. A device that is not open or is away is red; otherwise
// the GPS is amber when its newest position is older than gps_age_amber_s and
// red when older than gps_age_red_s; the bearing device is amber after
// bearing_quiet_amber_min minutes without a message (never red for quiet:
// whales can be silent); the clock is amber when it differs from the
// receiver's time by more than clock_amber_s either way, red by more than
// clock_red_s.
HealthLevel gps_level(const HealthReadings& r, const Settings& s);
HealthLevel bearing_level(const HealthReadings& r, const Settings& s);
HealthLevel clock_level(const HealthReadings& r, const Settings& s);

struct HealthItem {
  HealthLevel level = HealthLevel::unknown;
  std::string text;  // as the strip shows it
};

// The three items of the strip, GPS, bearing device, clock, in that order.
std::array<HealthItem, HEALTH_ITEMS> health_items(const HealthReadings& r, const Settings& s);

// What each item was last told as; an item starts green, so that a run whose
// devices are well from the start tells nothing.
struct HealthTold {
  std::array<HealthLevel, HEALTH_ITEMS> level{HealthLevel::green, HealthLevel::green, HealthLevel::green};
};

// The lines (each with its leading blank, without the time) for the items
// whose colour differs from what was last told, in item order; notes them as
// told. An unknown item tells nothing and keeps what was told.
std::vector<std::string> health_changes(HealthTold& told, const std::array<HealthItem, HEALTH_ITEMS>& items,
                                        const HealthReadings& r);

// "+0.4", "-31.2": a clock difference as the strip and the lines write it.
std::string signed_tenths(double seconds);
