// The exclusion-zone alarm: which whales are inside the zone (ZONE_ALARMS,
// bridge/zone.h, the same rule the bridge is told by), raising the alarm for
// each new one, and its acknowledgement. The banner and the zone are drawn by
// REDRAW from the shared state kept here.
#include "whales/zonealarm.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bridge/zone.h"
#include "geo/units.h"
#include "core/agerules.h"
#include "core/numfmt.h"
#include "core/packedclock.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "plot/redraw.h"
#include "record/fixfile.h"

namespace {

// What the operator sees of the alarm: nothing while it is down; while it is
// up, the whales inside with their distances, the whale that raised it and
// when, and where the zone lies. A check that changes none of it needs no
// repaint.
struct AlarmShown {
  bool up = false;
  std::vector<ZoneMark> inside;
  int32_t raised_by = 0;
  bool raised_by_candidate = false;
  double raised_range_m = 0;
  bool raised_may = false;
  double raised_nearest_m = 0;
  std::string raised_at;
  double centre_lat = 0, centre_lon = 0;
  bool operator==(const AlarmShown&) const = default;
};

AlarmShown alarm_shown() {
  AlarmShown shown;
  if (!ZONEALARM) return shown;
  shown.up = true;
  for (long i = 1; i <= NZONE; ++i) shown.inside.push_back(ZONEXX[i]);
  shown.raised_by = ZONEFIX;
  shown.raised_by_candidate = ZONECAND;
  shown.raised_range_m = ZONERANGE;
  shown.raised_may = ZONEMAY;
  shown.raised_nearest_m = ZONENEAREST;
  shown.raised_at = ZONETIME.trimmed();
  shown.centre_lat = ZONELAT;
  shown.centre_lon = ZONELONG;
  return shown;
}

ZoneFix zone_fix(const WhaleMark& w) {
  return ZoneFix{w.number,  w.lat,   w.lon,    w.ambiguous,    w.mirror_lat,   w.mirror_lon,
                 w.major,   w.minor, w.orient, w.mirror_major, w.mirror_minor, w.mirror_orient};
}

std::string clock_text() {
  int16_t h = 0, m = 0, s = 0, hundredths = 0;
  READ_CLOCK(h, m, s, hundredths);
  return two_digits(h) + ":" + two_digits(m) + ":" + two_digits(s);
}

// A fix or candidate whose region meets the zone.
struct Hit {
  ZoneHit hit;
  bool candidate = false;
};

// One whale newly inside: told, recorded, and the alarm up.
void raise_alarm(const Hit& inside, bool first_of_check) {
  const ZoneHit& hit = inside.hit;
  const double range_m = hit.range_nm * METRES_PER_NM;
  const std::string when = clock_text();
  std::string line = " " + when + " ZONE ALARM: " +
                     ZONE_HIT_TEXT(hit.number, inside.candidate, hit.likely_inside, range_m,
                                   hit.nearest_nm * METRES_PER_NM);
  if (hit.mirror) line += " (ITS MIRROR SOLUTION: THE SIDE IS NOT KNOWN YET)";
  write_line(MAIN_WINDOW, line);

  FixRecord record;
  record.code = inside.candidate ? CANDIDATE_ALARM_CODE : ALARM_CODE;
  record.number = hit.number;
  record.lat = hit.lat;
  record.lon = hit.lon;
  record.range = hit.range_nm;
  record.zone_m = static_cast<int32_t>(std::llround(SETTINGS.zone_radius_m));
  record.by_mirror = hit.mirror;
  RECORD_WHALE_FIX(record);

  // The closest new whale is the one the banner names once all are gone.
  if (first_of_check) {
    ZONEFIX = hit.number;
    ZONECAND = inside.candidate;
    ZONERANGE = range_m;
    ZONEMAY = !hit.likely_inside;
    ZONENEAREST = hit.nearest_nm * METRES_PER_NM;
    ZONETIME = when;
  }
  ZONEALARM = true;
}

}  // namespace

bool ZONE_CHECK() {
  if (REPLAY || SETTINGS.zone_radius_m <= 0) return false;
  const AlarmShown before = alarm_shown();

  const ZoneCentre centre =
      ZONE_CENTRE(CURLAT, CURLONG, HEADING, SETTINGS.zone_centre_astern_m / METRES_PER_NM);
  ZONELAT = centre.latitude;
  ZONELONG = centre.longitude;
  ZONERADIUS = SETTINGS.zone_radius_m / METRES_PER_NM;

  // The young fixes and every candidate on the plot: a whale nobody has
  // confirmed yet is still a whale.
  std::vector<ZoneFix> young, candidates;
  const int32_t now = NWHALE > 0 ? packed_clock_now() : 0;
  for (long i = 1; i <= NWHALE; ++i)
    if (WHALE_FIX_YOUNG(WHALEXX[i], now)) young.push_back(zone_fix(WHALEXX[i]));
  for (long i = 1; i <= NCAND; ++i) candidates.push_back(zone_fix(CANDXX[i].fit));
  std::vector<Hit> hits;
  for (const ZoneHit& hit : ZONE_ALARMS(young, centre, ZONERADIUS)) hits.push_back(Hit{hit, false});
  for (const ZoneHit& hit : ZONE_ALARMS(candidates, centre, ZONERADIUS)) hits.push_back(Hit{hit, true});
  // Nearest region first, as within each list; fixes before candidates.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.hit.nearest_nm != b.hit.nearest_nm ? a.hit.nearest_nm < b.hit.nearest_nm
                                                : a.hit.range_nm < b.hit.range_nm;
  });

  NZONE = 0;
  for (const Hit& h : hits) {
    NZONE += 1;
    ZONEXX[NZONE] = ZoneMark{h.hit.number, h.hit.range_nm * METRES_PER_NM, !h.hit.likely_inside,
                             h.hit.nearest_nm * METRES_PER_NM, h.candidate};
  }
  bool raised = false;
  for (const Hit& h : hits) {
    std::set<int32_t>& alarmed = h.candidate ? STATE.zone_alarmed_candidates : STATE.zone_alarmed;
    if (!alarmed.insert(h.hit.number).second) continue;
    raise_alarm(h, !raised);
    raised = true;
  }
  if (raised) ring_bell();
  return alarm_shown() != before;
}

void ZONE_STEP() {
  static int16_t last_second = -1;
  if (ISEC == last_second) return;
  last_second = ISEC;
  if (ZONE_CHECK()) REDRAW();
}

void ACKNOWLEDGE_ALARM() {
  if (!ZONEALARM) return;
  ZONEALARM = false;
  FixRecord record;
  record.code = ACKNOWLEDGED_CODE;
  record.number = ZONEFIX;
  RECORD_WHALE_FIX(record);
  write_line(MAIN_WINDOW, " " + clock_text() + " ZONE ALARM ACKNOWLEDGED (" +
                              std::string(ZONECAND ? "CANDIDATE " : "WHALE ") + std::to_string(ZONEFIX) + ")");
}
