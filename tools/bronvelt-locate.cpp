// bronvelt-locate: whale fixes on a recorded survey. Reads a track file (and
// the LOG_ file and BRONVELT2.INP beside it), places every bearing where the
// hydrophones were when it was taken, and fits the bearings of a time window
// that pass near a point with the same routine the live plot uses. One CSV
// row per point asked about, on standard output. With --associate it groups
// the bearings into candidate whales as the live program does, in time
// order, and writes one row per candidate.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "associate/associate.h"
#include "bridge/tll.h"
#include "core/settings.h"
#include "locate/staleness.h"
#include "locate/whalefix.h"
#include "record/fitrecord.h"
#include "survey/survey.h"
#include "tools/tool_args.h"

// Turns the command line into an Options, the survey files into a Survey, and the bearings inside
// the time window into a list of pointers called `chosen`. From there control splits:
// print_candidates hands the list to ASSOCIATE_ALL in one call, while main builds a fresh
// FixRequest for each point and calls FIX_WHALE. Both ways mark stale bearings by the same limit
// and share fix_columns for the columns from time to mirror_rms_deg. The results refer to bearings
// by position, so the order of `chosen` must not change once a request has been built from it.
// Rows go to standard output and messages to standard error, and finish_output must come last
// because its result becomes the exit status.
const char* const TOOL_NAME = "bronvelt-locate";

namespace {

// The defaults and limits quoted in this text are typed by hand. A change to an initial value in
// Options or AssociateSettings, to a range check in parse_arguments, or to a printed header has to
// be repeated here.
const char* const USAGE = R"(Usage: bronvelt-locate FILE --from HHMM --to HHMM --near LAT,LON [options]
       bronvelt-locate FILE --associate [--from HHMM --to HHMM] [options]

Whale fixes from crossing bearings on a recorded survey. FILE is a track file
(VELThhmm.Mdd); the LOG_ file of the same name beside it, when there, gives the
ship's track between its fixes, else the records' own positions do. Each
bearing is placed where the hydrophones were when it was taken: the tow
distance back along the ship's track, with the array's axis along the track.

