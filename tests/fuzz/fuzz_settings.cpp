// bronvelt.conf: any text; the settings read are numbers the program can use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/settings.h"
#include "platform/serial.h"
#include "tests/fuzz/fuzz_check.h"

// Parses the bytes as settings text and checks the values whether or not an error came back, so
// the reader must leave usable settings even for a file it refuses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SettingsReading r = read_settings_text(text);
  const Settings& s = r.values;
  FUZZ_CHECK(within(s.zone_radius_m, 0, 100000));
  FUZZ_CHECK(within(s.zone_centre_astern_m, 0, 20000));
  // within() lets its low end through, so 0 needs the second test: 0 passes within(0, 0, 86400)
  // but fails seconds > 0.
  for (double seconds : {s.gps_age_amber_s, s.gps_age_red_s, s.clock_amber_s, s.clock_red_s})
    FUZZ_CHECK(within(seconds, 0, 86400) && seconds > 0);
  FUZZ_CHECK(within(s.bearing_quiet_amber_min, 0, 1440) && s.bearing_quiet_amber_min > 0);
  FUZZ_CHECK(serial_speed_supported(s.gps_baud) && serial_speed_supported(s.bearing_baud));
  FUZZ_CHECK(within(s.fix_capture_nm, 0, 50) && s.fix_capture_nm > 0);
  FUZZ_CHECK(within(s.fix_sigma_deg, 0, 45) && s.fix_sigma_deg > 0);
  FUZZ_CHECK(s.bridge_talker.size() == 2);
  // Warnings can accompany good values; each must name a line, counted from 1.
  for (const auto& w : r.warnings) FUZZ_CHECK(w.line >= 1);
  if (r.error) FUZZ_CHECK(r.error->line >= 1);
  return 0;
}
