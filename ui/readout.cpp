// The cursor readout and position marks. A left click on the plot shows where
// the clicked point is and how far and in which direction it lies from the
// ship (second status line); a right click anywhere does the same, marks the
// point with a red dot for the rest of the run and records it ("S").
#include "ui/readout.h"

#include <string>

#include "core/numfmt.h"
#include "core/state.h"
#include "geo/greatcircle.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "plot/redraw.h"
#include "record/dataout.h"
#include "record/recordtexts.h"
#include "ui/click.h"

namespace {

bool told_marks_full = false;

// The position under the latest click. Across the 180 degree meridian the
// plot runs on past 180: the position is brought back into -180..180.
WorldPoint clicked_position() {
  const ClickPoint click = latest_click();
  WorldPoint point = GETWINDOWCOORD(click.x, click.y);
  point.x = TRUE_LONG(point.x);
  return point;
}

// Shows the point's position, bearing and distance from the ship in the
// status texts; returns the distance (nautical miles).
double readout_at(const WorldPoint& point, int distance_decimals) {
  double PLOTX = point.x, PLOTY = point.y;
  CLATTEXT = position_text(PLOTY, 'N', 'S');
  CLONGTEXT = position_text(PLOTX, 'E', 'W');
  // The great circle takes longitudes as plain numbers: the point's is given
  // as it lies from the ship, so that across the 180 degree meridian a point
  // just east of it is east.
  double lat = CURLAT, lon = CURLONG, x = PLOT_LONG(PLOTX);
  CBEAR = -1.0;
  GREATCIRCLE(lat, lon, PLOTY, x, CBEAR, DIST);
  CBRGTEXT = fixed_field(CBEAR, 5, 0);
  CDSTTEXT = fixed_field(DIST, 6, distance_decimals);
  return DIST;
}

}  // namespace

double CURSOR_READOUT(int distance_decimals) {
  const WorldPoint point = clicked_position();
  // The point stays the cursor's until the next left click on the plot: a
  // whale fix is made around it.
  CURSSET = true;
  CURSLAT = point.y;
  CURSLONG = point.x;
  return readout_at(point, distance_decimals);
}

void CURSOR_READOUT_AT(double LAT, double LON) {
  CURSSET = true;
  CURSLAT = LAT;
  CURSLONG = LON;
  readout_at(WorldPoint{LON, LAT}, 2);
}

void RIGHTCLICK() {
  const WorldPoint point = clicked_position();

  // The marks only grow during a run; once the table is full the readout and
  // its record still come, but no further dot is stored.
  if (NWPT < MAXWPT) {
    told_marks_full = false;
    NWPT += 1;
    WLATXX[NWPT] = point.y;
    WLONGXX[NWPT] = point.x;
  } else if (!told_marks_full) {
    told_marks_full = true;
    write_line(MAIN_WINDOW, " MARK TABLE FULL (1000 MARKS): FURTHER RIGHT CLICKS ARE SHOWN AND RECORDED BUT NOT MARKED.");
  }

  // The redraw reuses DIST for its own computations: keep this readout's.
  const double distance = readout_at(point, 1);
  const double bearing = CBEAR;
  REDRAW();

  RecordText text;
  text.set(MARK_TEXT(point.y, point.x, bearing, distance));
  RECORD_EVENT(TRACK_AND_BACKUP, 'S', text);
}
