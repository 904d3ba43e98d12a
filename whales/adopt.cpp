// The steps of adopting a fix, each in its own routine: every way of making
// a fix calls ADOPT_WHALE_FIX, so every fix is recorded, reported, sent and
// checked alike.
#include "whales/adopt.h"

#include <string>

#include "bridge/zone.h"
#include "core/agerules.h"
#include "core/numfmt.h"
#include "core/packedclock.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/tables.h"
#include "platform/textio.h"
#include "plot/redraw.h"
#include "record/fitrecord.h"
#include "record/fixfile.h"
#include "whales/bridgefeed.h"
#include "whales/zonealarm.h"

namespace {

std::string position_of(double lat, double lon) {
  return position_text(lat, 'N', 'S') + " " + position_text(lon, 'E', 'W');
}

// How the operator reads the verdict; the fix file writes OTHER_SIDE. An
// OTHER SIDE fix is made where the bearings fit, across from the click.
const char* verdict_words(FixVerdict v) {
  switch (v) {
    case FixVerdict::RESOLVED: return "RESOLVED";
    case FixVerdict::AMBIGUOUS: return "AMBIGUOUS (BOTH SIDES FIT: A TURN WILL TELL THEM APART)";
    case FixVerdict::OTHER_SIDE:
      return "RESOLVED (THE CLICK WAS ON THE MIRROR CROSSING: THE FIX IS MADE ON THE SIDE THAT FITS)";
    case FixVerdict::NO_FIX: break;
  }
  return "NO FIX";
}

// The operator's line: number, place, range and bearing from the ship, the
// fit's quality and its verdict as CLICKED (before OTHER_SIDE was settled).
std::string report_line(const WhaleFix& fix, const WhaleMark& mark, const FixRecord& record, FixVerdict clicked) {
  std::string line = " WHALE FIX " + std::to_string(mark.number) + ": " + position_of(fix.lat, fix.lon) + "  " +
                     labelled_field("RANGE", record.range, 6, 2) + " NM " +
                     labelled_field("BEARING", record.bearing, 5, 0) + " FROM SHIP  " + std::to_string(fix.n) +
                     " BEARINGS  " + labelled_field("RMS", fix.rms, 5, 2) + " DEG  " +
                     labelled_field("95% ELLIPSE", fix.major, 6, 3) + " " + labelled_field("X", fix.minor, 6, 3) +
                     " NM, " + labelled_field("MAJOR AXIS", fix.orient, 5, 0) + "  " +
                     labelled_field("DEPTH", fix.depth, 5, 0) + " M (" + bare_field(fix.depth_lo, 5, 0) +
                     " TO " + bare_field(fix.depth_hi, 5, 0) + ")  ";
  if (fix.poor)
    line += "POOR FIT (THE BEARINGS SPREAD MORE THAN " + bare_field(SETTINGS.fix_sigma_deg, 5, 1) +
            " DEG: THE ELLIPSE IS WIDENED)  ";
  if (fix.stale > 0) line += std::to_string(fix.stale) + " STALE BEARINGS LEFT OUT  ";
  line += verdict_words(clicked);
  if (mark.ambiguous) line += "  MIRROR " + position_of(fix.mirror_lat, fix.mirror_lon);
  return line;
}

}  // namespace

WhaleMark WHALE_MARK_OF(const WhaleFix& fix, int32_t number, int32_t now) {
  WhaleMark mark;
  mark.number = number;
  mark.lat = fix.lat;
  mark.lon = fix.lon;
  mark.major = fix.major;
  mark.minor = fix.minor;
  mark.orient = fix.orient;
  mark.ambiguous = fix.verdict == FixVerdict::AMBIGUOUS && fix.mirror;
  mark.mirror_lat = fix.mirror_lat;
  mark.mirror_lon = fix.mirror_lon;
  mark.mirror_major = fix.mirror_major;
  mark.mirror_minor = fix.mirror_minor;
  mark.mirror_orient = fix.mirror_orient;
  mark.pack = now;
  return mark;
}

// The young fix on the plot whose 95 % region (or its mirror's, while its
// side is not known) holds the position (LAT, LON): the same whale fixed
// again. The newest such fix; 0 when there is none, and in a replay.
long young_fix_holding(double lat, double lon, int32_t now) {
  if (REPLAY) return 0;  // the replay's fixes are an old survey's, all shown: each fix made there is its own
  for (long i = NWHALE; i >= 1; --i) {
    const WhaleMark& w = WHALEXX[i];
    if (!WHALE_FIX_YOUNG(w, now)) continue;
    if (ZONE_REGION_DISTANCE(lat, lon, w.lat, w.lon, w.major, w.minor, w.orient) == 0) return i;
    if (w.ambiguous &&
        ZONE_REGION_DISTANCE(lat, lon, w.mirror_lat, w.mirror_lon, w.mirror_major, w.mirror_minor, w.mirror_orient) == 0)
      return i;
  }
  return 0;
}

int32_t ADOPT_WHALE_FIX(WhaleFix fix, FixMade) {
  // A click on the mirror crossing: the fit has made the fix on the side that
  // fits, which is then as settled as any RESOLVED fix. It is recorded and
  // sent as RESOLVED, so that an OTHER_SIDE record only ever means what older
  // fix files meant by it: a position on the wrong side, never a whale.
  const FixVerdict clicked = fix.verdict;
  if (fix.verdict == FixVerdict::OTHER_SIDE) fix.verdict = FixVerdict::RESOLVED;

  // Recorded first: a record that cannot be written stops the program here,
  // so the operator and the bridge are told only of fixes the file holds.
  // Range and bearing are from the ship as it is now.
  // A fix inside the region of a young fix is that whale again: it keeps its
  // number (and so its target on the bridge's plotter) and takes the newer
  // place, instead of becoming another whale.
  const int32_t now = REPLAY ? 0 : packed_clock_now();
  const long again = young_fix_holding(fix.lat, fix.lon, now);
  FixRecord record = fix_record_of(fix, CURLAT, CURLONG);
  record.number = again != 0 ? WHALEXX[again].number : LASTWHALE + 1;
  RECORD_WHALE_FIX(record);

  if (again != 0) {  // the whale's entry moves to the end: drawn on top, as the newest fix
    for (long i = again; i < NWHALE; ++i) WHALEXX[i] = WHALEXX[i + 1];
  } else {
    LASTWHALE += 1;
    MAKE_ROOM_FOR_WHALE();
  }
  WHALEXX[NWHALE] = WHALE_MARK_OF(fix, record.number, now);
  const WhaleMark& mark = WHALEXX[NWHALE];

  write_line(MAIN_WINDOW, report_line(fix, mark, record, clicked));
  if (again != 0)
    write_line(MAIN_WINDOW, " WHALE " + std::to_string(mark.number) +
                                " FIXED AGAIN: INSIDE THE REGION OF ITS YOUNG FIX, IT KEEPS ITS NUMBER AND TAKES THE NEW PLACE");
  FEED_WHALE_FIX(mark);
  ZONE_CHECK();  // a whale fixed inside the exclusion zone: the alarm, before the plot shows it
  REDRAW();
  return mark.number;
}
