/*
 * Keeps the operator informed of the state of the GPS receiver and the bearing device. When the
 * steady clock reaches a new second, HEALTH_STEP has gather() collect the readings, health_items
 * judge them against SETTINGS, and the window layer show the result; changes of colour are then
 * told and recorded. What must last between calls sits in step, which reset_health_step clears for
 * a new run. The configuration and settings have to be read before the first step, since both
 * shape the readings and their judgement.
 */
#include "app/health.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "app/config.h"
#include "core/devicelog.h"
#include "core/health.h"
#include "core/numfmt.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/statusbar.h"
#include "platform/textio.h"
#include "record/fixfile.h"
#include "serial/bearingreader.h"
#include "serial/gpshealth.h"
#include "serial/gpsreader.h"

namespace {

using Steady = std::chrono::steady_clock;

// Empty optionals mark a run whose first step is still to come.
struct StepState {
  std::optional<int64_t> last_second;  // steady second of the last update
  HealthTold told;
  uint64_t bearing_messages = 0;
  std::optional<Steady::time_point> bearing_heard;  // last message, or the start
};
StepState step;

// Fractions are cut off, not rounded: 2.9 s gives 2.
long whole_seconds(Steady::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(d).count());
}

// Not a pure reading: it also moves the bearing count and time kept in step.
HealthReadings gather(Steady::time_point now) {
  HealthReadings r;
  const auto& locals = main_locals();
  r.gps_live = !locals.TESTMODE && !REPLAY;
  r.gps_port = locals.GPSPORT;
  r.gps_device = serial_device_state(locals.GPSPORT);
  const GpsHealthRecord& gps = gps_health_record();
  // A position stamped after now was taken would give a negative age, so the age stops at 0.
  if (gps.last_position) r.gps_age_s = std::max(0L, whole_seconds(now - *gps.last_position));
  const int64_t second = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  r.gps_received_per_min = gps.received.last_minute(second);
  r.gps_refused_per_min = gps.refused.last_minute(second);
  if (gps.gga) {
    r.fix_quality = gps.gga->fix_quality;
    r.satellites = gps.gga->satellites;
    r.hdop = gps.gga->hdop;
  }
  // Kept to tenths of a second: 1.26 becomes 12.6, then 13, then 1.3.
  if (r.gps_live && gps.clock_difference_s) r.clock_difference_s = std::round(*gps.clock_difference_s * 10.0) / 10.0;

  // A test run simulates only the ship and still opens the bearing port, so replay alone switches
  // this off.
  r.bearing_live = !REPLAY;
  r.bearing_port = locals.BEARPORT;
  r.bearing_device = serial_device_state(locals.BEARPORT);
  // A message is noticed by its count: while that stays at 4 the quiet time grows, and at 5 it
  // returns to 0. The time kept is that of this step, not of the message's arrival.
  if (!step.bearing_heard || bearing_messages_read() != step.bearing_messages) {
    step.bearing_messages = bearing_messages_read();
    step.bearing_heard = now;
  }
  r.bearing_quiet_s = std::max(0L, whole_seconds(now - *step.bearing_heard));
  return r;
}

StatusTone tone_of(HealthLevel level) {
  switch (level) {
    case HealthLevel::green: return StatusTone::good;
    case HealthLevel::amber: return StatusTone::doubtful;
    case HealthLevel::red: return StatusTone::bad;
    case HealthLevel::unknown: break;
  }
  return StatusTone::plain;
}

// " 12:34:56" before the line's own leading blank.
std::string timed(const std::string& line) {
  int16_t h = 0, m = 0, s = 0, hundredths = 0;
  READ_CLOCK(h, m, s, hundredths);
  return " " + two_digits(h) + ":" + two_digits(m) + ":" + two_digits(s) + line;
}

const char* level_name(HealthLevel level) {
  switch (level) {
    case HealthLevel::green: return "GREEN";
    case HealthLevel::amber: return "AMBER";
    case HealthLevel::red: return "RED";
    case HealthLevel::unknown: break;
  }
  return "";
}

}  // namespace

std::string ZONE_ITEM_TEXT() {
  if (REPLAY) return {};
  if (SETTINGS.zone_radius_m <= 0) return "NO ZONE";
  // Rounded to whole metres: 499.6 shows as ZONE 500 M.
  std::string text = "ZONE " + std::to_string(std::llround(SETTINGS.zone_radius_m)) + " M";
  if (SETTINGS.zone_centre_astern_m > 0)
    text += ", " + std::to_string(std::llround(SETTINGS.zone_centre_astern_m)) + " M ASTERN";
  return text;
}

void reset_health_step() { step = StepState{}; }

void HEALTH_STEP() {
  const Steady::time_point now = Steady::now();
  const int64_t second = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // An empty last_second equals no second, so the first call after a reset does its work at once.
  // Seconds missed during a long pass are skipped, not made up.
  if (step.last_second == second) return;
  step.last_second = second;

  const HealthReadings readings = gather(now);
  const auto items = health_items(readings, SETTINGS);
  std::vector<StatusItem> shown;
  for (const HealthItem& item : items) shown.push_back({item.text, tone_of(item.level)});
  // Added after the judged items and not passed to health_changes, so the zone never causes a line
  // or a record.
  if (const std::string zone = ZONE_ITEM_TEXT(); !zone.empty()) shown.push_back({zone, StatusTone::plain});
  set_status_items(shown);

  // The lines come in item order, one for each item whose colour changed.
  const HealthTold before = step.told;
  // This call updates step.told, so the copy in before is what shows which items changed.
  const std::vector<std::string> lines = health_changes(step.told, items, readings);
  std::size_t next = 0;
  for (int i = 0; i < HEALTH_ITEMS && next < lines.size(); ++i) {
    if (step.told.level[i] == before.level[i]) continue;
    // next moves only for changed items: if items 0 and 2 changed, they take lines[0] and lines[1]
    // and are recorded as numbers 1 and 3.
    const std::string& line = lines[next++];
    const std::string told = timed(line);
    write_line(MAIN_WINDOW, told);
    device_log_line(told);
    // GPS.ERR is rewritten at the next start: the fix file keeps the history.
    RECORD_HEALTH_CHANGE(i + 1, level_name(step.told.level[i]), line.substr(line.find_first_not_of(' ')));
  }
}
