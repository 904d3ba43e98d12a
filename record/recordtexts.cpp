// The course and mark texts both ways: see recordtexts.h.
#include "record/recordtexts.h"

#include "core/numfmt.h"

namespace {

constexpr std::size_t FIELD_WIDTH = 5;

// The 5-column field of `text` at offset `first` (from 0), blank-padded
// where the text ends early (trailing blanks are dropped when written).
std::string field_at(std::string_view text, std::size_t first) {
  std::string f = text.size() > first ? std::string(text.substr(first, FIELD_WIDTH)) : std::string();
  f.resize(FIELD_WIDTH, ' ');
  return f;
}

// Whole degrees and minutes of the magnitude (no sign, no hemisphere).
std::string degrees_and_minutes(double degrees) {
  double magnitude = std::fabs(degrees);
  double whole = std::trunc(magnitude);
  if (!std::isfinite(whole) || whole >= 1e5) return "**********";
  return int_field(static_cast<long long>(whole), 5) + fixed_field((magnitude - whole) * 60.0, 5, 1);
}

}  // namespace

std::string BEARING_TEXT(double bearing) { return fixed_field(bearing, 5, 1); }

std::string COURSE_TEXT(double course, double speed) {
  return std::string(15, ' ') + fixed_field(course, 5, 0) + fixed_field(speed, 5, 1);
}

CourseText read_course_text(std::string_view text) {
  auto value = [text](std::size_t first, int decimals) -> double {
    const NumberField n = read_fixed_field(field_at(text, first), decimals);
    return n.kind == NumberField::VALUE ? n.value : NAN;
  };
  return CourseText{value(15, 0), value(20, 1)};
}

std::string MARK_TEXT(double lat, double lon, double bearing, double distance) {
  return degrees_and_minutes(lat) + degrees_and_minutes(lon) + fixed_field(bearing, 5, 0) + fixed_field(distance, 5, 1);
}

std::optional<MarkText> read_mark_text(std::string_view text) {
  static const int decimals[6] = {-1, 1, -1, 1, 0, 1};  // -1: a whole number
  double v[6];
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string f = field_at(text, FIELD_WIDTH * i);
    const NumberField n = decimals[i] < 0 ? read_int_field(f) : read_fixed_field(f, decimals[i]);
    if (n.kind != NumberField::VALUE) return std::nullopt;
    v[i] = n.value;
  }
  const MarkText mark{v[0] + v[1] / 60.0, v[2] + v[3] / 60.0, v[4], v[5]};
  if (!(mark.lat <= 90 && mark.lon <= 180)) return std::nullopt;
  return mark;
}
