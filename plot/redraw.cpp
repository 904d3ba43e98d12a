// The plot: every repaint centres the world window on the ship, clears it,
// draws the control panel and status lines, then the ship with its heading
// line, the track, the marked positions, the range rings around the newest
// fix, the bearing lines young enough to show, the exclusion zone and its
// alarm banner while the alarm is up and, on top of all, the candidate whales
// and the whale fixes.
// Latitude is drawn upwards and longitude to the right, the longitude span
// widened by 1/cos(latitude) so that a nautical mile is as long across the
// screen as up it.
#include "plot/redraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/agerules.h"
#include "core/packedclock.h"
#include "core/settings.h"
#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/window.h"
#include "plot/panel.h"

namespace {

constexpr double HEADING_LINE_NM = 1.0;  // length of the ship's heading line
constexpr double BEARING_LINE_NM = 10.0; // length of each bearing line

// Whale fixes are drawn in magenta, a colour nothing else on the plot uses,
// so a fix stands out from the red and yellow bearing lines it sits on.
constexpr int16_t FIX_COLOUR = 13;
constexpr double FIX_CROSS_PIXELS = 7;    // half the width of a fix's cross
constexpr double MIRROR_MARK_PIXELS = 6;  // half the width of a mirror solution's hollow diamond
// An error ellipse is drawn as straight pieces about 6 pixels long: round
// to the eye at every zoom, and a small ellipse costs the repaint little.
constexpr double ELLIPSE_PIECE_PIXELS = 6;
constexpr int ELLIPSE_MIN_PIECES = 12, ELLIPSE_MAX_PIECES = 120;
constexpr const char* FIX_LABEL_FONT = "t'Arial'h16w8";

// The alarm banner: white capitals on red. Capitals of the 16-pixel font run
// wider than its 8-pixel average, so the line is cut by this width a letter.
constexpr const char* BANNER_FONT = "t'Arial'h16w8";
constexpr int BANNER_PIXELS_PER_LETTER = 11;
constexpr int BANNER_TEXT_LEFT = 25;

// Width over height of the drawing area, formed in single precision (an
// 800 x 600 area gives the float 4/3). Taken from the real area so that range
// rings stay circles whatever shape the operator gives the window.
float drawing_aspect() {
  int w = drawing_width(), h = drawing_height();
  if (w <= 0 || h <= 0) {  // no drawing area yet: the classic 4:3
    w = 800;
    h = 600;
  }
  return static_cast<float>(w) / static_cast<float>(h);
}

// Filled (SHAPE_FILLED) or outlined dot of MARKRAD degrees around a position.
void dot(int16_t shape, double lat, double lon) {
  const double x = PLOT_LONG(lon);
  ELLIPSE_W(shape, x - MARKRAD, lat + MARKRAD, x + MARKRAD, lat - MARKRAD);
}

// One bearing line of pair IBEAR: from its origin along BEARING. BEARING is a
// copy of the table entry: GREATCIRCLE writes its one-step normalisation
// back into its argument, and a wide device bearing (1234.5) written back
// into the table would turn the pair a step further at every repaint.
void bearing_line(int32_t IBEAR, double BEARING) {
  double lat2 = XLATXX[IBEAR], long2 = XLONGXX[IBEAR];
  MOVETO_W(PLOT_LONG(XLONGXX[IBEAR]), XLATXX[IBEAR]);
  DIST = BEARING_LINE_NM;
  GREATCIRCLE(XLATXX[IBEAR], XLONGXX[IBEAR], lat2, long2, BEARING, DIST);
  LINETO_W(PLOT_LONG(long2), lat2);
}

// A point EAST_NM and NORTH_MM nautical miles from (LAT, LON), on the plane
// of the plot (the offsets of a fix's ellipse are a few miles at most).
void offset_point(double lat, double lon, double east_nm, double north_nm, double& to_lat, double& to_lon) {
  to_lat = lat + north_nm / 60.0;
  to_lon = lon + east_nm / (60.0 * COS_DEG(lat));
}

// The outline of a 95 % error ellipse: semi-axes MAJOR and MINOR nautical
// miles, the major axis along ORIENT degrees true. DLAT: degrees a pixel spans.
void error_ellipse(const WhaleMark& f, double dlat) {
  const double ue = SIN_DEG(f.orient), un = COS_DEG(f.orient);  // along the major axis
  const double major_pixels = f.major / (60.0 * dlat);
  const int pieces = static_cast<int>(
      std::clamp(2.0 * M_PI * major_pixels / ELLIPSE_PIECE_PIXELS, double{ELLIPSE_MIN_PIECES}, double{ELLIPSE_MAX_PIECES}));
  for (int k = 0; k <= pieces; ++k) {
    const double t = 2.0 * M_PI * k / pieces;
    const double a = f.major * std::cos(t), b = f.minor * std::sin(t);
    double lat = 0, lon = 0;
    offset_point(f.lat, f.lon, a * ue + b * un, a * un - b * ue, lat, lon);
    if (k == 0)
      MOVETO_W(lon, lat);
    else
      LINETO_W(lon, lat);
  }
}

// Whether a position lies in the rows of the alarm's banner.
bool under_banner(double lat, double dlat) {
  const double top = CURLAT + SCALE;  // the plot's north edge, pixel row 0
  const double row = (top - lat) / dlat;
  return row >= ZONE_BANNER_TOP - FIX_CROSS_PIXELS - 1 && row <= ZONE_BANNER_BOTTOM + FIX_CROSS_PIXELS + 1;
}

// A white patch of the banner behind a fix or mirror that lies under it, so
// the banner never hides a whale.
void clear_banner_at(double lat, double lon, double dlat) {
  if (!ZONEALARM || !under_banner(lat, dlat)) return;
  const double r = (FIX_CROSS_PIXELS + 2) * dlat, rl = r / COS_DEG(lat);
  SETCOLOR(WHITE);
  ELLIPSE_W(SHAPE_FILLED, lon - rl, lat + r, lon + rl, lat - r);
  SETCOLOR(FIX_COLOUR);
}

// How a whale is marked: the operator's fix with a cross, a candidate the
// program proposed with a hollow ring, so the two are told apart at a glance.
enum class Marker { CROSS, RING };

// One fix or candidate: its marker of a fixed size on the screen, its error
// ellipse, its number beside it (C and the number for a candidate), and when it is ambiguous the mirror solution
// as a hollow diamond (the whale may be there instead until a turn tells them
// apart).
void draw_whale_fix(const WhaleMark& whale, double dlat, Marker marker) {
  WhaleMark f = whale;  // its longitudes as the plot draws them
  f.lon = PLOT_LONG(f.lon);
  f.mirror_lon = PLOT_LONG(f.mirror_lon);
  clear_banner_at(f.lat, f.lon, dlat);
  if (f.ambiguous) clear_banner_at(f.mirror_lat, f.mirror_lon, dlat);
  // A candidate's number is its own series: C4 is candidate 4, never fix 4.
  const std::string label = (marker == Marker::RING ? "C" : "") + std::to_string(f.number);
  const double dlon = dlat / COS_DEG(f.lat);
  if (marker == Marker::RING) {
    const double r = FIX_CROSS_PIXELS * dlat, rl = FIX_CROSS_PIXELS * dlon;
    ELLIPSE_W(SHAPE_OUTLINE, f.lon - rl, f.lat + r, f.lon + rl, f.lat - r);
  } else {
    MOVETO_W(f.lon - FIX_CROSS_PIXELS * dlon, f.lat);
    LINETO_W(f.lon + FIX_CROSS_PIXELS * dlon, f.lat);
    MOVETO_W(f.lon, f.lat - FIX_CROSS_PIXELS * dlat);
    LINETO_W(f.lon, f.lat + FIX_CROSS_PIXELS * dlat);
  }
  error_ellipse(f, dlat);
  // Clear of a chosen candidate's second ring.
  const double label_gap = marker == Marker::RING ? FIX_CROSS_PIXELS + 5 : FIX_CROSS_PIXELS + 2;
  MOVETO_W(f.lon + label_gap * dlon, f.lat - 2 * dlat);
  OUTGTEXT(label);
  if (f.ambiguous) {
    const double mlat = f.mirror_lat, mlon = f.mirror_lon, r = MIRROR_MARK_PIXELS * dlat;
    const double rl = MIRROR_MARK_PIXELS * dlat / COS_DEG(mlat);
    MOVETO_W(mlon, mlat + r);
    LINETO_W(mlon + rl, mlat);
    LINETO_W(mlon, mlat - r);
    LINETO_W(mlon - rl, mlat);
    LINETO_W(mlon, mlat + r);
    // The same number: the two places whale n may be.
    MOVETO_W(mlon + (MIRROR_MARK_PIXELS + 2) * dlat / COS_DEG(mlat), mlat - 2 * dlat);
    OUTGTEXT(label);
  }
}

// A second ring round the candidate the operator stepped to: the one that
// "Confirm candidate" and "Reject candidate" act on.
void chosen_ring(const WhaleMark& candidate, double dlat) {
  const double x = PLOT_LONG(candidate.lon), r = (FIX_CROSS_PIXELS + 3) * dlat, rl = r / COS_DEG(candidate.lat);
  ELLIPSE_W(SHAPE_OUTLINE, x - rl, candidate.lat + r, x + rl, candidate.lat - r);
}

// "WHALE 3" for an operator's fix, "CANDIDATE 4" for a candidate whale.
std::string whale_name(int32_t number, bool candidate) {
  return (candidate ? "CANDIDATE " : "WHALE ") + std::to_string(number);
}

std::string metres(double m) { return std::to_string(std::llround(m)) + " M"; }

// The zone around its centre and the banner naming the whales inside.
void draw_zone_alarm() {
  SETCOLOR(RED);
  if (ZONERADIUS > 0) {
    // Two pixels wide, to stand out from the one-pixel range rings and lines.
    for (int pixel = 0; pixel <= 1; ++pixel) {
      const double r = ZONERADIUS / 60.0 + pixel * DEGREES_PER_PIXEL(), rl = r / COS_DEG(ZONELAT);
      const double x = PLOT_LONG(ZONELONG);
      ELLIPSE_W(SHAPE_OUTLINE, x - rl, ZONELAT + r, x + rl, ZONELAT - r);
    }
  }
  const int width = drawing_width() > 0 ? drawing_width() : 800;
  RECTANGLE(SHAPE_FILLED, ZONE_BANNER_LEFT, ZONE_BANNER_TOP, static_cast<int16_t>(width - 1), ZONE_BANNER_BOTTOM);
  SETCOLOR(WHITE);
  SETFONT(BANNER_FONT);
  MOVETO(BANNER_TEXT_LEFT, ZONE_BANNER_TOP + 2);
  OUTGTEXT(ZONE_BANNER_TEXT((width - BANNER_TEXT_LEFT) / BANNER_PIXELS_PER_LETTER));
}

}  // namespace

