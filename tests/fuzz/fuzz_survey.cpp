// One line of a track or log file as the offline tools (bronvelt-export,
// bronvelt-locate) read it: a record they keep has a real date and time, a
// position on the globe and, for a bearing, a number a line can be drawn at.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "survey/survey.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto record = read_survey_record(line, why);
  FUZZ_CHECK(record.has_value() == why.empty());
  if (!record) return 0;
  const SurveyRecord& r = *record;
  using namespace std::chrono;
  FUZZ_CHECK(year_month_day{year{r.year} / r.month / r.day}.ok());
  FUZZ_CHECK(r.year >= 1900 && r.year <= 2099);
  const long long midnight = sys_days{year{r.year} / r.month / r.day}.time_since_epoch().count() * 86400LL;
  FUZZ_CHECK(r.time >= midnight && r.time < midnight + 86400);
  FUZZ_CHECK(r.values.latitude && within(*r.values.latitude, -90, 90));
  FUZZ_CHECK(r.values.longitude && within(*r.values.longitude, -180, 180));
  if (r.values.kind == 'D') FUZZ_CHECK(r.values.bearing && std::isfinite(*r.values.bearing));
  // The time written back for a GIS is a real date-time.
  FUZZ_CHECK(survey_iso_time(r.time).size() == 19);
  return 0;
}
