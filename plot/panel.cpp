// The control panel and the status lines. The pixel rectangles here are the
// ones the click handler tests the mouse against: two 20 x 20 zoom buttons at
// the top left, a gap, then ten 20 x 30 action boxes from y = 60 to y = 360,
// each with its label starting 5 pixels to its right.
#include "plot/panel.h"

#include "core/numfmt.h"
#include "core/state.h"
#include "platform/window.h"
#include "plot/redraw.h"

namespace {

constexpr const char* LABEL_FONT = "t'Arial'h20p";
constexpr const char* STATUS_FONT = "t'Arial'h16w8";

// A fixed-length text shows up to its first NUL: one never written shows nothing.
template <std::size_t N>
void out_text(const Text<N>& text) {
  OUTGTEXT(text.shown());
}

// Where the label of action box i (1 to 10) starts.
void move_to_label(int i) { MOVETO(25, static_cast<int16_t>(30 * i + 40)); }

}  // namespace

void TRIANGLE(int32_t IX1, int32_t IY1, int32_t IX2, int32_t IY2, int32_t IDIR) {
  const int32_t XM = IX1 + (IX2 - IX1) / 2;
  const int32_t YM = IY1 + (IY2 - IY1) / 2;
  int32_t x[3], y[3];
  switch (IDIR) {
    case 1:  // up
      x[0] = IX1, y[0] = IY2, x[1] = IX2, y[1] = IY2, x[2] = XM, y[2] = IY1;
      break;
    case 2:  // left
      x[0] = IX2, y[0] = IY2, x[1] = IX2, y[1] = IY1, x[2] = IX1, y[2] = YM;
      break;
    case 3:  // down
      x[0] = IX2, y[0] = IY1, x[1] = IX1, y[1] = IY1, x[2] = XM, y[2] = IY2;
      break;
    case 4:  // right
      x[0] = IX1, y[0] = IY1, x[1] = IX1, y[1] = IY2, x[2] = IX2, y[2] = YM;
      break;
    default:  // no such arrow: nothing drawn
      return;
  }
  MOVETO(static_cast<int16_t>(x[0]), static_cast<int16_t>(y[0]));
  LINETO(static_cast<int16_t>(x[1]), static_cast<int16_t>(y[1]));
  LINETO(static_cast<int16_t>(x[2]), static_cast<int16_t>(y[2]));
  LINETO(static_cast<int16_t>(x[0]), static_cast<int16_t>(y[0]));
}

void DRAW_PANEL() {
  // Zoom buttons: the upper one widens the plot, the lower one narrows it.
  SETCOLOR(PURPLE);
  RECTANGLE(SHAPE_FILLED, 0, 0, 20, 20);
  SETCOLOR(WHITE);
  TRIANGLE(0, 0, 20, 20, 1);
  SETCOLOR(PURPLE);
  RECTANGLE(SHAPE_FILLED, 0, 20, 20, 40);
  SETCOLOR(WHITE);
  TRIANGLE(0, 20, 20, 40, 3);

  // The ten action boxes and their labels, all in purple.
  SETCOLOR(PURPLE);
  for (int i = 1; i <= 10; ++i)
    RECTANGLE(SHAPE_OUTLINE, 0, static_cast<int16_t>(30 * i + 30), 20, static_cast<int16_t>(30 * i + 60));

  SETFONT(LABEL_FONT);
  move_to_label(1);
  OUTGTEXT(TURNFLAG ? "TURNING" : "TURN   ");

  move_to_label(2);
  OUTGTEXT("HYDROPHONE DIST (M):  ");
  out_text(HPTEXT);

  move_to_label(3);
  OUTGTEXT("COMMENT:  ");

  move_to_label(4);
  OUTGTEXT("OPERATOR: ");
  out_text(OPERATOR);

  move_to_label(5);
  OUTGTEXT(EFFORT ? "EFFORT: ON" : "EFFORT: OFF");

  SETFONT(LABEL_FONT);
  move_to_label(6);
  OUTGTEXT("INPUT BEARING : ");

  move_to_label(7);
  OUTGTEXT("CLICK TIMER");
  if (CLICKINT > 0 && CLICKINT <= 999) {
    out_text(CLKTEXT);
    OUTGTEXT(" sec");
  }

  move_to_label(8);
  OUTGTEXT("ERASE LINES AFTER");
  DEADTEXT = fixed_field(DEADTIME, 5, 0);
  out_text(DEADTEXT);
  OUTGTEXT("min");

  move_to_label(9);
  OUTGTEXT("START/END RECORDING");

  move_to_label(10);
  OUTGTEXT("TIMED UPDATES");

  // Status lines: where the ship is, and where the operator last clicked.
  LATTEXT = position_text(CURLAT, 'N', 'S');
  LONGTEXT = position_text(CURLONG, 'E', 'W');

  SETFONT(STATUS_FONT);
  MOVETO(25, 1);
  OUTGTEXT("CURRENT LOCATION ");
  out_text(LATTEXT);
  out_text(LONGTEXT);
  OUTGTEXT("  HEADING= ");
  HDGTEXT = fixed_field(HEADING, 5, 0);
  out_text(HDGTEXT);
  OUTGTEXT("  SPEED= ");
  SPDTEXT = fixed_field(SPEED, 5, 1);
  out_text(SPDTEXT);

  SETFONT(STATUS_FONT);
  MOVETO(25, 20);
  OUTGTEXT("  CURSOR LOCATION ");
  out_text(CLATTEXT);
  out_text(CLONGTEXT);
  OUTGTEXT("  BEARING= ");
  out_text(CBRGTEXT);
  OUTGTEXT("   DIST= ");
  out_text(CDSTTEXT);
}