bool IN_ZONE_BANNER(int32_t X, int32_t Y) {
  return ZONEALARM && X >= ZONE_BANNER_LEFT && Y >= ZONE_BANNER_TOP && Y <= ZONE_BANNER_BOTTOM;
}

std::string ZONE_HIT_TEXT(int32_t NUMBER, bool CANDIDATE, bool INSIDE, double RANGE_M, double NEAREST_M) {
  const std::string zone = metres(SETTINGS.zone_radius_m) + " ZONE: ";
  const std::string whale = whale_name(NUMBER, CANDIDATE);
  if (INSIDE) return whale + " INSIDE " + zone + "RANGE " + metres(RANGE_M);
  return whale + " MAY BE INSIDE " + zone + "NEAREST " + metres(NEAREST_M) + ", LIKELY " + metres(RANGE_M);
}

std::string ZONE_BANNER_TEXT(int COLUMNS) {
  const std::size_t columns = COLUMNS > 0 ? static_cast<std::size_t>(COLUMNS) : 0;
  const std::string zone = " INSIDE " + metres(SETTINGS.zone_radius_m) + " ZONE";
  std::string text;
  if (NZONE == 0) {
    // Every whale that raised it has left the zone or aged out, but the
    // operator has not seen the alarm yet: it stays up and says what it was.
    const std::string at = " AT " + std::string(ZONETIME.trimmed()) + ": ";
    text = ZONEMAY ? whale_name(ZONEFIX, ZONECAND) + " MAY HAVE BEEN" + zone + at + "NEAREST " +
                         metres(ZONENEAREST) + ", LIKELY " + metres(ZONERANGE)
                   : whale_name(ZONEFIX, ZONECAND) + " WAS" + zone + at + "RANGE " + metres(ZONERANGE);
  } else {
    text = ZONE_HIT_TEXT(ZONEXX[1].number, ZONEXX[1].candidate, !ZONEXX[1].may, ZONEXX[1].range_m,
                         ZONEXX[1].nearest_m);
    for (long i = 2; i <= NZONE; ++i) {
      const std::string next = "   " + whale_name(ZONEXX[i].number, ZONEXX[i].candidate) + ": " +
                               (ZONEXX[i].may ? "MAY BE, NEAREST " + metres(ZONEXX[i].nearest_m) : metres(ZONEXX[i].range_m));
      const std::string more = "   +" + std::to_string(NZONE - i + 1) + " MORE";
      const std::size_t room_after = i < NZONE ? more.size() : 0;  // for "+k MORE" should a later one not fit
      if (text.size() + next.size() + room_after > columns) {
        if (text.size() + more.size() <= columns) text += more;
        break;
      }
      text += next;
    }
  }
  if (text.size() > columns) text.resize(columns);
  return text;
}

