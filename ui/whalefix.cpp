// The whale fix at the cursor. The fitting itself is FIX_WHALE (locate/),
// shared with the offline tools; this file gathers the bearings from the
// shared state, reports the result to the operator, keeps it for the plot
// and records it.
#include "ui/whalefix.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/numfmt.h"
#include "core/packedclock.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/tables.h"
#include "geo/greatcircle.h"
#include "locate/staleness.h"
#include "locate/towed.h"
#include "locate/whalefix.h"
#include "platform/textio.h"
#include "plot/redraw.h"
#include "record/fixfile.h"
#include "record/recordedtrack.h"
#include "ui/bridgefeed.h"
#include "ui/zonealarm.h"

namespace {

// Zoomed in, a line counts when it passes within this many pixels of the
// pointer: about the width of the pointer's arrow and a line's thickness
// either side, so lines the operator sees apart from the crossing stay out.
constexpr double CAPTURE_PIXELS = 25.0;

std::string position_of(double lat, double lon) {
  return position_text(lat, 'N', 'S') + " " + position_text(lon, 'E', 'W');
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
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

// A number's field without the leading blanks of its right-justification.
std::string bare(const std::string& field) { return field.substr(std::min(field.find_first_not_of(' '), field.size())); }

// The ship's track of the replayed survey, from its recorded positions (the
// log file's fixes when it is there). A file that cannot be read leaves the
// track empty: its bearings cannot be placed, and the fix says so.
TowedTrack replayed_track() {
  TowedTrack track;
  RecordedTrack recorded;
  std::string error;
  if (!READ_RECORDED_TRACK(std::string(REPFILE.trimmed()), recorded, error)) {
    write_line(MAIN_WINDOW, " WHALE FIX: " + upper(error));
    return track;
  }
  for (const RecordedPosition& p : recorded.points) TOWED_ADD(track, static_cast<double>(p.time), p.lat, p.lon);
  return track;
}

}  // namespace

TowedTrack SHIPTRACK;

void TRACK_SHIP_POSITION() {
  if (REPLAY || (CURLAT == 0.0 && CURLONG == 0.0)) return;
  TOWED_ADD(SHIPTRACK, static_cast<double>(ITNOW), CURLAT, CURLONG);
}

double FIX_CAPTURE_NM() {
  return std::min(SETTINGS.fix_capture_nm, CAPTURE_PIXELS * DEGREES_PER_PIXEL() * 60.0);
}

void FIX_WHALE_AT_CURSOR() {
  if (!CURSSET) {
    write_line(MAIN_WINDOW, " WHALE FIX: NO FIX: LEFT-CLICK WHERE THE BEARING LINES CROSS FIRST");
    return;
  }

  FixRequest request;
  request.lat = CURSLAT;
  request.lon = CURSLONG;
  request.capture = FIX_CAPTURE_NM();
  request.sigma = SETTINGS.fix_sigma_deg;
  request.depth_min_m = SETTINGS.fix_depth_min_m;
  request.depth_max_m = SETTINGS.fix_depth_max_m;
  request.swim_mps = SETTINGS.fix_swim_mps;
  request.array_depth_m = SETTINGS.fix_array_depth_m;

  // The bearings the plot shows: young enough by DEADTIME (all in a replay),
  // each placed where the towed array was when it was taken. Live the ship's
  // track is every GPS position; in a replay it is rebuilt from the recorded
  // positions, as the offline tools rebuild it, so all three fit alike.
  TowedTrack replayed;
  if (REPLAY) replayed = replayed_track();
  const TowedTrack& track = REPLAY ? replayed : SHIPTRACK;
  const int32_t now = REPLAY ? 0 : packed_clock_now();
  // Older than this, a bearing's position was stale (see locate/staleness.h).
  const double stale_s = SETTINGS.gps_age_red_s + (REPLAY ? POSITION_SPACING(track) : 0.0);
  for (long i = 1; i <= NBEAR; ++i) {
    if (!REPLAY && BEARING_AGE(i, now) > DEADTIME) continue;
    FixBearing b;
    if (!std::isfinite(XSECXX[i]) || !TOWED_AT(track, XSECXX[i], TOWDIST, b.lat, b.lon, b.axis)) continue;
    b.cone = XCONE[i];
    b.time = XSECXX[i];
    b.stale = POSITION_AGE(track, b.time) > stale_s;
    b.bear1 = std::fmod(b.axis - b.cone + 360.0, 360.0);
    b.bear2 = std::fmod(b.axis + b.cone, 360.0);
    request.bearings.push_back(b);
  }

  WhaleFix fix;
  FIX_WHALE(request, fix);
  if (fix.verdict == FixVerdict::NO_FIX) {
    std::string line = " WHALE FIX: NO FIX: " + upper(fix.reason) + " (" + std::to_string(fix.n) + " BEARINGS WITHIN " +
                       bare(fixed_field(request.capture, 4, 2)) + " NM OF THE CURSOR";
    if (fix.stale > 0) line += ", " + std::to_string(fix.stale) + " LEFT OUT: TAKEN WHILE THE GPS POSITION WAS STALE";
    write_line(MAIN_WINDOW, line + ")");
    return;
  }

  // A click on the mirror crossing: the fit has made the fix on the side that
  // fits, which is then as settled as any RESOLVED fix. It is recorded and
  // sent as RESOLVED, so that an OTHER_SIDE record only ever means what older
  // fix files meant by it: a position on the wrong side, never a whale.
  const bool clicked_mirror = fix.verdict == FixVerdict::OTHER_SIDE;
  if (clicked_mirror) fix.verdict = FixVerdict::RESOLVED;

  // Range and bearing from the ship as it is now (the fix's longitude as it
  // lies from the ship: the great circle takes them as plain numbers).
  double ship_lat = CURLAT, ship_lon = CURLONG, fix_lat = fix.lat, fix_lon = PLOT_LONG(fix.lon);
  double bearing = -1.0, range = 0.0;
  GREATCIRCLE(ship_lat, ship_lon, fix_lat, fix_lon, bearing, range);

  // Recorded first: a record that cannot be written stops the program here,
  // so the operator and the bridge are told only of fixes the file holds.
  FixRecord record;
  record.number = LASTWHALE + 1;
  record.lat = fix.lat;
  record.lon = fix.lon;
  record.range = range;
  record.bearing = bearing;
  record.n = fix.n;
  record.rms = fix.rms;
  record.major = fix.major;
  record.minor = fix.minor;
  record.orient = fix.orient;
  record.verdict = FIX_VERDICT_NAME(fix.verdict);
  record.mirror = fix.mirror;
  record.mirror_lat = fix.mirror_lat;
  record.mirror_lon = fix.mirror_lon;
  record.mirror_rms = fix.mirror_rms;
  record.has_depth = true;
  record.depth = fix.depth;
  record.depth_lo = fix.depth_lo;
  record.depth_hi = fix.depth_hi;
  record.poor = fix.poor;
  RECORD_WHALE_FIX(record);

  LASTWHALE += 1;
  MAKE_ROOM_FOR_WHALE();
  WhaleMark& mark = WHALEXX[NWHALE];
  mark = WhaleMark{};
  mark.number = LASTWHALE;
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

  std::string line = " WHALE FIX " + std::to_string(LASTWHALE) + ": " + position_of(fix.lat, fix.lon) + "  " +
                     labelled_field("RANGE", range, 6, 2) + " NM " + labelled_field("BEARING", bearing, 5, 0) +
                     " FROM SHIP  " + std::to_string(fix.n) + " BEARINGS  " + labelled_field("RMS", fix.rms, 5, 2) +
                     " DEG  " + labelled_field("95% ELLIPSE", fix.major, 6, 3) + " " +
                     labelled_field("X", fix.minor, 6, 3) + " NM, " + labelled_field("MAJOR AXIS", fix.orient, 5, 0) +
                     "  " + labelled_field("DEPTH", fix.depth, 5, 0) + " M (" + bare(fixed_field(fix.depth_lo, 5, 0)) +
                     " TO " + bare(fixed_field(fix.depth_hi, 5, 0)) + ")  ";
  if (fix.poor)
    line += "POOR FIT (THE BEARINGS SPREAD MORE THAN " + bare(fixed_field(request.sigma, 5, 1)) +
            " DEG: THE ELLIPSE IS WIDENED)  ";
  if (fix.stale > 0) line += std::to_string(fix.stale) + " STALE BEARINGS LEFT OUT  ";
  line += clicked_mirror ? verdict_words(FixVerdict::OTHER_SIDE) : verdict_words(fix.verdict);
  if (mark.ambiguous) line += "  MIRROR " + position_of(fix.mirror_lat, fix.mirror_lon);
  write_line(MAIN_WINDOW, line);
  FEED_WHALE_FIX(mark);

  ZONE_CHECK();  // a whale fixed inside the exclusion zone: the alarm, before the plot shows it
  REDRAW();
}
