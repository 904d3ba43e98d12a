// The bearing device's message: the bytes taken from the port at one look.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "serial/bearingreader.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  BearingMessage m = read_bearing_message(bytes);
  FUZZ_CHECK(m.text.size() <= 8);  // ten bytes at most, less the two marks
  if (m.readable) {
    FUZZ_CHECK(m.found);
    FUZZ_CHECK(std::isfinite(m.bearing));
  }
  return 0;
}
