// The window and graphics layer the system draws and talks through. Window 0
// is the frame's drawing area: pixel coordinates from its top left (y down),
// world coordinates set by SETWINDOW, a 16-colour palette, lines, rectangles,
// ellipses and graphic text. Drawing goes to an off-screen image; the screen
// shows completed frames only (present_frame). No Qt type appears here: the
// system's code includes this header and nothing of Qt.
#pragma once

#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

#include "platform/window_geometry.h"

// Palette indexes: 0 black, 1 navy, 2 green, 3 teal, 4 maroon, 5 purple,
// 6 olive, 7 grey, 8 silver, 9 blue, 10 lime, 11 cyan, 12 red, 13 magenta,
// 14 yellow, 15 white.
constexpr int16_t BLACK = 0, PURPLE = 5, BLUE = 9, RED = 12, YELLOW = 14, WHITE = 15;

// Shape controls of RECTANGLE and ELLIPSE_W.
constexpr int16_t SHAPE_OUTLINE = 2, SHAPE_FILLED = 3;

// The frame itself, for SETWSIZEQQ.
constexpr int32_t FRAME_UNIT = -1;

// Window configuration; -1 leaves a size to the layer.
struct WindowConfig {
  int16_t pixel_width = -1, pixel_height = -1;
  int16_t text_columns = -1, text_rows = -1;
  int16_t colours = -1;
  int32_t font_size = 0;  // character width in the upper 16 bits, height in the lower
  char title[81] = {};    // NUL-terminated
};

struct WorldPoint {
  double x = 0, y = 0;
};

// (window, event, key state, x, y) with x, y in drawing-area pixels.
using MouseCallback = void (*)(int32_t& unit, int32_t& event, int32_t& keystate, int32_t& x, int32_t& y);
constexpr int32_t MOUSE_LEFT_DOWN = 1, MOUSE_LEFT_DOUBLE = 4, MOUSE_RIGHT_DOWN = 8, MOUSE_RIGHT_DOUBLE = 32;
// Bits of the key state a callback gets: buttons held and modifier keys.
constexpr int32_t MOUSE_KS_LBUTTON = 1, MOUSE_KS_RBUTTON = 2, MOUSE_KS_SHIFT = 4, MOUSE_KS_CONTROL = 8,
                  MOUSE_KS_MBUTTON = 16;

// Results: the calls below that return a number return nonzero (or the
// previous colour) on success and 0 (or -1 for a colour or font) on failure.
// Mouse callbacks run on the GUI thread; everything else is called from the
// main program's thread (write_line in textio.h from any thread).

void QWINSetAboutString(std::string_view text);
// Closing the frame (its close button, Alt+F4, the window manager's menu)
// asks the operator QUESTION first, No being the default; the program ends
// only on Yes. Empty (the start): the frame closes at once. SIGTERM and
// SIGINT never ask, and without message boxes (BRONVELT_NO_DIALOGS, the
// offscreen platform) nothing is asked either.
void ask_before_closing(std::string_view question);
bool SETWINDOWCONFIG(const WindowConfig& config);
int32_t SETWSIZEQQ(int32_t unit, const WindowGeometry& geometry);
int32_t FOCUSQQ(int32_t unit);
int32_t REGISTERMOUSEEVENT(int32_t unit, int32_t event, MouseCallback callback);

// Keys and menus, delivered as the mouse is. A key pressed on the frame
// (not typed into an input line), an item picked from a menu, or a notch of
// the mouse wheel over the drawing area reaches the registered key callback
// on the GUI thread, with the key as its upper-case character ('T', '+').
// A wheel notch away from the operator comes as '+', towards as '-'; a
// touchpad's small steps add up to a notch. Only keys some menu item carries
// are delivered. While a child window or a read on window 0 waits for a
// typed line, a key pressed on the frame goes to that input line as typed
// text instead, and its window gets the focus.
using KeyCallback = void (*)(int32_t& unit, int32_t& key);
int32_t register_key_callback(int32_t unit, KeyCallback callback);

// A menu item: its label ("&" before the letter that picks it while the menu
// is open) and its key, 0 for none. An empty label is a separator.
struct MenuItem {
  std::string_view label;
  int32_t key = 0;
};
// A menu of the frame's menu bar, before Help; a menu of the same title is
// replaced. Returns 0 when a key is already another item's (that item is
// then added without its key), else 1. Help's "Keys" item lists every key.
int32_t add_menu(std::string_view title, const std::vector<MenuItem>& items);
// A key kept for a feature to come: listed under Help, "Keys", with the note,
// until a menu item takes it.
void reserve_key(int32_t key, std::string_view label, std::string_view note);

int16_t SETTEXTCOLOR(int16_t index);
int32_t SETBKCOLOR(int32_t index);
void CLEARSCREEN();  // the whole drawing area in the background colour

// World rectangle (x1, y1)-(x2, y2) fills the drawing area; with invert set,
// y grows upwards. Pairs may come in either order; equal values are refused
// (returns 0, mapping unchanged). Returns nonzero on success. The rectangle's
// edges fall on the first and last pixel columns and rows of the frame being
// drawn: x = xmin is column 0, x = xmax column width - 1.
int16_t SETWINDOW(bool invert, double x1, double y1, double x2, double y2);
// World coordinates of a pixel under the last SETWINDOW, on the frame the
// screen shows (the last present_frame's size; before the first, the size
// of the frame being drawn), so a click maps to the point under the pointer.
WorldPoint GETWINDOWCOORD(int32_t x, int32_t y);

int16_t SETCOLOR(int16_t index);
void MOVETO(int16_t x, int16_t y);
int16_t LINETO(int16_t x, int16_t y);
void MOVETO_W(double x, double y);
int16_t LINETO_W(double x, double y);
// Lines include both end points. Rectangles include both corners; an
// ellipse touches the four sides of its rectangle (corners rounded to the
// nearest pixel). Shapes are drawn without antialiasing: every pixel drawn
// has the palette colour. Anything beyond the drawing area is clipped.
int16_t RECTANGLE(int16_t control, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t ELLIPSE_W(int16_t control, double x1, double y1, double x2, double y2);

int16_t INITIALIZEFONTS();
// "t'Arial'h20p" (20 pixels high, proportional) or "t'Arial'h16w8" (16 high,
// average character 8 wide): the height is the text line's (ascent plus
// descent). Returns 0, or -1 for options it cannot read.
int16_t SETFONT(std::string_view options);
// Text at the current position (its top left), transparent background, in
// the SETCOLOR colour without antialiasing; the position moves right by the
// text's width. A NUL ends the text. Needs the layer running (a unit test
// that has not started it gets no text).
void OUTGTEXT(std::string_view text);

// Rings the display's bell once (any thread; it sounds on the GUI thread):
// the exclusion-zone alarm calls the operator's attention to the plot.
void ring_bell();

// Hands the image drawn since the last CLEARSCREEN to the screen as one frame.
void present_frame();

// Size of window 0's drawing area in pixels: it follows the widget; the next
// CLEARSCREEN starts a frame of this size.
int drawing_width();
int drawing_height();

// Runs the program: the GUI on the process's main thread, main_program on a
// thread of its own. Returns the process's exit status: 0 when the operator
// closes the frame (or on SIGTERM, SIGINT), 1 when main_program ends by
// stop_program. The stop message is shown in a message box first, except on
// Qt's offscreen platform or with BRONVELT_NO_DIALOGS set in the environment
// (tests under a virtual X server).
int run_application(int argc, char** argv, void (*main_program)());
