// The shared state: starting values, 1-based tables, fixed texts, full tables.
#include <gtest/gtest.h>

#include "core/state.h"
#include "core/tables.h"
#include "platform/textio.h"
#include "platform/textio_test.h"

namespace {

TEST(SharedStateTest, StartsEmptyAndResets) {
  RESET_STATE();
  EXPECT_EQ(NFIX, 0);
  EXPECT_EQ(CURLAT, 0.0);
  EXPECT_FALSE(TURNFLAG);
  EXPECT_EQ(OPERATOR.shown(), "");  // never written: shows nothing
  EXPECT_EQ(OPERATOR.raw(), std::string(5, '\0'));
  NFIX = 3;
  LATXX[3] = 32.5;
  OPERATOR = "JB";
  LEFTFLAG = true;
  RESET_STATE();
  EXPECT_EQ(NFIX, 0);
  EXPECT_EQ(LATXX[3], 0.0);
  EXPECT_EQ(OPERATOR.shown(), "");
  EXPECT_FALSE(LEFTFLAG.load());
}

TEST(SharedStateTest, TablesRefuseIndexesOutsideTheirRange) {
  RESET_STATE();
  LATXX[1] = 1;
  LATXX[MAXFIX] = 2;
  EXPECT_THROW(LATXX[0], std::out_of_range);
  EXPECT_THROW(LATXX[MAXFIX + 1], std::out_of_range);
  EXPECT_THROW(XBEAR1[-1], std::out_of_range);
  EXPECT_THROW(WLATXX[MAXWPT + 1], std::out_of_range);
}

TEST(SharedStateTest, TextsAreBlankPaddedAndCut) {
  Text<5> t;
  t = "AB";
  EXPECT_EQ(t.raw(), "AB   ");
  EXPECT_EQ(t.trimmed(), "AB");
  t = "ABCDEFG";
  EXPECT_EQ(t.raw(), "ABCDE");
  EXPECT_EQ(t.at(1), 'A');
  EXPECT_EQ(t.at(6), ' ');
  EXPECT_EQ(t.sub(4, 9), "DE");
  t.blank();
  EXPECT_TRUE(t.is_blank());
}

TEST(SharedStateTest, FullTablesDropTheOldestAndTellOnce) {
  RESET_STATE();
  clear_written_lines();
  for (long i = 1; i <= MAXFIX; ++i) {
    MAKE_ROOM_FOR_FIX();
    LATXX[NFIX] = static_cast<double>(i);
  }
  EXPECT_EQ(NFIX, MAXFIX);
  EXPECT_TRUE(written_lines(MAIN_WINDOW).empty());
  MAKE_ROOM_FOR_FIX();
  LATXX[NFIX] = MAXFIX + 1.0;
  MAKE_ROOM_FOR_FIX();
  LATXX[NFIX] = MAXFIX + 2.0;
  EXPECT_EQ(NFIX, MAXFIX);
  EXPECT_EQ(LATXX[1], 3.0);  // fixes 1 and 2 dropped
  EXPECT_EQ(LATXX[MAXFIX], MAXFIX + 2.0);
  EXPECT_EQ(written_lines(MAIN_WINDOW).size(), 1u);

  NBEAR = MAXBEAR;
  XBEAR1[2] = 45;
  MAKE_ROOM_FOR_BEARING();
  EXPECT_EQ(NBEAR, MAXBEAR);
  EXPECT_EQ(XBEAR1[1], 45);
  EXPECT_EQ(written_lines(MAIN_WINDOW).size(), 2u);
}

// A long survey: the bearing tables keep the newest 10,000 lines in order,
// oldest first, and every bearing keeps the number it was given, never
// given again in the run (not even after the plot is started afresh).
TEST(SharedStateTest, BearingsKeepTheirNumbersAsTheTablesRollOver) {
  RESET_STATE();
  clear_written_lines();
  const long total = 2 * MAXBEAR + 123;
  for (long k = 1; k <= total; ++k) {
    MAKE_ROOM_FOR_BEARING();
    XBEAR1[NBEAR] = static_cast<double>(k);
  }
  EXPECT_EQ(NBEAR, MAXBEAR);
  for (long i : {1L, 2L, MAXBEAR / 2, MAXBEAR}) {
    const long k = total - MAXBEAR + i;  // the k-th bearing of the run
    EXPECT_EQ(XBEAR1[i], static_cast<double>(k)) << i;
    EXPECT_EQ(XNUMXX[i], k) << i;
  }
  EXPECT_EQ(written_lines(MAIN_WINDOW).size(), 1u);
  EXPECT_THROW(XBEAR1[MAXBEAR + 1], std::out_of_range);
  EXPECT_THROW(XBEAR1[0], std::out_of_range);

  NBEAR = 0;  // a new plot of the same run
  MAKE_ROOM_FOR_BEARING();
  EXPECT_EQ(XNUMXX[1], total + 1);
}

}  // namespace
