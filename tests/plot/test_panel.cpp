// The control panel and the status lines: the texts REDRAW forms and what
// the operator sees of them in window 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plot_fixture.h"

namespace plot_test {
namespace {

// A wide window: the range rings around the ship stay clear of the panel's
// labels, whose pixels these tests read.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { start_plot(1600, 600); }
};

TEST_F(PanelTest, StatusTextsFormedOnEveryRepaint) {
  const struct {
    const char* name;
    double lat, lon, heading, speed, deadtime;
    const char *lattext, *longtext, *hdgtext, *spdtext, *deadtext;
  } cases[] = {
      {"off the coast, heading and speed", 32.5, -117.25, 245.3, 10.0, 30.0,  //
       "   32:30.00N", "  117:15.00W", " 245.", " 10.0", "  30."},
      {"equator and prime meridian show S and W", 0.0, 0.0, 359.6, 1000.0, 5.0,  //
       "    0: 0.00S", "    0: 0.00W", " 360.", "*****", "   5."},
      {"minutes are not carried into the degrees", 32.99999, 0.5, 0.0, 12.26, 99999.0,  //
       "   32:60.00N", "    0:30.00E", "   0.", " 12.3", "*****"},
      {"south and east", -33.75, 151.2, 87.5, 0.0, 120.0,  //
       "   33:45.00S", "  151:12.00E", "  88.", "  0.0", " 120."},
  };
  for (const auto& c : cases) {
    start_plot();
    CURLAT = LATXX[1] = c.lat;
    CURLONG = LONGXX[1] = c.lon;
    HEADING = c.heading, SPEED = c.speed, DEADTIME = c.deadtime;
    REDRAW();
    EXPECT_EQ(LATTEXT.raw(), c.lattext) << c.name;
    EXPECT_EQ(LONGTEXT.raw(), c.longtext) << c.name;
    EXPECT_EQ(HDGTEXT.raw(), c.hdgtext) << c.name;
    EXPECT_EQ(SPDTEXT.raw(), c.spdtext) << c.name;
    EXPECT_EQ(DEADTEXT.raw(), c.deadtext) << c.name;
  }
}

TEST_F(PanelTest, TextsOfOtherWritersAreLeftAsTheyWere) {
  CLATTEXT = "   32:31.00N";
  REDRAW();
  EXPECT_EQ(CLATTEXT.raw(), "   32:31.00N");
  // Never written: still nothing to show.
  EXPECT_EQ(CLONGTEXT.shown(), "");
  EXPECT_EQ(OPERATOR.shown(), "");
  EXPECT_EQ(HPTEXT.shown(), "");
}

// The ink of one band of rows of the panel side of window 0: leftmost and
// rightmost columns, top and bottom rows holding purple, from x = 22 (right
// of the boxes) to x = 600 (left of the range rings).
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
};

Ink ink(int y0, int y1, int x0 = 22) {
  Ink k;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < 600; ++x)
      if (colour_at(x, y) == PURPLE) {
        if (k.left < 0 || x < k.left) k.left = x;
        if (x > k.right) k.right = x;
        if (k.top < 0) k.top = y;
        k.bottom = y;
      }
  return k;
}

// The label of action box i lies in the box's rows, from 30i+30 to 30i+60.
Ink label_ink(int i) { return ink(30 * i + 30, 30 * i + 60); }

TEST_F(PanelTest, FirstLabelReadsTurningAtStart) {
  REDRAW();
  Ink turning = label_ink(1);
  ASSERT_GE(turning.left, 0) << "no label in the rows of box 1";
  EXPECT_GE(turning.left, 25);
  EXPECT_LE(turning.left, 28);
  EXPECT_GE(turning.top, 70);
  EXPECT_LE(turning.bottom, 90);
  // "TURNING" is seven capitals of a 20-pixel font; "TURN" four.
  TURNFLAG = false;
  REDRAW();
  Ink turn = label_ink(1);
  ASSERT_GE(turn.left, 0);
  EXPECT_EQ(turn.left, turning.left);
  EXPECT_GT(turning.right - turn.right, 25) << "TURNING is not wider than TURN";
  EXPECT_GT(turning.right - 25, 60);
}

TEST_F(PanelTest, LabelsShowTheirSettings) {
  // Each change against the starting panel, and whether the label of its box
  // grows to the right (shows more) or stays exactly as it was.
  const struct {
    const char* name;
    int box;
    std::function<void()> change;
    int growth;  // +1 wider, 0 same, -1 narrower
  } cases[] = {
      {"spacing entered", 2, [] { HPTEXT = "  500"; }, +1},
      {"operator entered", 4, [] { OPERATOR = "ABC"; }, +1},
      {"effort on", 5, [] { EFFORT = true; }, -1},
      {"stopwatch interval shown", 7, [] { CLICKINT = 30, CLKTEXT = "  30."; }, +1},
      {"stopwatch interval of 0 not shown", 7, [] { CLICKINT = 0, CLKTEXT = "   0."; }, 0},
      {"negative interval not shown", 7, [] { CLICKINT = -5, CLKTEXT = "  -5."; }, 0},
      {"interval of 999 shown", 7, [] { CLICKINT = 999, CLKTEXT = " 999."; }, +1},
      {"interval over 999 not shown", 7, [] { CLICKINT = 1000, CLKTEXT = "*****"; }, 0},
  };
  for (const auto& c : cases) {
    start_plot(1600, 600);
    REDRAW();
    Ink before = label_ink(c.box);
    c.change();
    REDRAW();
    Ink after = label_ink(c.box);
    ASSERT_GE(before.left, 0) << c.name;
    EXPECT_EQ(after.left, before.left) << c.name;
    if (c.growth > 0) {
      EXPECT_GT(after.right, before.right + 10) << c.name;
    } else if (c.growth < 0) {
      EXPECT_LT(after.right, before.right - 5) << c.name;
    } else {
      EXPECT_EQ(after.right, before.right) << c.name;
    }
  }
}