  --from HHMM        first minute of the bearings to use (time of day as recorded)
  --to HHMM          last minute of the bearings to use (inclusive; earlier than
                     --from means the window runs past midnight)
  --near LAT,LON     the crossing to fit, decimal degrees, north and east
                     positive; may be given more than once, one row each
  --tow METRES       hydrophones astern of the ship (default: line 7 of
                     BRONVELT2.INP beside FILE, else 300)
  --sigma DEGREES    spread of the bearings, one standard deviation (default 2)
  --depth MIN-MAX    the whale's depth, metres: every depth between the two
                     alike (default 0-1000)
  --swim MPS         how fast the whale swims: the spread of each horizontal
                     component of its velocity, m/s (default 0.7; 0 a still
                     whale). --depth 0-0 --swim 0 --array-depth 0 fits a still
                     whale at the surface, as the horizontal lines are drawn
  --array-depth M    the hydrophones' depth, metres (default 10)
  --associate        instead of fitting at points, group the bearings into
                     candidate whales as the live program does, in time order
                     (all of them, or those from --from to --to): bearings of
                     the last --window minutes, a candidate from --propose-at
                     bearings on, with an honest fit (neither NO_FIX nor POOR
                     FIT); no --near, no --nmea
  --window MIN       with --associate: bearings older than this many minutes
                     are forgotten, as [associate] window_min in bronvelt.conf
                     (default 40, above 0, at most 1440)
  --propose-at N     with --associate: the bearings a group needs to become a
                     candidate, as [associate] propose_at (default 5, 3-1000)
  --nmea             after each CSV row with a fix, the NMEA 0183 target sentence
                     the live program sends the bridge for it ($--TLL, target
                     name WHALE k for the k-th --near point, status T, CR LF);
                     its time is the row's time: the last bearing used, as
                     recorded (the computer's local time) unless --utc-offset
  --talker XX        talker of the sentences: two capital letters (default II)
  --utc-offset HOURS the ship's computer clock minus UTC: the sentences' times
                     are then UTC (-14 to 14)
  --help             this text
  --version          the program's version

Output: CSV with the header
  time,n,lat,lon,range_nm,bearing_deg,rms_deg,major_nm,minor_nm,orient_deg,verdict,mirror_lat,mirror_lon,mirror_rms_deg,depth_m,depth_lo_m,depth_hi_m,poor_fit,stale
time is the last bearing used (the computer's local time, as recorded); lat
and lon are the whale then; range and bearing are from the ship at that
bearing; major, minor and orient give the 95 % region (an ellipse: nautical
miles, degrees true of the major axis). The fit explains each bearing as the
cone angle from the array to a whale at a depth, swimming at a steady
velocity; on a straight leg the bearings cannot tell range from depth and
swimming, and the region says so by its length. depth_m is the whale's depth
(posterior mean), depth_lo_m and depth_hi_m its 95 % range. The verdict is
RESOLVED (the other side holds less than 1/90 of the chance), AMBIGUOUS (both
sides fit: a turn would tell them apart), OTHER_SIDE (the point was on the
mirror crossing: the fix is made on the side that fits, the clicked crossing
is the mirror) or NO_FIX (its reason on standard error). poor_fit is 1 when
the bearings spread more than --sigma explains (a chi-square test at 1 %):
the region is widened by that spread. stale counts the bearings left out
because the ship's recorded positions had a gap then (older than 60 s plus
their usual spacing). Fields that do not apply are empty. Bearings a line
from the point within 0.5 nautical miles take part.

With --associate: one row for every candidate proposed over the survey, as
it stood when it last grew (one absorbed into another is left out; one the
40-minute window forgot is kept), in the order proposed, with the header
  whale,first,last,members,time,n,lat,lon,range_nm,bearing_deg,rms_deg,major_nm,minor_nm,orient_deg,verdict,mirror_lat,mirror_lon,mirror_rms_deg
whale is the candidate's number; first and last the times of its first and
newest bearing; members the recorded times (hhmmss) of its bearings, blank-
separated, in time order; the rest as for a fix at a point, at its newest
bearing.

With --nmea the output is no longer plain CSV: each fitted row is followed by
its sentence (no sentence after a NO_FIX row).

Exit status: 0 when every point was fitted (NO_FIX included), 1 when FILE
cannot be read, 2 for bad arguments.
)";

// The initial values are what a run gets when an option is not given. An option given twice keeps
// its last value, except that --near adds a point each time and a second file name is refused.
struct Options {
  std::string file;
  // Empty means not given. After parse_arguments the two are either both set or both empty, and
  // both empty happens only with --associate, where it selects the whole survey.
  std::optional<int> from, to;   // minutes after midnight
  std::vector<std::pair<double, double>> near;
  // Kept empty rather than preset to a number, so that read_survey can tell "not given" from a
  // distance of 0, which is a valid tow.
  std::optional<double> tow;
  double sigma = 2.0;
  double depth_min = 0, depth_max = 1000, swim = 0.7, array_depth = 10;
  bool nmea = false;
  std::string talker = "II";
  double utc_offset_hours = 0;  // the recorded times minus UTC
  bool associate = false;
  // Taken from a default-constructed AssociateSettings, so this tool and the grouping code cannot
  // drift apart in their defaults.
  double window_min = AssociateSettings{}.window_min;
  int propose_at = AssociateSettings{}.propose_at;
};

// Splits at the first comma: "57.5,-7.0" gives latitude 57.5 and longitude -7.0. The code after a
// failed parse relies on usage_error not returning, since lat and lon may then hold nothing
// usable.
std::pair<double, double> parse_position(std::string_view s) {
  auto comma = s.find(',');
  double lat, lon;
  if (comma == std::string_view::npos || !parse_double(s.substr(0, comma), lat) ||
      !parse_double(s.substr(comma + 1), lon))
    usage_error("--near wants LAT,LON in decimal degrees, not '" + std::string(s) + "'");
  // The limits themselves pass, so a pole (90) and the date line (180 or -180) are valid points.
  if (std::fabs(lat) > 90 || std::fabs(lon) > 180)
    usage_error("--near: latitude must be within 90 and longitude within 180 degrees, not '" + std::string(s) + "'");
  return {lat, lon};
}

// Reads the arguments in one pass, checking each value as it is met, and leaves the rules between
// options until after the loop because options may come in any order. The Options it returns
// satisfy what main and print_candidates take for granted, such as --to being present whenever
// --from is.
Options parse_arguments(int argc, char** argv) {
  Options o;
  std::string sentence_option;  // an option of the sentences, given
  std::string grouping_option;  // an option of the grouping, given
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    answer_help_or_version(arg, USAGE);
    if (arg == "--nmea") {
      o.nmea = true;
      continue;
    }
    if (arg == "--associate") {
      o.associate = true;
      continue;
    }
    // Whatever does not start with two dashes counts as the track file, including a word with a
    // single dash.
    if (arg.rfind("--", 0) != 0) {
      if (!o.file.empty()) usage_error("one track file only, not also '" + arg + "'");
      o.file = arg;
      continue;
    }
    const OptionArg option = split_option(arg);
    const std::string& name = option.name;
    // Names are checked before a value is fetched, so an unknown option is reported as unknown
    // even when nothing follows it. A new option that takes a value must be added to this list as
    // well as to the blocks below; with only a block it would be refused here.
    if (name != "--from" && name != "--to" && name != "--near" && name != "--tow" && name != "--sigma" &&
        name != "--talker" && name != "--utc-offset" && name != "--depth" && name != "--swim" &&
        name != "--array-depth" && name != "--window" && name != "--propose-at")
      usage_error("unknown option '" + name + "'");
    const std::string value = option_value(option, argc, argv, i);
    if (name == "--from") o.from = parse_hhmm(name, value);
    if (name == "--to") o.to = parse_hhmm(name, value);
    if (name == "--near") o.near.push_back(parse_position(value));
    if (name == "--tow") {
      double v;
      if (!parse_double(value, v) || v < 0) usage_error("--tow wants a distance in metres, 0 or more, not '" + value + "'");
      o.tow = v;
    }
    if (name == "--sigma") {
      if (!parse_double(value, o.sigma) || o.sigma <= 0)
        usage_error("--sigma wants a number of degrees above 0, not '" + value + "'");
    }
    if (name == "--depth") {
      // The first dash separates the two depths: "200-800" gives 200 and 800. The checks run left
      // to right, so the range is compared only after both halves have parsed. Equal ends are
      // allowed and fix the depth at one value.
      const auto dash = value.find('-');
      if (dash == std::string::npos || !parse_double(value.substr(0, dash), o.depth_min) ||
          !parse_double(value.substr(dash + 1), o.depth_max) || o.depth_min < 0 || o.depth_max < o.depth_min ||
          o.depth_max > 3000)
        usage_error("--depth wants MIN-MAX in metres, 0 <= MIN <= MAX <= 3000, not '" + value + "'");
    }
    if (name == "--swim") {
      if (!parse_double(value, o.swim) || o.swim < 0 || o.swim > 10)
        usage_error("--swim wants a speed in m/s from 0 to 10, not '" + value + "'");
    }
    if (name == "--array-depth") {
      if (!parse_double(value, o.array_depth) || o.array_depth < 0 || o.array_depth > 1000)
        usage_error("--array-depth wants a depth in metres from 0 to 1000, not '" + value + "'");
    }
    if (name == "--window") {
      if (!parse_double(value, o.window_min) || o.window_min <= 0 || o.window_min > 1440)
        usage_error("--window wants minutes above 0, at most 1440, not '" + value + "'");
    }
    if (name == "--propose-at") {
      double n = 0;
      // Read as a double and then tested for being whole, so 5 passes and 5.5 is refused. The
      // range test comes before the cast to int below, which keeps that cast within what an int
      // can hold.
      if (!parse_double(value, n) || n != std::floor(n) || n < 3 || n > 1000)
        usage_error("--propose-at wants a whole number of bearings from 3 to 1000, not '" + value + "'");
      o.propose_at = static_cast<int>(n);
    }
    // Remembers the name rather than failing at once, since --associate may still follow:
    // "--window 30 --associate" is valid. If several such options are given, the error after the
    // loop names the last one.
    if (name == "--window" || name == "--propose-at") grouping_option = name;
    if (name == "--talker" || name == "--utc-offset") sentence_option = name;
    if (name == "--talker") {
      // The casts to unsigned char are needed because isupper is undefined for negative values,
      // which a plain char can have for bytes above 127.
      if (value.size() != 2 || !std::isupper(static_cast<unsigned char>(value[0])) ||
          !std::isupper(static_cast<unsigned char>(value[1])))
        usage_error("--talker wants two capital letters, not '" + value + "'");
      o.talker = value;
    }
    if (name == "--utc-offset") {
      if (!parse_double(value, o.utc_offset_hours) || std::fabs(o.utc_offset_hours) > 14)
        usage_error("--utc-offset wants hours from -14 to 14, not '" + value + "'");
    }
  }
  if (!o.nmea && !sentence_option.empty()) usage_error(sentence_option + " goes with --nmea");
  if (!o.associate && !grouping_option.empty()) usage_error(grouping_option + " goes with --associate");
  if (o.file.empty()) usage_error("no track file given");
  // Grouping has its own rules and returns early, so the demands below for a time window and a
  // point apply to fitting at points alone.
  if (o.associate) {
    if (!o.near.empty()) usage_error("--associate finds the whales itself: no --near");
    if (o.nmea) usage_error("--associate writes no sentences: no --nmea");
    // One without the other is refused because main tests just --from before it reads both.
    if (o.from.has_value() != o.to.has_value()) usage_error("--from and --to go together");
    return o;
  }
  if (!o.from) usage_error("--from is missing");
  if (!o.to) usage_error("--to is missing");
  if (o.near.empty()) usage_error("--near is missing");
  return o;
}

