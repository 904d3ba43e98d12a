// The plot: every repaint centres the world window on the ship, clears it,
// draws the control panel and status lines, then the ship with its heading
// line, the track, the marked positions, the range rings around the newest
// fix and the bearing lines young enough to show. Latitude is drawn upwards
// and longitude to the right, the longitude span widened by 1/cos(latitude)
// so that a nautical mile is as long across the screen as up it.
#include "plot/redraw.h"

#include <cmath>

#include "core/packedclock.h"
#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/window.h"
#include "plot/panel.h"

namespace {

constexpr double HEADING_LINE_NM = 1.0;  // length of the ship's heading line
constexpr double BEARING_LINE_NM = 10.0; // length of each bearing line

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
  ELLIPSE_W(shape, lon - MARKRAD, lat + MARKRAD, lon + MARKRAD, lat - MARKRAD);
}

// Age in minutes of bearing line i at the packed time NOW: the whole minutes
// the clock has turned since the bearing was taken, so a line taken at
// 10:00:59 is a minute old at 10:01:00, as the operator reads the clock.
// Packed times run on across midnight and over days, so a line from
// yesterday stays gone. A clock set back (an hour at the end of summer time)
// can put a bearing after NOW: its line then counts as just taken, never
// younger than new and never gone, and ages again once the clock passes
// its time; older lines follow the clock as the records' times read.
double bearing_age(long i, int32_t NOW) {
  const double minutes = std::floor(NOW / 60.0) - std::floor(XPACKXX[i] / 60.0);
  return minutes < 0.0 ? 0.0 : minutes;
}

// One bearing line of pair IBEAR: from its origin along BEARING. BEARING is a
// copy of the table entry: GREATCIRCLE writes its one-step normalisation
// back into its argument, and a wide device bearing (1234.5) written back
// into the table would turn the pair a step further at every repaint.
void bearing_line(int32_t IBEAR, double BEARING) {
  double lat2 = XLATXX[IBEAR], long2 = XLONGXX[IBEAR];
  MOVETO_W(XLONGXX[IBEAR], XLATXX[IBEAR]);
  DIST = BEARING_LINE_NM;
  GREATCIRCLE(XLATXX[IBEAR], XLONGXX[IBEAR], lat2, long2, BEARING, DIST);
  LINETO_W(long2, lat2);
}

}  // namespace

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
  LINETO_W(head_long, head_lat);

  // The track, newest first; the newest fix itself is under the ship's dot.
  for (long i = NFIX - 1; i >= 1; --i) dot(SHAPE_OUTLINE, LATXX[i], LONGXX[i]);

  // Positions the operator marked.
  SETCOLOR(RED);
  for (long i = 1; i <= NWPT; ++i) dot(SHAPE_FILLED, WLATXX[i], WLONGXX[i]);

  // Range rings of 1 to 5 nautical miles around the newest fix (around the
  // ship when no fix is stored yet, as after a replay that found none).
  SETCOLOR(PURPLE);
  const double ring_lat = NFIX >= 1 ? LATXX[NFIX] : CURLAT;
  const double ring_long = NFIX >= 1 ? LONGXX[NFIX] : CURLONG;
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
    const double age = bearing_age(i, now);
    if (age > DEADTIME) continue;
    DRAWLINES(static_cast<int32_t>(i), age > OLDTIME ? YELLOW : RED);
  }

  present_frame();
}