TEST_F(PanelTest, TrailingBlanksOfALabelTakeRoom) {
  // "HYDROPHONE DIST (M):  " ends in two blanks: the spacing starts that far
  // after the colon, not against it.
  REDRAW();
  const int colon = label_ink(2).right;
  HPTEXT = "5";  // blank-filled: "5    "
  REDRAW();
  const int y0 = 30 * 2 + 30, y1 = 30 * 2 + 60;
  const int digit = ink(y0, y1, colon + 1).left;
  ASSERT_GT(digit, colon) << "the spacing is not shown";
  EXPECT_GE(digit - colon, 9) << "the blanks after the colon take no room";
  EXPECT_LE(digit - colon, 20);
}

TEST_F(PanelTest, EveryBoxHasItsLabel) {
  REDRAW();
  for (int i = 1; i <= 10; ++i) {
    Ink k = label_ink(i);
    ASSERT_GE(k.left, 0) << "box " << i;
    EXPECT_GE(k.left, 25) << "box " << i;
    EXPECT_LE(k.left, 30) << "box " << i;
    EXPECT_GE(k.top, 30 * i + 40) << "box " << i;
    EXPECT_LE(k.bottom, 30 * i + 60) << "box " << i;
  }
}

TEST_F(PanelTest, StatusLinesAcrossTheTop) {
  REDRAW();
  Ink first = ink(0, 19), second = ink(19, 38);
  ASSERT_GE(first.left, 0);
  ASSERT_GE(second.left, 0);
  EXPECT_LE(first.left, 28);
  // "CURRENT LOCATION " and its texts, 71 characters of an 8-pixel-wide font.
  EXPECT_GT(first.right, 25 + 8 * 60);
  EXPECT_LT(first.right, 600);
  // The cursor line starts with two blanks; it grows once a click has been
  // read out into its texts.
  EXPECT_GE(second.left, first.left + 6);
  CLATTEXT = "   32:31.00N";
  CLONGTEXT = "  117:14.00W";
  CBRGTEXT = " 245.";
  CDSTTEXT = "  1.00";
  REDRAW();
  EXPECT_GT(ink(19, 38).right, second.right + 8 * 20);
}

TEST_F(PanelTest, PanelGeometry) {
  REDRAW();
  const struct {
    const char* name;
    int x, y, colour;
  } cases[] = {
      {"zoom-out button filled", 2, 3, PURPLE},
      {"up arrow not filled", 10, 12, PURPLE},
      {"up arrow left edge", 5, 10, WHITE},
      {"up arrow right edge", 15, 10, WHITE},
      {"zoom-in button filled", 2, 37, PURPLE},
      {"down arrow not filled", 10, 28, PURPLE},
      {"down arrow left edge", 5, 30, WHITE},
      {"down arrow right edge", 15, 30, WHITE},
      {"gap below the buttons", 10, 50, WHITE},
      {"box 1 top edge", 10, 60, PURPLE},
      {"box 1 left edge", 0, 75, PURPLE},
      {"box 1 right edge", 20, 75, PURPLE},
      {"box 1 inside", 10, 75, WHITE},
      {"box 10 inside", 10, 345, WHITE},
      {"box 10 bottom edge", 10, 360, PURPLE},
      {"below the boxes", 10, 370, WHITE},
  };
  for (const auto& c : cases) {
    if (c.colour == WHITE)
      EXPECT_EQ(colour_at(c.x, c.y), WHITE) << c.name;
    else
      EXPECT_TRUE(colour_near(c.x, c.y, c.colour, 1)) << c.name;
  }
}

TEST_F(PanelTest, TriangleArrowsPointTheirWay) {
  // Each arrow in a 20-pixel square at (100, 100): points on its outline and
  // points where another arrow would be drawn but this one is not.
  const struct {
    const char* name;
    int dir;
    std::vector<std::pair<int, int>> on, off;
  } cases[] = {
      {"up", 1, {{103, 120}, {117, 120}, {110, 100}, {105, 110}}, {{103, 100}, {110, 110}, {100, 103}}},
      {"left", 2, {{120, 103}, {120, 117}, {100, 110}, {110, 105}}, {{100, 103}, {110, 110}, {103, 100}}},
      {"down", 3, {{103, 100}, {117, 100}, {110, 120}, {105, 110}}, {{103, 120}, {110, 110}, {100, 117}}},
      {"right", 4, {{100, 103}, {100, 117}, {120, 110}, {110, 105}}, {{120, 103}, {110, 110}, {117, 120}}},
      {"no such direction", 5, {}, {{100, 100}, {110, 110}, {120, 120}, {110, 100}, {100, 110}}},
  };
  for (const auto& c : cases) {
    CLEARSCREEN();
    SETCOLOR(BLUE);
    TRIANGLE(100, 100, 120, 120, c.dir);
    present_frame();
    for (auto [x, y] : c.on) EXPECT_TRUE(colour_near(x, y, BLUE, 1)) << c.name << " at " << x << "," << y;
    for (auto [x, y] : c.off) EXPECT_FALSE(colour_near(x, y, BLUE, 1)) << c.name << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace plot_test
