// Track file records written with random values and read back by the reader
// the replay and the offline tools share: every record the writer can make
// is read, each value as written (to the decimals its columns keep), and a
// bearing too wide for its columns reads as asterisks, never as a number.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/numfmt.h"
#include "record/recordline.h"
#include "survey/survey.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The value the writer's field holds: the number as printed, read by strtod.
double as_written(double value, int width, int decimals) {
  return std::strtod(fixed_field(value, width, decimals).c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  static const char KINDS[] = "B*DTHCOERISrU";
  const char kind = KINDS[in.ConsumeIntegralInRange<int>(0, sizeof KINDS - 2)];
  const int nrec = in.ConsumeIntegralInRange<int>(0, 999);
  const bool effort = in.ConsumeBool();
  RecordFields at;
  at.number = nrec;
  at.code = kind;
  at.effort = effort;
  at.hour = in.ConsumeIntegralInRange(0, 23);
  at.minute = in.ConsumeIntegralInRange(0, 59);
  at.second = in.ConsumeIntegralInRange(0, 59);
  at.month = in.ConsumeIntegralInRange(1, 12);
  at.day = in.ConsumeIntegralInRange(1, 28);
  at.year = 1900 + in.ConsumeIntegralInRange(0, 199);
  const double lat = in.ConsumeFloatingPointInRange(-90.0, 90.0);
  const double lon = in.ConsumeFloatingPointInRange(-180.0, 180.0);
  const double bearing = in.ConsumeFloatingPoint<double>();
  std::string text;
  if (kind == 'D') {
    text = fixed_field(bearing, 5, 1);
  } else {
    text = in.ConsumeRandomLengthString(120);
    for (char& c : text)
      if (c == '\0' || c == '\n' || c == '\r') c = ' ';  // as DATAOUT takes the text
    text.erase(text.find_last_not_of(' ') + 1);
  }
  at.lat = lat;
  at.lon = lon;
  at.text = text;
  const std::string line = RECORD_LINE(at);

  std::string why;
  const auto r = read_survey_record(line, why);
  const bool bearing_fits = fixed_field(bearing, 5, 1).find('*') == std::string::npos;
  if (kind == 'D' && !bearing_fits) {
    FUZZ_CHECK(!r);
    FUZZ_CHECK(read_replay_record(line).bearing_too_wide);
    return 0;
  }
  if (!r) {
    std::fprintf(stderr, "refused: \"%s\": %s\n", line.c_str(), why.c_str());
    FUZZ_CHECK(r);
  }
  FUZZ_CHECK(r->values.kind == kind);
  FUZZ_CHECK(r->number == nrec && r->effort == effort);
  FUZZ_CHECK(*r->values.hour == at.hour && *r->values.minute == at.minute && *r->values.second == at.second);
  FUZZ_CHECK(r->month == at.month && r->day == at.day && r->year % 100 == at.year % 100);
  FUZZ_CHECK(*r->values.latitude == as_written(lat, 9, 4));
  FUZZ_CHECK(*r->values.longitude == as_written(lon, 10, 4));
  if (kind == 'D') FUZZ_CHECK(*r->values.bearing == as_written(bearing, 5, 1));
  FUZZ_CHECK(r->text == text);
  return 0;
}
