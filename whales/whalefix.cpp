// The whale fix at the cursor: the bearings the operator sees near the
// clicked crossing, gathered from the shared state, each placed where the
// towed array was when it was taken. The fitting itself is FIX_WHALE
// (locate/), shared with the offline tools; a fix is adopted by
// ADOPT_WHALE_FIX, as every fix is.
#include "whales/whalefix.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/agerules.h"
#include "core/numfmt.h"
#include "core/packedclock.h"
#include "core/settings.h"
#include "core/state.h"
#include "locate/staleness.h"
#include "locate/towed.h"
#include "locate/whalefix.h"
#include "platform/textio.h"
#include "plot/redraw.h"
#include "record/recordedtrack.h"
#include "whales/adopt.h"

namespace {

// Zoomed in, a line counts when it passes within this many pixels of the
// pointer: about the width of the pointer's arrow and a line's thickness
// either side, so lines the operator sees apart from the crossing stay out.
constexpr double CAPTURE_PIXELS = 25.0;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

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

namespace {

// Bearing line IBEAR as the fit takes it: placed on TRACK where the towed
// array was when it was taken, stale when the ship's position then was older
// than STALE_S. False when the track cannot place it.
bool place_bearing(long i, const TowedTrack& track, double stale_s, FixBearing& b) {
  if (!std::isfinite(XSECXX[i]) || !TOWED_AT(track, XSECXX[i], TOWDIST, b.lat, b.lon, b.axis)) return false;
  b.axis_sd = TOWED_AXIS_SD(track, XSECXX[i], TOWDIST, b.axis);
  b.cone = XCONE[i];
  b.time = XSECXX[i];
  b.stale = POSITION_AGE(track, b.time) > stale_s;
  b.bear1 = std::fmod(b.axis - b.cone + 360.0, 360.0);
  b.bear2 = std::fmod(b.axis + b.cone, 360.0);
  return true;
}

// The request for a fit at the cursor: the bearings the plot shows, young
// enough by DEADTIME (all in a replay), each placed where the towed array was
// when it was taken. Live the ship's track is every GPS position; in a replay
// it is rebuilt from the recorded positions, as the offline tools rebuild it,
// so all three fit alike.
FixRequest request_at_cursor() {
  FixRequest request;
  request.lat = CURSLAT;
  request.lon = CURSLONG;
  request.capture = FIX_CAPTURE_NM();
  request.sigma = SETTINGS.fix_sigma_deg;
  request.depth_min_m = SETTINGS.fix_depth_min_m;
  request.depth_max_m = SETTINGS.fix_depth_max_m;
  request.swim_mps = SETTINGS.fix_swim_mps;
  request.array_depth_m = SETTINGS.fix_array_depth_m;

  TowedTrack replayed;
  if (REPLAY) replayed = replayed_track();
  const TowedTrack& track = REPLAY ? replayed : SHIPTRACK;
  const int32_t now = REPLAY ? 0 : packed_clock_now();
  // Older than this, a bearing's position was stale (see locate/staleness.h).
  const double stale_s = SETTINGS.gps_age_red_s + (REPLAY ? POSITION_SPACING(track) : 0.0);
  for (long i = 1; i <= NBEAR; ++i) {
    if (!REPLAY && BEARING_AGE(i, now) > DEADTIME) continue;
    FixBearing b;
    if (place_bearing(i, track, stale_s, b)) request.bearings.push_back(b);
  }
  return request;
}

}  // namespace

bool PLACE_LIVE_BEARING(long IBEAR, FixBearing& BEARING) {
  return !REPLAY && place_bearing(IBEAR, SHIPTRACK, SETTINGS.gps_age_red_s, BEARING);
}

void FIX_WHALE_AT_CURSOR() {
  if (!CURSSET) {
    write_line(MAIN_WINDOW, " WHALE FIX: NO FIX: LEFT-CLICK WHERE THE BEARING LINES CROSS FIRST");
    return;
  }
  const FixRequest request = request_at_cursor();
  WhaleFix fix;
  FIX_WHALE(request, fix);
  if (fix.verdict == FixVerdict::NO_FIX) {
    std::string line = " WHALE FIX: NO FIX: " + upper(fix.reason) + " (" + std::to_string(fix.n) + " BEARINGS WITHIN " +
                       bare_field(request.capture, 4, 2) + " NM OF THE CURSOR";
    if (fix.stale > 0) line += ", " + std::to_string(fix.stale) + " LEFT OUT: TAKEN WHILE THE GPS POSITION WAS STALE";
    write_line(MAIN_WINDOW, line + ")");
    return;
  }
  ADOPT_WHALE_FIX(fix, FixMade::AT_CURSOR);
}
