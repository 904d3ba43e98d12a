// The control panel's hit regions and actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "ui/mouse.h"

namespace {

using uitest::UiTest;

class Panel : public UiTest {};

// Each value names the one visible effect a click may have. The test checks the absence of the
// other effects too, so a click that lands in two regions fails.
enum class Hit { zoom_out, zoom_in, readout, nothing, turn, effort, stopwatch, prompt };

// Leave title null unless want is Hit::prompt. The test builds a string from it in that case
// alone.
struct HitCase {
  const char* name;
  int32_t x, y;
  Hit want;
  const char* title;  // the prompt that opens, for Hit::prompt
};

// The cases sit on both sides of the edges. The panel column is x 0 to 19, and box n covers 30
// rows from y = 60 + 30 * (n - 1), so box 10 runs from 330 to 359.
TEST_F(Panel, HitRegions) {
  const HitCase cases[] = {
      {"top left corner zooms out", 0, 0, Hit::zoom_out, nullptr},
      {"x = 19 is still the button", 19, 10, Hit::zoom_out, nullptr},
      {"x = 20 is the plot", 20, 10, Hit::readout, nullptr},
      {"y = 20 zooms out", 10, 20, Hit::zoom_out, nullptr},
      {"y = 21 zooms in", 10, 21, Hit::zoom_in, nullptr},
      {"y = 40 zooms in", 10, 40, Hit::zoom_in, nullptr},
      {"y = 41 is the gap", 10, 41, Hit::nothing, nullptr},
      {"y = 50 is the gap", 10, 50, Hit::nothing, nullptr},
      {"y = 59 is the gap", 10, 59, Hit::nothing, nullptr},
      {"y = 60 is box 1", 10, 60, Hit::turn, nullptr},
      {"y = 89 is box 1", 10, 89, Hit::turn, nullptr},
      {"y = 90 is box 2", 10, 90, Hit::prompt, "Input hydrophone spacing distance"},
      {"box 3", 10, 120, Hit::prompt, "Input comment"},
      {"box 4", 10, 179, Hit::prompt, "Input operator initials"},
      {"box 5", 10, 180, Hit::effort, nullptr},
      {"box 6", 10, 210, Hit::prompt, "Input whale bearing from keyboard"},
      {"box 7", 10, 269, Hit::stopwatch, nullptr},
      {"box 8", 10, 270, Hit::prompt, "Input new time to display bearing lines"},
      {"box 9", 10, 300, Hit::prompt, "Start or End of Recording"},
      {"y = 330 is box 10", 10, 330, Hit::prompt, "Timed Update"},
      {"y = 359 is box 10", 10, 359, Hit::prompt, "Timed Update"},
      {"y = 360 is below the panel", 10, 360, Hit::nothing, nullptr},
      {"far below the panel", 10, 590, Hit::nothing, nullptr},
      {"the COMMENT: label is plot", 30, 135, Hit::readout, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SCALE = 10.0 / 60.0;
    CLATTEXT.clear();
    TURNFLAG = false;
    EFFORT = false;
    // With both times at zero, a nonzero TCLICK afterwards can only come from this case's click.
    TCLICK = TCLICKOLD = 0;
    // Clearing this also empties the typed lines, so a prompt that opens gets no line, leaves at
    // once and adds no record.
    prompt_ = {};
    // The track file grows from case to case, so only the difference in record count belongs to
    // this click.
    const auto records_before = records().size();

    CLICKX = c.x;
    CLICKY = c.y;
    LEFTCLICK();

    // Exact comparison works here because doubling or halving a double changes only its exponent.
    EXPECT_EQ(SCALE, c.want == Hit::zoom_out  ? 20.0 / 60.0
                     : c.want == Hit::zoom_in ? 5.0 / 60.0
                                              : 10.0 / 60.0);
    EXPECT_EQ(CLATTEXT.shown().empty(), c.want != Hit::readout);
    EXPECT_EQ(TURNFLAG, c.want == Hit::turn);
    EXPECT_EQ(EFFORT, c.want == Hit::effort);
    EXPECT_EQ(TCLICK != 0.0, c.want == Hit::stopwatch);
    auto recs = records();
    // The stopwatch press is expected to add no record: measured from a previous time of zero, its
    // interval is over 15 days.
    EXPECT_EQ(recs.size() - records_before, (c.want == Hit::turn || c.want == Hit::effort) ? 1u : 0u);
    if (c.want == Hit::prompt)
      EXPECT_EQ(prompt_.titles, std::vector<std::string>{c.title});
    else
      EXPECT_TRUE(prompt_.titles.empty());
  }
}

TEST_F(Panel, TurnAndEffortRecords) {
  CLICKX = 5;
  TURNFLAG = false;
  CLICKY = 70;
  LEFTCLICK();
  LEFTCLICK();  // every press records, already turning or not
  EXPECT_TRUE(TURNFLAG);

  CLICKY = 190;
  // Effort is a toggle: the first press writes R with the '.' mark, the second writes E with a
  // blank mark.
  LEFTCLICK();
  EXPECT_TRUE(EFFORT);
  LEFTCLICK();
  EXPECT_FALSE(EFFORT);

  auto recs = records();
  ASSERT_EQ(recs.size(), 4u);
  // The record carries the effort mark of the new state.
  const struct {
    char code, effort;
  } want[] = {{'T', ' '}, {'T', ' '}, {'R', '.'}, {'E', ' '}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(recs[i]);
    EXPECT_EQ(code_of(recs[i]), want[i].code);
    EXPECT_EQ(effort_of(recs[i]), want[i].effort);
    EXPECT_EQ(text_of(recs[i]), "");
  }
}

// Ten doublings take the span from 1/6 to about 170.7. Twelve halvings then divide by 4096, which
// leaves 1024/4096, a quarter of the starting span.
TEST_F(Panel, TenZoomOutsSpan1024TimesWithoutLimit) {
  CLICKX = 10;
  CLICKY = 10;
  for (int i = 0; i < 10; ++i) LEFTCLICK();
  EXPECT_DOUBLE_EQ(SCALE, 1024 * 10.0 / 60.0);
  EXPECT_GT(SCALE, 90.0);  // past the poles
  CLICKY = 30;
  for (int i = 0; i < 12; ++i) LEFTCLICK();
  EXPECT_DOUBLE_EQ(SCALE, 10.0 / 60.0 / 4);
  // MARKRAD is set from the starting span in the fixture and must not follow SCALE when the
  // operator zooms.
  EXPECT_DOUBLE_EQ(MARKRAD, 10.0 / 60.0 / 100.0);  // the dots keep their size
  EXPECT_TRUE(records().empty());
}

}  // namespace
