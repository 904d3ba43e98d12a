// Whale fix file records written with random values and read back: every
// record the writer can make is read, each value as written (to the decimals
// its columns keep), a value too wide for its columns reads as no value, and
// every field keeps the blank before it, so that none runs into the next.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/numfmt.h"
#include "record/fixfile.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// What a separated field of `width` columns reads back as: the number as
// printed in the columns after its blank, or NaN for asterisks.
double as_written(double value, int width, int decimals) {
  const std::string f = fixed_field(value, width - 1, decimals);
  return f.find('*') != std::string::npos ? NAN : std::strtod(f.c_str(), nullptr);
}

bool same(double read, double want) { return std::isnan(want) ? std::isnan(read) : read == want; }

// Values from 0 up to far beyond any field, often near the widths' limits.
double size_value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: return in.ConsumeFloatingPointInRange(0.0, 2000.0);
    case 1: return in.ConsumeFloatingPointInRange(0.0, 1e9);
    default: return static_cast<double>(in.ConsumeIntegralInRange(0, 2000)) + in.ConsumeProbability<double>() / 100;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  static const char CODES[] = {FIX_CODE, ALARM_CODE, ACKNOWLEDGED_CODE, PROPOSED_CODE, CONFIRMED_CODE};
  static const char* const VERDICTS[] = {"RESOLVED", "AMBIGUOUS", "OTHER_SIDE"};
  FixRecord w;
  w.code = CODES[in.ConsumeIntegralInRange(0, 4)];
  w.number = in.ConsumeIntegralInRange(0, 9999);
  w.hour = in.ConsumeIntegralInRange(0, 23), w.minute = in.ConsumeIntegralInRange(0, 59);
  w.second = in.ConsumeIntegralInRange(0, 59);
  w.month = in.ConsumeIntegralInRange(1, 12), w.day = in.ConsumeIntegralInRange(1, 31);
  w.year = in.ConsumeIntegralInRange(0, 99);
  w.ship_lat = in.ConsumeFloatingPointInRange(-90.0, 90.0), w.ship_lon = in.ConsumeFloatingPointInRange(-180.0, 180.0);
  w.lat = in.ConsumeFloatingPointInRange(-90.0, 90.0), w.lon = in.ConsumeFloatingPointInRange(-180.0, 180.0);
  w.range = size_value(in);
  w.bearing = in.ConsumeFloatingPointInRange(0.0, 359.4);
  w.n = in.ConsumeIntegralInRange(0, 20000);
  w.rms = size_value(in), w.major = size_value(in), w.minor = size_value(in);
  w.orient = in.ConsumeFloatingPointInRange(0.0, 179.4);
  w.verdict = VERDICTS[in.ConsumeIntegralInRange(0, 2)];
  w.mirror = in.ConsumeBool();
  w.mirror_lat = in.ConsumeFloatingPointInRange(-90.0, 90.0);
  w.mirror_lon = in.ConsumeFloatingPointInRange(-180.0, 180.0);
  w.mirror_rms = size_value(in);
  w.zone_m = in.ConsumeIntegralInRange(0, 2000000);
  w.by_mirror = in.ConsumeBool();
  w.other = in.ConsumeIntegralInRange(0, 9999);
  w.members.resize(in.ConsumeIntegralInRange<std::size_t>(0, 600));
  for (int32_t& t : w.members)
    t = in.ConsumeIntegralInRange(0, 23) * 10000 + in.ConsumeIntegralInRange(0, 59) * 100 + in.ConsumeIntegralInRange(0, 59);

  const std::string line = fix_record_line(w);
  const FixRecordReading reading = read_fix_record(line);
  if (!reading.record) {
    std::fprintf(stderr, "refused: \"%s\": %s\n", line.c_str(), reading.error.c_str());
    FUZZ_CHECK(reading.record);
  }
  const FixRecord& r = *reading.record;
  FUZZ_CHECK(r.code == w.code && r.number == w.number);
  FUZZ_CHECK(r.hour == w.hour && r.minute == w.minute && r.second == w.second);
  FUZZ_CHECK(r.month == w.month && r.day == w.day && r.year == w.year);
  FUZZ_CHECK(same(r.ship_lat, as_written(w.ship_lat, 9, 4)) && same(r.ship_lon, as_written(w.ship_lon, 10, 4)));
  // Each field from column 21 on starts with a blank.
  static const int F_STARTS[] = {21, 30, 40, 49, 59, 66, 71, 75, 81, 88, 95, 100, 111, 120, 130};
  static const int A_STARTS[] = {21, 30, 40, 49, 59, 66, 72};
  if (w.code == FIX_CODE || w.code == PROPOSED_CODE)
    for (int c : F_STARTS) FUZZ_CHECK(line.size() < static_cast<std::size_t>(c) || line[c - 1] == ' ');
  if (w.code == ALARM_CODE)
    for (int c : A_STARTS) FUZZ_CHECK(line[c - 1] == ' ');
  if (w.code == ACKNOWLEDGED_CODE) {
    FUZZ_CHECK(line.size() == 39);
    return 0;
  }
  if (w.code == CONFIRMED_CODE) {
    FUZZ_CHECK(line.size() == 44 && line[39] == ' ' && r.other == w.other);
    return 0;
  }
  if (w.code == PROPOSED_CODE) {
    // The newest times, as many as the record keeps, after column 159.
    const std::size_t kept = std::min(w.members.size(), CANDIDATE_MEMBERS_KEPT);
    FUZZ_CHECK(r.members.size() == kept);
    FUZZ_CHECK(std::equal(r.members.begin(), r.members.end(), w.members.end() - static_cast<long>(kept)));
    FUZZ_CHECK(line.size() < 4096 && (kept == 0 || line[158] == ' '));
  }
  FUZZ_CHECK(same(r.lat, as_written(w.lat, 9, 4)) && same(r.lon, as_written(w.lon, 10, 4)));
  if (w.code == ALARM_CODE) {
    FUZZ_CHECK(same(r.range, as_written(w.range, 7, 3)));
    FUZZ_CHECK(r.zone_m == (w.zone_m <= 99999 ? w.zone_m : -1));
    FUZZ_CHECK(r.by_mirror == w.by_mirror);
    return 0;
  }
  FUZZ_CHECK(same(r.range, as_written(w.range, 7, 2)));
  FUZZ_CHECK(same(r.bearing, as_written(w.bearing, 5, 0)));
  FUZZ_CHECK(r.n == (w.n <= 999 ? w.n : -1));
  FUZZ_CHECK(same(r.rms, as_written(w.rms, 6, 2)));
  FUZZ_CHECK(same(r.major, as_written(w.major, 7, 3)) && same(r.minor, as_written(w.minor, 7, 3)));
  FUZZ_CHECK(same(r.orient, as_written(w.orient, 5, 0)));
  FUZZ_CHECK(r.verdict == w.verdict && r.mirror == w.mirror);
  if (w.mirror) {
    FUZZ_CHECK(same(r.mirror_lat, as_written(w.mirror_lat, 9, 4)));
    FUZZ_CHECK(same(r.mirror_lon, as_written(w.mirror_lon, 10, 4)));
    FUZZ_CHECK(same(r.mirror_rms, as_written(w.mirror_rms, 6, 2)));
  }
  return 0;
}