// Both ends are included. When `from` is later than `to` the window wraps past midnight and either
// half is enough: for 2350 to 0010 (1430 and 10), minute 1435 passes the first test, minute 5 the
// second, and noon (720) neither.
bool in_window(int minute, int from, int to) {
  return from <= to ? minute >= from && minute <= to : minute >= from || minute <= to;
}

// Fixed-point text with the given number of decimals, rounded: 12.3456 with 3 gives "12.346". Text
// longer than 63 characters would be cut to fit the buffer.
std::string number(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// The columns of one fix from its time to mirror_rms_deg: time,n,lat,lon,
// range_nm,bearing_deg,rms_deg,major_nm,minor_nm,orient_deg,verdict,
// mirror_lat,mirror_lon,mirror_rms_deg. LAST is the newest bearing used
// (none: no time, no fix).
std::string fix_columns(const WhaleFix& fix, const SurveyBearing* last) {
  // With no bearing the time field stays empty, but the comma that follows is still written, so
  // the columns keep their places.
  std::string row = last ? survey_iso_time(last->time) : std::string();
  row += "," + std::to_string(fix.n);
  // Nine commas leave the eight fields from lat to orient_deg empty before the verdict, and three
  // more stand for the mirror fields. Returning here also keeps `last`, which may be null for
  // NO_FIX, from being dereferenced below.
  if (fix.verdict == FixVerdict::NO_FIX) return row + ",,,,,,,,,NO_FIX,,,";
  // The values the live program would record for this fix, seen from the
  // ship at the last bearing used.
  const FixRecord r = fix_record_of(fix, last->ship_lat, last->ship_lon);
  row += "," + number(r.lat, 6) + "," + number(r.lon, 6) + "," + number(r.range, 3) + "," + number(r.bearing, 1) +
         "," + number(r.rms, 2) + "," + number(r.major, 3) + "," + number(r.minor, 3) + "," + number(r.orient, 1) +
         "," + r.verdict;
  // Without a mirror three commas hold its columns open, so rows of either kind have the same
  // number of fields.
  if (r.mirror)
    row += "," + number(r.mirror_lat, 6) + "," + number(r.mirror_lon, 6) + "," + number(r.mirror_rms, 2);
  else
    row += ",,,";
  return row;
}

// "hhmmss" of a recorded time.
std::string hhmmss(long long time) {
  // The offsets pick the digits out of the fixed-width text: "2026-03-15T09:41:07" gives "09",
  // "41" and "07", joined to "094107".
  const std::string iso = survey_iso_time(time);  // YYYY-MM-DDTHH:MM:SS
  return iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2);
}

