// The GPS reader's work on one line: the first line of the input is the
// configured layout (line 9), the second the receiver's sentence, read as
// the sentence type its own characters 4 to 6 name and as GGA.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "serial/gpslayout.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void check_line(std::string_view line, const Text<3>& type, const Text<40>& layout) {
  GpsLineResult r = read_gps_line(line, type, layout);
  FUZZ_CHECK(r.refusal >= GpsRefusal::none && r.refusal <= GpsRefusal::out_of_range);
  if (r.has_position) {
    FUZZ_CHECK(r.accepted_type && r.checksum_ok && !r.read_failed);
    FUZZ_CHECK(r.refusal == GpsRefusal::none);
    FUZZ_CHECK(within(r.lat, -90, 90));
    FUZZ_CHECK(within(r.lon, -180, 180));
  } else if (r.accepted_type) {
    FUZZ_CHECK(r.refusal != GpsRefusal::none);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t end = input.find('\n');
  if (end == std::string_view::npos) return 0;
  Text<40> layout(input.substr(0, end));
  std::string_view line = input.substr(end + 1);

  GpsFields fields;
  if (read_gps_fields(layout.raw(), line, fields)) {
    FUZZ_CHECK(std::isfinite(fields.lat_minutes) && std::isfinite(fields.long_minutes));
  }
  gps_layout_valid(layout.raw());

  check_line(line, Text<3>(line.size() >= 6 ? line.substr(3, 3) : std::string_view("GGA")), layout);
  check_line(line, Text<3>("GGA"), layout);
  return 0;
}
