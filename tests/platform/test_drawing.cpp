// Drawing into window 0: world and pixel coordinates, shapes and text, read
// back from the presented frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/window.h"
#include "platform/window_test.h"

namespace {

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_window_layer(800, 600);
    reset_test_window_layer();
    SETBKCOLOR(WHITE);
    CLEARSCREEN();
  }
};

TEST_F(Drawing, WorldCornersFallOnTheEdgePixels) {
  struct Case {
    const char* name;
    bool invert;
    double x1, y1, x2, y2;
    double wx, wy;  // a world point
    int px, py;     // its pixel
  };
  const Case cases[] = {
      {"west-north-east-south, y up: north-west corner at top left", true, -10, 5, 10, -5, -10, 5, 0, 0},
      {"y up: south-east corner at bottom right", true, -10, 5, 10, -5, 10, -5, 799, 599},
      {"pairs swapped give the same mapping", true, 10, -5, -10, 5, 10, -5, 799, 599},
      {"y down: the smaller y at the top", false, 0, 0, 799, 599, 0, 0, 0, 0},
      {"y down: pixel coordinates one to one", false, 0, 0, 799, 599, 100, 250, 100, 250},
      {"y down with pairs swapped", false, 799, 599, 0, 0, 100, 250, 100, 250},
      {"y up: the centre", true, 0, 0, 8, 6, 4, 3, 400, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(SETWINDOW(c.invert, c.x1, c.y1, c.x2, c.y2), 0);
    CLEARSCREEN();
    SETCOLOR(RED);
    // A one-pixel line at the world point.
    MOVETO_W(c.wx, c.wy);
    LINETO_W(c.wx, c.wy);
    present_frame();
    EXPECT_EQ(frame_pixel_index(c.px, c.py), RED) << "at " << c.px << "," << c.py;
    EXPECT_EQ(count_frame_pixels(RED, 0, 0, 799, 599), 1);
  }
}

TEST_F(Drawing, EqualValuesAreRefusedAndKeepTheMapping) {
  ASSERT_NE(SETWINDOW(true, 0, 0, 8, 6), 0);
  EXPECT_EQ(SETWINDOW(true, 1, 0, 1, 6), 0);
  EXPECT_EQ(SETWINDOW(true, 0, 2, 8, 2), 0);
  EXPECT_EQ(SETWINDOW(true, 0, NAN, 8, 6), 0);
  WorldPoint p = GETWINDOWCOORD(0, 0);
  EXPECT_DOUBLE_EQ(p.x, 0);
  EXPECT_DOUBLE_EQ(p.y, 6);
}

TEST_F(Drawing, GetWindowCoordIsTheInverseWithinHalfAPixel) {
  struct Case {
    bool invert;
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {true, -117.4, 32.9, -116.6, 32.3},  // a plot west of Greenwich, north up
      {false, 5, 1, -5, -1},
      {true, 179.5, -60.2, 180.5, -59.8},
  };
  for (const Case& c : cases) {
    ASSERT_NE(SETWINDOW(c.invert, c.x1, c.y1, c.x2, c.y2), 0);
    const double xpix = std::fabs(c.x2 - c.x1) / 799, ypix = std::fabs(c.y2 - c.y1) / 599;
    for (int px : {0, 1, 399, 798, 799})
      for (int py : {0, 300, 599}) {
        WorldPoint w = GETWINDOWCOORD(px, py);
        // Drawing at that world point lights that pixel.
        CLEARSCREEN();
        SETCOLOR(BLUE);
        MOVETO_W(w.x, w.y);
        LINETO_W(w.x, w.y);
        present_frame();
        EXPECT_EQ(frame_pixel_index(px, py), BLUE) << px << "," << py;
        // And a point half a pixel off still maps back to it.
        WorldPoint next = GETWINDOWCOORD(px + 1, py + 1);
        EXPECT_NEAR(std::fabs(next.x - w.x), xpix, xpix * 1e-9);
        EXPECT_NEAR(std::fabs(next.y - w.y), ypix, ypix * 1e-9);
      }
  }
}

TEST_F(Drawing, FilledAndOutlinedShapesDifferInside) {
  SETWINDOW(false, 0, 0, 799, 599);  // world = pixels
  SETCOLOR(PURPLE);
  RECTANGLE(SHAPE_FILLED, 10, 10, 30, 20);
  RECTANGLE(SHAPE_OUTLINE, 50, 10, 70, 20);
  SETCOLOR(RED);
  ELLIPSE_W(SHAPE_FILLED, 100, 100, 140, 120);
  ELLIPSE_W(SHAPE_OUTLINE, 200, 100, 240, 120);
  present_frame();
  // Rectangles: corners included, inside filled or empty.
  EXPECT_EQ(count_frame_pixels(PURPLE, 10, 10, 30, 20), 21 * 11);
  EXPECT_EQ(count_frame_pixels(PURPLE, 50, 10, 70, 20), 2 * 21 + 2 * 9);
  EXPECT_EQ(frame_pixel_index(60, 15), WHITE);
  EXPECT_EQ(count_frame_pixels(PURPLE, 0, 0, 799, 9) + count_frame_pixels(PURPLE, 0, 21, 799, 599), 0);
  // Ellipses: inscribed in the box, touching its four sides, centre by fill.
  EXPECT_EQ(frame_pixel_index(120, 110), RED);
  EXPECT_EQ(frame_pixel_index(220, 110), WHITE);
  for (int dx : {0, 100}) {
    EXPECT_EQ(frame_pixel_index(100 + dx, 110), RED);
    EXPECT_EQ(frame_pixel_index(140 + dx, 110), RED);
    EXPECT_EQ(frame_pixel_index(120 + dx, 100), RED);
    EXPECT_EQ(frame_pixel_index(120 + dx, 120), RED);
    EXPECT_EQ(frame_pixel_index(100 + dx, 100), WHITE) << "corner of the box is outside";
    EXPECT_EQ(count_frame_pixels(RED, 99 + dx, 99, 141 + dx, 99) + count_frame_pixels(RED, 99 + dx, 121, 141 + dx, 121),
              0);
  }
}

// Zoomed far in, bearing lines and range rings reach millions of pixels
// beyond the drawing area: what crosses it is drawn where it crosses.
TEST_F(Drawing, ShapesFarBeyondTheAreaAreClippedWhereTheyCross) {
  SETWINDOW(false, 0, 0, 799, 599);  // world = pixels
  struct Case {
    const char* name;
    std::function<void()> draw;
    int on_x, on_y;     // a pixel that must be drawn (-1: none)
    int off_x, off_y;   // a pixel that must not
    int count;          // pixels drawn in all, -1: not checked
  };
  const Case cases[] = {
      {"horizontal line from far left to far right", [] { MOVETO_W(-1e9, 300); LINETO_W(1e9, 300); }, 0, 300, 400, 301,
       800},
      {"diagonal through the area", [] { MOVETO_W(-1e12, -1e12); LINETO_W(1e12, 1e12); }, 300, 300, 301, 300, 600},
      {"line wholly outside", [] { MOVETO_W(-1e9, -5); LINETO_W(1e9, -5); }, -1, -1, 400, 0, 0},
      {"not a number draws nothing", [] { MOVETO_W(NAN, 300); LINETO_W(400, 300); }, -1, -1, 400, 300, 0},
      {"ring around the whole area leaves it empty",
       [] { ELLIPSE_W(SHAPE_OUTLINE, 400 - 1e6, 300 - 1e6, 400 + 1e6, 300 + 1e6); }, -1, -1, 0, 0, 0},
      {"filled disc over the whole area fills it",
       [] { ELLIPSE_W(SHAPE_FILLED, 400 - 1e6, 300 - 1e6, 400 + 1e6, 300 + 1e6); }, 0, 0, -1, -1, 800 * 600},
      {"ring whose bottom crosses the area",
       [] { ELLIPSE_W(SHAPE_OUTLINE, 400 - 1e6, 100 - 2e6, 400 + 1e6, 100); }, 400, 100, 400, 300, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLEARSCREEN();
    SETCOLOR(RED);
    c.draw();
    present_frame();
    if (c.on_x >= 0) {
      EXPECT_EQ(frame_pixel_index(c.on_x, c.on_y), RED);
    }
    if (c.off_x >= 0) {
      EXPECT_EQ(frame_pixel_index(c.off_x, c.off_y), WHITE);
    }
    if (c.count >= 0) {
      EXPECT_EQ(count_frame_pixels(RED, 0, 0, 799, 599), c.count);
    }
  }
}

TEST_F(Drawing, TextAdvancesByItsWidthAndStopsAtNul) {
  SETCOLOR(PURPLE);
  ASSERT_GE(SETFONT("t'Arial'h20p"), 0);
  MOVETO(25, 70);
  OUTGTEXT("TURNING");
  // The position moved right: the next text starts where this one ended.
  OUTGTEXT("X");
  present_frame();
  const int ink = count_frame_pixels(PURPLE, 25, 70, 200, 89);
  EXPECT_GT(ink, 50);
  EXPECT_EQ(count_frame_pixels(PURPLE, 0, 0, 24, 599), 0) << "nothing left of the start";
  EXPECT_EQ(count_frame_pixels(PURPLE, 0, 0, 799, 69), 0) << "nothing above the top";
  EXPECT_EQ(count_frame_pixels(PURPLE, 0, 90, 799, 599), 0) << "20 pixels high";

  // Two texts written in a row look like the text written at once.
  CLEARSCREEN();
  MOVETO(25, 70);
  OUTGTEXT("TURNINGX");
  present_frame();
  EXPECT_EQ(count_frame_pixels(PURPLE, 25, 70, 200, 89), ink);

  // Text after a NUL is not drawn.
  CLEARSCREEN();
  MOVETO(25, 70);
  OUTGTEXT(std::string_view("TURNINGX\0WWWWWWWWWW", 19));
  present_frame();
  EXPECT_EQ(count_frame_pixels(PURPLE, 0, 0, 799, 599), ink);
}

}  // namespace
