// The twelve-line configuration file: a file read without an error holds
// only values inside each line's range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config.h"
#include "tests/fuzz/fuzz_check.h"

// Hands the raw bytes to the parser as text and aborts the run unless it gives either a located,
// worded error or values in range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ConfigReading r = read_configuration_text(text);
  // After an error the values go unchecked, so the reader promises nothing about them.
  if (r.error) {
    FUZZ_CHECK(r.error->line >= 1);
    FUZZ_CHECK(!r.error->text.empty());
    return 0;
  }
  const ConfigValues& v = r.values;
  FUZZ_CHECK(v.BEARPORT >= 1 && v.BEARPORT <= 99);
  FUZZ_CHECK(v.GPSPORT >= 1 && v.GPSPORT <= 99);
  FUZZ_CHECK(v.FIXINT >= 1 && v.FIXINT <= 60);
  FUZZ_CHECK(v.LOGINT >= 1 && v.LOGINT <= 60);
  // within() also fails NaN and infinities, which the reader must therefore refuse.
  FUZZ_CHECK(within(v.OLDTIME, 0, 525600));
  FUZZ_CHECK(within(v.DEADTIME, 0, 525600));
  FUZZ_CHECK(within(v.TOWDIST, 0, 10000));
  FUZZ_CHECK(!v.GPSID.is_blank());
  FUZZ_CHECK(within(v.SPEED, 0, 50));
  return 0;
}
