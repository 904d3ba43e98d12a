// One line of a whale fix file (FIX_hhmm.Mdd), as replay and the export read
// it: a record it hands on holds values the plot and a GIS can use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record/fixfile.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  FixRecordReading reading = read_fix_record(line);
  FUZZ_CHECK(reading.record.has_value() == reading.error.empty());
  if (!reading.record) return 0;
  const FixRecord& r = *reading.record;
  FUZZ_CHECK(r.number >= 0 && r.number <= 9999);
  FUZZ_CHECK(r.hour >= 0 && r.hour <= 23 && r.minute >= 0 && r.minute <= 59 && r.second >= 0 && r.second <= 59);
  FUZZ_CHECK(r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31 && r.year >= 0 && r.year <= 99);
  FUZZ_CHECK(within(r.ship_lat, -90, 90) && within(r.ship_lon, -180, 180));
  if (r.code != 'F') return 0;
  FUZZ_CHECK(within(r.lat, -90, 90) && within(r.lon, -180, 180));
  // A value too wide for its columns reads as no value (NaN, or -1 for a count).
  FUZZ_CHECK(no_value_or_within(r.range, 0, 1e7) && within(r.bearing, 0, 360));
  FUZZ_CHECK(r.n >= -1 && r.n <= 9999);
  FUZZ_CHECK(no_value_or_within(r.rms, 0, 1e6) && no_value_or_within(r.major, 0, 1e7) &&
             no_value_or_within(r.minor, 0, 1e7));
  FUZZ_CHECK(within(r.orient, 0, 180));
  FUZZ_CHECK(r.verdict == "RESOLVED" || r.verdict == "AMBIGUOUS" || r.verdict == "OTHER_SIDE");
  if (r.mirror) {
    FUZZ_CHECK(within(r.mirror_lat, -90, 90) && within(r.mirror_lon, -180, 180));
    FUZZ_CHECK(no_value_or_within(r.mirror_rms, 0, 1e6));
  }
  return 0;
}