double PLOT_LONG(double LON) { return LONG_SEEN_FROM(LON, CURLONG); }

double TRUE_LONG(double X) {
  if (!std::isfinite(X) || std::fabs(X) <= 180.0) return X;
  return std::remainder(X, 360.0);
}

double DEGREES_PER_PIXEL() {
  const int h = drawing_height();
  return 2.0 * SCALE / (h > 0 ? h : 600);
}

void DRAWLINES(int32_t IBEAR, int16_t ICOLOR) {
  SETCOLOR(ICOLOR);
  bearing_line(IBEAR, XBEAR1[IBEAR]);
  bearing_line(IBEAR, XBEAR2[IBEAR]);
}

void REDRAW() {
  INITIALIZEFONTS();

  // World window centred on the ship, north up.
  const double S = SCALE;
  const double W = static_cast<double>(drawing_aspect()) * S / COS_DEG(CURLAT);
  SETWINDOW(true, CURLONG - W, CURLAT + S, CURLONG + W, CURLAT - S);

  CLEARSCREEN();
  DRAW_PANEL();

  // The ship: a filled dot and a line one mile long along its heading.
  SETCOLOR(BLUE);
  dot(SHAPE_FILLED, CURLAT, CURLONG);
  MOVETO_W(CURLONG, CURLAT);
  double head_lat = CURLAT, head_long = CURLONG, head = HEADING;
  DIST = HEADING_LINE_NM;
  GREATCIRCLE(CURLAT, CURLONG, head_lat, head_long, head, DIST);
  LINETO_W(PLOT_LONG(head_long), head_lat);

  // The track, newest first; the newest fix itself is under the ship's dot.
  for (long i = NFIX - 1; i >= 1; --i) dot(SHAPE_OUTLINE, LATXX[i], LONGXX[i]);

  // Positions the operator marked.
  SETCOLOR(RED);
  for (long i = 1; i <= NWPT; ++i) dot(SHAPE_FILLED, WLATXX[i], WLONGXX[i]);

  // Range rings of 1 to 5 nautical miles around the newest fix (around the
  // ship when no fix is stored yet, as after a replay that found none).
  SETCOLOR(PURPLE);
  const double ring_lat = NFIX >= 1 ? LATXX[NFIX] : CURLAT;
  const double ring_long = PLOT_LONG(NFIX >= 1 ? LONGXX[NFIX] : CURLONG);
  const double c = COS_DEG(ring_lat);
  for (int k = 1; k <= 5; ++k) {
    const double r = k / 60.0;
    ELLIPSE_W(SHAPE_OUTLINE, ring_long - r / c, ring_lat + r, ring_long + r / c, ring_lat - r);
  }

  // Bearing lines: red while recent, yellow once older than OLDTIME, gone
  // after DEADTIME. A replay carries no bearing times: all are shown red.
  const int32_t now = NBEAR > 0 && !REPLAY ? packed_clock_now() : 0;
  for (long i = 1; i <= NBEAR; ++i) {
    if (REPLAY) {
      DRAWLINES(static_cast<int32_t>(i), RED);
      continue;
    }
    const double age = BEARING_AGE(i, now);
    if (age > DEADTIME) continue;
    DRAWLINES(static_cast<int32_t>(i), age > OLDTIME ? YELLOW : RED);
  }

  if (ZONEALARM) draw_zone_alarm();

  // Whales last, on top of the lines they came from, the zone's circle and
  // the banner: first the candidates, the one grown last on top, then the
  // operator's fixes over them, while younger than DEADTIME as the lines are
  // (all of them in a replay).
  if (NWHALE > 0 || NCAND > 0) {
    SETCOLOR(FIX_COLOUR);
    SETFONT(FIX_LABEL_FONT);
    const double dlat = DEGREES_PER_PIXEL();
    for (long i = 1; i <= NCAND; ++i) {
      draw_whale_fix(CANDXX[i].fit, dlat, Marker::RING);
      if (CANDXX[i].fit.number == CANDSEL) chosen_ring(CANDXX[i].fit, dlat);
    }
    const int32_t fix_now = REPLAY ? 0 : packed_clock_now();
    for (long i = 1; i <= NWHALE; ++i) {
      if (!REPLAY && !WHALE_FIX_YOUNG(WHALEXX[i], fix_now)) continue;
      draw_whale_fix(WHALEXX[i], dlat, Marker::CROSS);
    }
  }

  present_frame();
}