// The candidates of the survey's bearings (all, or those of the window), as
// the live program proposes them: one row each, as it stood when it last
// grew, in the order proposed.
void print_candidates(const Survey& survey, const Options& o, const std::vector<const SurveyBearing*>& chosen) {
  // Fields not assigned below keep the initial values of AssociateSettings.
  AssociateSettings settings;
  settings.window_min = o.window_min;
  settings.propose_at = o.propose_at;
  settings.sigma = o.sigma;
  settings.depth_min_m = o.depth_min;
  settings.depth_max_m = o.depth_max;
  settings.swim_mps = o.swim;
  settings.array_depth_m = o.array_depth;
  // The oldest a position may be, in seconds, before bearings placed by it count as stale. It adds
  // the track's usual spacing to gps_age_red_s, so ordinary gaps between fixes do not trip it:
  // with 60 and a spacing of 10, an age of 70 still passes because the test is strictly greater.
  // Settings{} means the built-in value is used and no configuration is read here.
  const double stale_s = Settings{}.gps_age_red_s + POSITION_SPACING(survey.track.path);
  // The bearings in time order (the file's order, unless its clock stepped
  // back); a bearing's number is its place in `chosen`.
  std::vector<int> by_time(chosen.size());
  for (std::size_t i = 0; i < chosen.size(); ++i) by_time[i] = static_cast<int>(i);
  // Sorts places in `chosen`, not the bearings themselves. Times of 100, 90 and 100 give the order
  // 1, 0, 2; the stable sort keeps bearings of the same second in file order.
  std::stable_sort(by_time.begin(), by_time.end(), [&](int a, int b) { return chosen[a]->time < chosen[b]->time; });

  std::vector<AssociateBearing> bearings;
  for (int k : by_time) {
    AssociateBearing b;
    // The number is the place in `chosen`, not the place in the sorted list. The loops below look
    // members up by it, so any other numbering would print the times of the wrong bearings.
    b.number = k;
    b.bearing = survey_fix_bearing(*chosen[k]);
    b.bearing.stale = POSITION_AGE(survey.track.path, b.bearing.time) > stale_s;
    bearings.push_back(b);
  }
  std::printf("whale,first,last,members,time,n,lat,lon,range_nm,bearing_deg,rms_deg,major_nm,minor_nm,orient_deg,"
              "verdict,mirror_lat,mirror_lon,mirror_rms_deg\n");
  for (const Candidate& c : ASSOCIATE_ALL(bearings, settings)) {
    std::string members;
    // Blanks separate the times because a comma would start a new CSV field.
    for (int k : c.members) members += (members.empty() ? "" : " ") + hhmmss(chosen[k]->time);
    const SurveyBearing* last = nullptr;  // the newest bearing the fix used
    // c.fix.line runs parallel to c.members, and a nonzero entry marks a bearing the fit used. The
    // loop goes on to the end, so the last such member wins, which is the newest as members are in
    // time order. It can be older than the candidate's newest member, whose time is printed
    // separately.
    for (std::size_t m = 0; m < c.members.size(); ++m)
      if (c.fix.line[m] != 0) last = chosen[c.members[m]];
    std::printf("%d,%s,%s,%s,%s\n", c.number, survey_iso_time(chosen[c.members.front()]->time).c_str(),
                survey_iso_time(chosen[c.members.back()]->time).c_str(), members.c_str(),
                fix_columns(c.fix, last).c_str());
  }
}

