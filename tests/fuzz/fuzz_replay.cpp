// One line of a track file read for replay: whatever it gives must be a
// value a record can hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record/replay.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  ReplayRecord r = read_replay_record(line);
  if (r.hour) FUZZ_CHECK(*r.hour >= 0 && *r.hour <= 23);
  if (r.minute) FUZZ_CHECK(*r.minute >= 0 && *r.minute <= 59);
  if (r.second) FUZZ_CHECK(*r.second >= 0 && *r.second <= 59);
  if (r.latitude) FUZZ_CHECK(within(*r.latitude, -90, 90));
  if (r.longitude) FUZZ_CHECK(within(*r.longitude, -180, 180));
  if (r.bearing) {
    FUZZ_CHECK(within(*r.bearing, -999.99, 9999.9));
    FUZZ_CHECK(!r.bearing_too_wide);
  }
  return 0;
}