// 0 when standard output took everything, else 1 with a message.
int finish_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "bronvelt-locate: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse_arguments(argc, argv);

  Survey survey;
  std::string error;
  SurveyOptions survey_options;
  // An empty optional is passed on as it is, which leaves the choice of tow distance to
  // read_survey.
  survey_options.tow_metres = o.tow;
  if (!read_survey(o.file, survey_options, survey, error)) {
    std::fprintf(stderr, "bronvelt-locate: %s\n", error.c_str());
    return 1;
  }
  // Warnings do not stop the run, and going to standard error they stay out of the CSV.
  for (const auto& w : survey.warnings) std::fprintf(stderr, "bronvelt-locate: warning: %s\n", w.c_str());

  // The bearings of the window, as the fit takes them.
  std::vector<const SurveyBearing*> chosen;
  for (const SurveyBearing& b : survey.bearings) {
    const ReplayRecord& v = survey.records[b.record].values;
    // Seconds are ignored, so with --to 1015 a bearing at 10:15:59 still counts. The date is not
    // compared either: the window is a time of day. Without --from the test is skipped and every
    // bearing is taken.
    if (!o.from || in_window(static_cast<int>(*v.hour * 60 + *v.minute), *o.from, *o.to)) chosen.push_back(&b);
  }
  // Not treated as a failure: the run goes on with an empty list, the header is still written, and
  // the exit status does not change.
  if (chosen.empty())
    std::fprintf(stderr, "bronvelt-locate: no bearing records in %s%s\n", o.file.c_str(),
                 o.from ? " between the two times" : "");
  if (o.associate) {
    print_candidates(survey, o, chosen);
    return finish_output();
  }

  std::printf("time,n,lat,lon,range_nm,bearing_deg,rms_deg,major_nm,minor_nm,orient_deg,verdict,"
              "mirror_lat,mirror_lon,mirror_rms_deg,depth_m,depth_lo_m,depth_hi_m,poor_fit,stale\n");
  // A bearing taken when the newest recorded position was this old was
  // placed by a stale position (see locate/staleness.h).
  const double stale_s = Settings{}.gps_age_red_s + POSITION_SPACING(survey.track.path);
  int point = 0;  // the --near point's number, 1 up: its whale's number in the sentences
  for (auto [lat, lon] : o.near) {
    ++point;
    // Built anew for each point, with all chosen bearings in it whatever their distance from the
    // point; fix.line tells afterwards which of them took part.
    FixRequest request;
    request.lat = lat;
    request.lon = lon;
    request.sigma = o.sigma;
    request.depth_min_m = o.depth_min;
    request.depth_max_m = o.depth_max;
    request.swim_mps = o.swim;
    request.array_depth_m = o.array_depth;
    for (const SurveyBearing* b : chosen) {
      request.bearings.push_back(survey_fix_bearing(*b));
      // Stale bearings are marked, not dropped, so that request.bearings keeps the same positions
      // as `chosen`; the search for the last bearing used depends on that.
      request.bearings.back().stale = POSITION_AGE(survey.track.path, static_cast<double>(b->time)) > stale_s;
    }
    WhaleFix fix;
    FIX_WHALE(request, fix);

    const SurveyBearing* last = nullptr;  // the last bearing used
    // fix.line has its entries in the order of request.bearings, hence of `chosen`, so the same
    // index serves both. The last nonzero entry wins.
    for (std::size_t i = 0; i < chosen.size(); ++i)
      if (fix.line[i] != 0) last = chosen[i];
    // When the fit used none, the last chosen bearing supplies the time, so that a NO_FIX row
    // still shows one. With nothing chosen `last` stays null and the time is left empty.
    if (!last && !chosen.empty()) last = chosen.back();

    std::string row = fix_columns(fix, last);
    if (fix.verdict == FixVerdict::NO_FIX) {
      // Four empty fields for the three depths and poor_fit, then the stale count, which is given
      // even without a fix since it can help explain why there is none.
      row += ",,,,," + std::to_string(fix.stale);
      std::fprintf(stderr, "bronvelt-locate: no fix near %.6f,%.6f: %s\n", lat, lon, fix.reason.c_str());
    } else {
      row += "," + number(fix.depth, 0) + "," + number(fix.depth_lo, 0) + "," + number(fix.depth_hi, 0) + "," +
             (fix.poor ? "1" : "0") + "," + std::to_string(fix.stale);
    }
    if (fix.stale > 0)
      std::fprintf(stderr, "bronvelt-locate: near %.6f,%.6f: %d bearings left out, taken while the ship's position was stale\n",
                   lat, lon, fix.stale);
    std::printf("%s\n", row.c_str());
    // The verdict test also guards `last`, which the next line dereferences and which may be null
    // when there is no fix.
    if (o.nmea && fix.verdict != FixVerdict::NO_FIX) {
      // The offset is the recorded clock minus UTC, so it is subtracted. llround turns fractions
      // of an hour into whole seconds: 5.5 hours is 19800.
      const long long utc = last->time - std::llround(o.utc_offset_hours * 3600);
      // Reduces the time to seconds after midnight. In C++ the remainder of a negative number is
      // not positive, hence the added day and the second remainder: -1800 becomes 84600, which is
      // 23:30 of the day before.
      const long long of_day = (utc % 86400 + 86400) % 86400;
      std::fputs(TLL_SENTENCE(o.talker, point, fix.lat, fix.lon, static_cast<double>(of_day)).c_str(), stdout);
    }
  }
  return finish_output();
}
