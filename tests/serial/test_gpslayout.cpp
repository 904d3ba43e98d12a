// The layout of the GPS sentence's fields, the checksum, and single sentences
// read into positions, including every real capture with its layout, checked
// against the positions the captures state and against the reader's results
// kept beside each capture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "serial/gpslayout.h"
#include "tests/serial/gps_captures.h"

namespace {

// A 40-column FIELDS text, blank-padded.
std::string fields40(std::string s) {
  // Pads a short text and cuts a long one, so a case may give 45 characters and still hand the
  // reader 40 columns. The "columns past 40" case below relies on this cut.
  s.resize(40, ' ');
  return s;
}

// One layout, a FIELDS text written without its padding, and the six values that must come out, in
// the order the layout lists them. The letters are kept as read, even a blank; at this level
// nothing decides whether they name a hemisphere.
struct ReadCase {
  const char* name;
  const char* layout;
  const char* fields;
  int lat_degrees;
  double lat_minutes;
  char ns;
  int long_degrees;
  double long_minutes;
  char ew;
};

// Covers the reading rules of the layout items alone: the values come back as numbers and letters,
// with no check that they make a position. That is why -12 degrees or 2147483647 degrees are good
// results here, while read_gps_line refuses such values further down.
TEST(GpsLayout, ReadsTheSixValues) {
  // F with d decimals divides by 10^d when no point is written: F5.3 on "27458" gives 27.458, and
  // F4.3 on "  12" gives 0.012. A written point wins over d, so F7.1 on "27.4581" keeps all four
  // decimals. Blanks drop out of numbers: I4 on "1 67" is 167. A wider than one column keeps the
  // last character, so A3 on ", S" gives S. In the 36X case, F3.1 gets "34" from columns 39 and 40
  // plus a blank, hence 3.4.
  const ReadCase cases[] = {
      {"GGA with a time field", "(7X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1)", "225308,4527.458,S,16709.165,E,1,05,2.1,",
       45, 27.458, 'S', 167, 9.165, 'E'},
      {"GLL starts with the latitude", "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)", "4426.1130,N,07140.5579,W,194102,A*2C",
       44, 26.113, 'N', 71, 40.5579, 'W'},
      {"implied decimals without a point", "(I2,F5.3,A1,I3,F5.3,A1)", "4527458S16709165E", 45, 27.458, 'S', 167,
       9.165, 'E'},
      {"implied decimals pad with zeros", "(I2,F4.3,A1,I3,F2.2,A1)", "01  12N002 7E", 1, 0.012, 'N', 2, 0.07, 'E'},
      {"a written point overrides d", "(I2,F7.1,A1,I3,F6.1,A1)", "4427.4581N07140.558W", 44, 27.4581, 'N', 71,
       40.558, 'W'},
      {"blanks inside numbers ignored", "(I3,F7.3,A1,I4,F7.3,A1)", " 4 27. 458S1 6709 .165E", 4, 27.458, 'S', 167,
       9.165, 'E'},
      {"all-blank numbers read 0", "(I2,F6.3,A1,I3,F6.3,A1)", "", 0, 0.0, ' ', 0, 0.0, ' '},
      {"signs", "(I3,F6.2,A1,I3,F6.2,A1)", "-12+10.25N+ 5 -3.50W", -12, 10.25, 'N', 5, -3.5, 'W'},
      {"A with a width takes the last column", "(I2,F6.3,A3,I3,F6.3,A2)", "4527.458, S16709.165,E", 45, 27.458,
       'S', 167, 9.165, 'E'},
      {"lower case and blanks in the layout", "( 7x, i2, f6.3, x, a, x, i3, f6.3, 1x, a1 )",
       "225308,4527.458,S,16709.165,E", 45, 27.458, 'S', 167, 9.165, 'E'},
      {"columns past 40 read blank", "(36X,I2,F3.1,A1,I1,F1.0,A1)", "000000000000000000000000000000000000123456789",
       12, 3.4, ' ', 0, 0.0, ' '},
      {"items after the sixth value are not applied", "(I1,F1.0,A1,I1,F1.0,A1,I3,F9.9,A40)", "12N34EABC", 1, 2.0,
       'N', 3, 4.0, 'E'},
      {"largest 32-bit integer", "(I10,F1.0,A1,I1,F1.0,A1)", "2147483647", 2147483647, 0.0, ' ', 0, 0.0, ' '},
  };
  for (const auto& c : cases) {
    GpsFields f;
    // Stops the test at the first failed read, since the six comparisons below mean nothing when
    // no values were stored.
    ASSERT_TRUE(read_gps_fields(c.layout, fields40(c.fields), f)) << c.name;
    EXPECT_EQ(f.lat_degrees, c.lat_degrees) << c.name;
    EXPECT_DOUBLE_EQ(f.lat_minutes, c.lat_minutes) << c.name;
    EXPECT_EQ(f.ns, c.ns) << c.name;
    EXPECT_EQ(f.long_degrees, c.long_degrees) << c.name;
    EXPECT_DOUBLE_EQ(f.long_minutes, c.long_minutes) << c.name;
    EXPECT_EQ(f.ew, c.ew) << c.name;
    // gps_layout_valid judges the layout without any fields, so it has to agree with the reader
    // here, and again in the refusing direction in InvalidLayoutsAreRefused.
    EXPECT_TRUE(gps_layout_valid(c.layout)) << c.name;
  }
}

// The two ways of writing a number must not differ even in the last bit. Scaling the digits by an
// inexact factor such as 0.0001 could round differently from converting "26.1130" directly.
TEST(GpsLayout, ImpliedDecimalsRoundLikeAWrittenPoint) {
  // 4426.1130 without its point must give the same double as with it.
  GpsFields a, b;
  // Without points, F6.4 takes "261130" and "405579", one column less than the F7.4 of the second
  // layout, which also has to cover the point.
  ASSERT_TRUE(read_gps_fields("(I2,F6.4,A1,I3,F6.4,A1)", fields40("44261130N071405579W"), a));
  ASSERT_TRUE(read_gps_fields("(I2,F7.4,A1,I3,F7.4,A1)", fields40("4426.1130N07140.5579W"), b));
  // EXPECT_EQ compares the doubles exactly. EXPECT_DOUBLE_EQ would accept a few units in the last
  // place, which is just the difference this test looks for.
  EXPECT_EQ(a.lat_minutes, 26.113);
  EXPECT_EQ(a.lat_minutes, b.lat_minutes);
  EXPECT_EQ(a.long_minutes, b.long_minutes);
}

// A read either delivers all six values or none. In "4527.45XS16709.165E" the degrees 45 are read
// well before the minutes "27.45X" fail, so a reader that stored values as it went would leave 45
// behind.
TEST(GpsLayout, FieldsThatDoNotFitFailTheRead) {
  const struct {
    const char* name;
    const char* fields;
  } cases[] = {
      {"letter in the degrees", "4A27.458S16709.165E"},
      {"letter in the minutes", "4527.45XS16709.165E"},
      {"comma in the minutes (an empty field)", ",,,,,,,,,,,,,,,,,,,,"},
      {"two points", "4527.4.8S16709.165E"},
      {"sign after digits", "4527.45-S16709.165E"},
      {"sign alone", "- 27.458S16709.165E"},
      {"point in an integer", "4.27.458S16709.165E"},
  };
  // Cuts the text without skips: two columns of degrees, six of minutes, a letter, then three, six
  // and one. So "4.27.458S" puts "4." into the integer, and "- 27.458S" leaves a sign with no
  // digit.
  const char* layout = "(I2,F6.3,A1,I3,F6.3,A1)";
  for (const auto& c : cases) {
    GpsFields f;
    // 77 occurs in none of the texts, so finding it afterwards shows that the failed read did not
    // store its degrees.
    f.lat_degrees = 77;
    EXPECT_FALSE(read_gps_fields(layout, fields40(c.fields), f)) << c.name;
    EXPECT_EQ(f.lat_degrees, 77) << c.name << ": values are left alone";
  }
  // A NUL byte inside a number.
  GpsFields f;
  std::string nul = fields40("4527.458S16709.165E");
  // Index 4 is the decimal point, so the minutes become "27", a NUL and "458". Were the NUL
  // skipped like a blank, the implied decimals would turn 27458 into 27.458 and the damage would
  // go unseen.
  nul[4] = '\0';
  EXPECT_FALSE(read_gps_fields(layout, nul, f));
  // More than 32 bits of degrees.
  EXPECT_FALSE(read_gps_fields("(I11,F1.0,A1,I1,F1.0,A1)", fields40("21474836480"), f));
  // One below the smallest 32-bit integer, -2147483648. With the sign it takes all eleven columns
  // of I11, so it is the range and not the width that fails it.
  EXPECT_FALSE(read_gps_fields("(I11,F1.0,A1,I1,F1.0,A1)", fields40("-2147483649"), f));
}

// Most of these layouts are one change away from a good one, so each case tests a single rule of
// the syntax. A layout is refused as a whole, even when the mistake stands after the sixth value,
// as with the trailing comma.
TEST(GpsLayout, InvalidLayoutsAreRefused) {
  const struct {
    const char* name;
    // A std::string and not a const char*, because the case of 40 NULs would otherwise end at its
    // first character and test an empty layout instead.
    std::string layout;
  } cases[] = {
      {"never written (all NUL)", std::string(40, '\0')},
      {"blank", std::string(40, ' ')},
      {"no parentheses", "I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1"},
      {"unbalanced: no closing parenthesis", "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1"},
      {"unbalanced: no opening parenthesis", "I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"nested group", "((I2,F7.4),1X,A1,1X,I3,F7.4,1X,A1)"},
      {"text after the closing parenthesis", "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)X"},
      {"unknown item", "(I2,F7.4,1X,A1,1X,I3,E7.4,1X,A1)"},
      {"width 0", "(I0,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"width 99", "(I99,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"width 41", "(I2,F41.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"width of many digits", "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,A99999999999999999999)"},
      {"skip 0", "(0X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"skip 99", "(99X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"integer without width", "(I,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"real without decimals", "(I2,F7,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"more decimals than columns", "(I2,F7.8,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"repeat count", "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,2A1)"},
      {"empty item", "(I2,,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"trailing comma", "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1,)"},
      {"empty list", "()"},
      {"fewer than six values", "(I2,F7.4,1X,A1,1X,I3,F7.4)"},
      {"only skips", "(10X,10X)"},
      {"real for the degrees", "(F2.0,F7.4,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"integer for the minutes", "(I2,I7,1X,A1,1X,I3,F7.4,1X,A1)"},
      {"letter item for a number", "(I2,F7.4,1X,A1,1X,A3,F7.4,1X,A1)"},
  };
  // These fields fit the correct form of the layout, (I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1), so a
  // refusal is due to the layout and not to the text.
  const std::string fields = fields40("4426.1130,N,07140.5579,W,194102,A*2C");
  for (const auto& c : cases) {
    GpsFields f;
    // The longitude letter is the last of the six values. It must still be Q even where six good
    // items come before the mistake, so the layout has to be checked to its end before anything is
    // stored.
    f.ew = 'Q';
    EXPECT_FALSE(read_gps_fields(c.layout, fields, f)) << c.name;
    EXPECT_EQ(f.ew, 'Q') << c.name << ": values are left alone";
    EXPECT_FALSE(gps_layout_valid(c.layout)) << c.name;
  }
}

// A line without a complete checksum, a star and two hexadecimal digits, passes, so true does not
// mean that the line was verified. With a complete one the sum is compared: changing 4527.458 to
// 4527.459 flips the lowest bit, which makes the sum 52 against the 53 sent. S changed to N makes
// it 4E.
TEST(NmeaChecksum, MatchesTheExclusiveOrBetweenDollarAndStar) {
  const struct {
    const char* name;
    std::string line;
    bool ok;
  } cases[] = {
      {"receiver's own", "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53", true},
      {"lower-case digits", "$INGLL,4426.1130,N,07140.5579,W,194102,A*2c", true},
      {"trailing blanks", "$INGLL,4426.1130,N,07140.5579,W,194102,A*2C   ", true},
      {"one digit garbled", "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*54", false},
      {"position garbled", "$GPGGA,225308,4527.459,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53", false},
      {"hemisphere garbled", "$GPGGA,225308,4527.458,N,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53", false},
      {"encapsulated sentence starts with !", "!AIVDM,1,1,,B,13aGhtw0R<OJf=6LgQ?Ad1FF05`L,0*24", true},
      {"no leading $ or !", "INGLL,4426.1130,N,07140.5579,W,194102,A*2C", false},
      {"garbage before the $", "x$INGLL,4426.1130,N,07140.5579,W,194102,A*2C", false},
      {"no checksum", "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,", true},
      {"incomplete checksum", "$GPGSV,3,1,11,01,78,221,47,03,09,042,00,04,05,242,00,06,04,149,00*7", true},
      {"not hexadecimal", "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*5G", true},
      {"empty", "", true},
      {"star alone", "*00", true},
  };
  for (const auto& c : cases) EXPECT_EQ(nmea_checksum_ok(c.line), c.ok) << c.name;
}

// The flags tell apart the ways a line ends without a position: another type, fields that do not
// fit (read_failed), or fields that were read or absent but give no position. lat and lon count
// only where has_position is true.
struct LineCase {
  const char* name;
  // Holds its own length, so a case can carry a NUL in the middle of the line.
  std::string line;
  bool accepted_type, read_failed, has_position;
  double lat, lon;
};

// Follows a line from its type to signed degrees: characters 4 to 6 are the type, the layout is
// applied to what follows the first seven characters, and minutes are divided by 60. South and
// west become negative, so 4527.458,S gives -(45 + 27.458 / 60), about -45.4576.
TEST(GpsLine, OneSentenceByTheConfiguredLayout) {
  const Text<3> GGA("GGA");
  const Text<40> layout("(7X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1)");
  // The index counts from 0 over the whole line, not over FIELDS: 35 is the longitude letter E,
  // and 19 the first decimal of the latitude minutes.
  const auto with_nul = [](std::string s, std::size_t i) {
    s[i] = '\0';
    return s;
  };
  // The added nines begin at character 64, beyond the 40 columns laid out, so they must not change
  // the position.
  const std::string long_line =
      "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53" + std::string(1940, '9');
  // A line too short to have fields is no failed read: "$GPGGA" has its type accepted and simply
  // gives no position. The sentence without a fix does fail: 7X skips ",,,,,0,", I2 reads "00" as
  // 0, and then F6.3 meets ",,,M,,". Where the longitude letter is cut off, the padding supplies a
  // blank, which is read but names no hemisphere.
  const LineCase cases[] = {
      {"south and east", "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*53", true, false, true,
       -(45 + 27.458 / 60), 167 + 9.165 / 60},
      {"north and west, no checksum", "$GPGGA,225308,4527.458,N,16709.165,W,1", true, false, true,
       45 + 27.458 / 60, -(167 + 9.165 / 60)},
      {"a latitude letter neither N nor S is no position", "$GPGGA,225308,4527.458,x,16709.165,E", true, false,
       false, 0, 0},
      {"another talker, same type", "$INGGA,225308,4527.458,N,16709.165,E", true, false, true, 45 + 27.458 / 60,
       167 + 9.165 / 60},
      {"another type", "$GPRMC,225308,A,4527.458,S,16709.165,E,000.0,094.5,060601,024.1,E*6D", false, false,
       false, 0, 0},
      {"longitude letter not E or W", "$GPGGA,225308,4527.458,S,16709.165,X", true, false, false, 0, 0},
      {"blank longitude letter", "$GPGGA,225308,4527.458,S,16709.165", true, false, false, 0, 0},
      {"shorter than 8 characters", "$GPGGA", true, false, false, 0, 0},
      {"header and comma only", "$GPGGA,", true, false, false, 0, 0},
      {"too short for a type", "$GP", false, false, false, 0, 0},
      {"empty line", "", false, false, false, 0, 0},
      {"wrong checksum: no position, reading goes on",
       "$GPGGA,225308,4527.458,S,16709.165,E,1,05,2.1,14.7,M,1.1,M,,*54", true, false, false, 0, 0},
      {"no fix: empty fields do not fit", "$GPGGA,,,,,,0,00,,,M,,M,,*66", true, true, false, 0, 0},
      {"2000 characters: only 8 to 47 are laid out", long_line, true, false, true, -(45 + 27.458 / 60),
       167 + 9.165 / 60},
      {"NUL as the longitude letter", with_nul("$GPGGA,225308,4527.458,S,16709.165,E,1", 35), true, false, false,
       0, 0},
      {"NUL in the minutes", with_nul("$GPGGA,225308,4527.458,S,16709.165,E,1", 19), true, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    const GpsLineResult r = read_gps_line(c.line, GGA, layout);
    EXPECT_EQ(r.accepted_type, c.accepted_type) << c.name;
    EXPECT_EQ(r.read_failed, c.read_failed) << c.name;
    EXPECT_EQ(r.has_position, c.has_position) << c.name;
    // Where no position is expected, the zeros in the table only fill the columns and are not
    // compared.
    if (c.has_position) {
      EXPECT_DOUBLE_EQ(r.lat, c.lat) << c.name;
      EXPECT_DOUBLE_EQ(r.lon, c.lon) << c.name;
    }
  }
}

// The first seven characters, header and comma, stay out of FIELDS. A line that ends early is
// padded with blanks to 40, and one without even the comma gives 40 blanks.
TEST(GpsLine, FieldsAreCharacters8To47) {
  const Text<3> GGA("GGA");
  const Text<40> layout("(I1,F1.0,A1,I1,F1.0,A1)");
  // Seven characters of header, forty digits, then letters, so a FIELDS one column too long or
  // shifted to the right would show an A at its end.
  const std::string line = "$GPGGA,0123456789012345678901234567890123456789ABCDEF";
  const GpsLineResult r = read_gps_line(line, GGA, layout);
  EXPECT_EQ(std::string(r.fields.raw()), line.substr(7, 40));
  EXPECT_EQ(std::string(read_gps_line("$GPGGA,12", GGA, layout).fields.raw()), "12" + std::string(38, ' '));
  EXPECT_EQ(std::string(read_gps_line("$GPGGA", GGA, layout).fields.raw()), std::string(40, ' '));
  // A layout that reaches past column 40 reads blanks there, not the rest of the line.
  const Text<40> far("(39X,I1,F1.0,A1,I1,F1.0,A1)");
  // 39X leaves the 9 in column 40 as the degrees. The five items after it must find blanks; if
  // they found the rest of the line, F1.0 would meet an E and the read would fail.
  const GpsLineResult r2 = read_gps_line("$GPGGA," + std::string(39, '0') + "9E5E5E", GGA, far);
  EXPECT_FALSE(r2.read_failed);
  // The blanks read as zero minutes and blank letters, and a blank names no hemisphere.
  EXPECT_FALSE(r2.has_position);
}

// Sentences whose checksums match, each either a position or refused for what
// it is. None of the refused ones may reach the ship's position.
TEST(GpsLine, OnlyPositionsTheShipCanHaveAreTaken) {
  // The skips follow the fields before the latitude: "200004," is 7 columns, "202640.000," is 11,
  // "225308,A," is 9, and GLL has none. RMC3 skips the status letter and GGA4 has no item for the
  // fix quality, yet both decide whether a sentence is taken, so the reader has to find them apart
  // from the layout.
  const char* GGA4 = "(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)";
  const char* GGA4_LONG_TIME = "(11X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)";
  const char* RMC3 = "(9X,I2,F6.3,1X,A1,1X,I3,F6.3,1X,A1)";
  const char* GLL4 = "(I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)";
  // The signed cases fit the layout and would give believable numbers: "-004.4343" splits into
  // "-0" and "04.4343", which is 0 degrees 4.4343 minutes once the sign is lost. The number alone
  // cannot show this; the sign has to be seen in the text. The limits themselves are allowed, 90
  // and 180 degrees with zero minutes, but 0.0001 minute more is not, and minutes must stay below
  // 60.
  const struct {
    const char* name;
    const char* type;
    const char* layout;
    std::string line;
    // The one reason expected; none means that the position is taken. An empty or missing quality
    // or status is no refusal, only a stated "no fix" is.
    GpsRefusal refusal;
    double lat, lon;  // when taken
  } cases[] = {
      {"a plain fix", "GGA", GGA4, sentence("GPGGA,200004,5504.4343,N,01025.5386,E,1,08,1.0,12.0,M,42.0,M,,"),
       GpsRefusal::none, 55 + 4.4343 / 60, 10 + 25.5386 / 60},
      {"degrees and minutes beyond any position", "GGA", GGA4,
       sentence("GPGGA,200004,9999.9999,N,99999.9999,E,1,08,1.0,12.0,M,42.0,M,,"), GpsRefusal::out_of_range, 0, 0},
      {"minutes of 75", "GGA", GGA4, sentence("GPGGA,200004,5575.0000,N,01025.5386,E,1,08,1.0,,,,,,"),
       GpsRefusal::out_of_range, 0, 0},
      {"minutes of exactly 60", "GGA", GGA4, sentence("GPGGA,200004,5504.4343,N,01060.0000,E,1,08,1.0,,,,,,"),
       GpsRefusal::out_of_range, 0, 0},
      {"minutes just under 60", "GGA", GGA4, sentence("GPGGA,200004,5559.9999,S,01059.9999,W,1,08,1.0,,,,,,"),
       GpsRefusal::none, -(55 + 59.9999 / 60), -(10 + 59.9999 / 60)},
      {"the poles and the date line are positions", "GGA", GGA4,
       sentence("GPGGA,200004,9000.0000,S,18000.0000,W,1,08,1.0,,,,,,"), GpsRefusal::none, -90.0, -180.0},
      {"just past the pole", "GGA", GGA4, sentence("GPGGA,200004,9000.0001,N,01025.5386,E,1,08,1.0,,,,,,"),
       GpsRefusal::out_of_range, 0, 0},
      {"just past the date line", "GGA", GGA4, sentence("GPGGA,200004,5504.4343,N,18000.0001,E,1,08,1.0,,,,,,"),
       GpsRefusal::out_of_range, 0, 0},
      {"181 degrees of longitude", "GGA", GGA4, sentence("GPGGA,200004,5504.4343,N,18100.0000,E,1,08,1.0,,,,,,"),
       GpsRefusal::out_of_range, 0, 0},
      {"a sign inside the degrees", "GGA", GGA4, sentence("GPGGA,200004,-504.4343,N,01025.5386,E,1,08,1.0,,,,,,"),
       GpsRefusal::out_of_range, 0, 0},
      {"a plus sign inside the longitude", "GGA", GGA4,
       sentence("GPGGA,200004,5504.4343,N,+1025.5386,E,1,08,1.0,,,,,,"), GpsRefusal::out_of_range, 0, 0},
      {"a minus zero hides a southern sign", "GGA", GGA4,
       sentence("GPGGA,200004,-004.4343,N,01025.5386,E,1,08,1.0,,,,,,"), GpsRefusal::out_of_range, 0, 0},
      {"an integer field of 2147483647 degrees", "GGA", "(7X,I10,F1.0,A1,1X,I3,F7.4,1X,A1)",
       sentence("GPGGA,200004,21474836470N,01025.5386,E,1,08,1.0,,,,,,"), GpsRefusal::out_of_range, 0, 0},
      {"latitude letter X", "GGA", GGA4, sentence("GPGGA,200004,5504.4343,X,01025.5386,E,1,08,1.0,,,,,,"),
       GpsRefusal::hemisphere, 0, 0},
      {"longitude letter N", "GGA", GGA4, sentence("GPGGA,200004,5504.4343,N,01025.5386,N,1,08,1.0,,,,,,"),
       GpsRefusal::hemisphere, 0, 0},
      {"lower-case letters", "GGA", GGA4, sentence("GPGGA,200004,5504.4343,n,01025.5386,e,1,08,1.0,,,,,,"),
       GpsRefusal::hemisphere, 0, 0},
      {"GGA fix quality 0: the receiver's last position, not a fix", "GGA", GGA4,
       sentence("GPGGA,200004,5504.4343,N,01025.5386,E,0,00,99.9,,,,,,"), GpsRefusal::receiver, 0, 0},
      {"GGA fix quality 0 after a longer time field", "GGA", GGA4_LONG_TIME,
       sentence("GPGGA,202640.000,4404.1306,N,12118.8515,W,0,00,,,M,,M,,"), GpsRefusal::receiver, 0, 0},
      {"GGA fix quality 2 (differential)", "GGA", GGA4_LONG_TIME,
       sentence("GPGGA,202640.000,4404.1306,N,12118.8515,W,2,09,0.9,,M,,M,,"), GpsRefusal::none,
       44 + 4.1306 / 60, -(121 + 18.8515 / 60)},
      {"GGA with an empty quality field does not say", "GGA", GGA4,
       sentence("GPGGA,200004,5504.4343,N,01025.5386,E,,08,1.0,,,,,,"), GpsRefusal::none, 55 + 4.4343 / 60,
       10 + 25.5386 / 60},
      {"GGA cut before its quality field does not say", "GGA", GGA4, "$GPGGA,200004,5504.4343,N,01025.5386,E",
       GpsRefusal::none, 55 + 4.4343 / 60, 10 + 25.5386 / 60},
      {"RMC status V", "RMC", RMC3, sentence("GPRMC,225308,V,4527.458,S,16709.165,E,000.0,094.5,060601,024.1,E"),
       GpsRefusal::receiver, 0, 0},
      {"RMC status A", "RMC", RMC3, sentence("GPRMC,225308,A,4527.458,S,16709.165,E,000.0,094.5,060601,024.1,E"),
       GpsRefusal::none, -(45 + 27.458 / 60), 167 + 9.165 / 60},
      {"GLL status V", "GLL", GLL4, sentence("INGLL,4426.1130,N,07140.5579,W,194102,V"), GpsRefusal::receiver, 0, 0},
      {"GLL status V with a mode", "GLL", GLL4, sentence("INGLL,4426.1130,N,07140.5579,W,194102,V,N"),
       GpsRefusal::receiver, 0, 0},
      {"GLL status A", "GLL", GLL4, sentence("INGLL,4426.1130,N,07140.5579,W,194102,A"), GpsRefusal::none,
       44 + 26.113 / 60, -(71 + 40.5579 / 60)},
      {"GLL of an older receiver, without a status", "GLL", GLL4, sentence("INGLL,4426.1130,N,07140.5579,W"),
       GpsRefusal::none, 44 + 26.113 / 60, -(71 + 40.5579 / 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rules out the checksum as the cause of a refusal, so a mistake in a table line shows here
    // and not as a wrong reason below. The sentence cut before its quality field has no checksum
    // and passes as well.
    ASSERT_TRUE(nmea_checksum_ok(c.line)) << c.line;
    const GpsLineResult r = read_gps_line(c.line, Text<3>(c.type), Text<40>(c.layout));
    EXPECT_TRUE(r.accepted_type);
    // Compared as integers so that a failure prints plain numbers; GoogleTest has no readable form
    // of its own for a scoped enumeration.
    EXPECT_EQ(static_cast<int>(r.refusal), static_cast<int>(c.refusal)) << c.line;
    EXPECT_EQ(r.has_position, c.refusal == GpsRefusal::none);
    if (r.has_position) {
      EXPECT_DOUBLE_EQ(r.lat, c.lat);
      EXPECT_DOUBLE_EQ(r.lon, c.lon);
    }
  }
}

// Every line of every capture, read with the receiver's layout, gives exactly
// the position the sentence states, and none where it states none.
TEST(GpsLine, RealReceiverCaptures) {
  for (const auto& rx : RECEIVER_LAYOUTS) {
    const Text<3> type(rx.type);
    const Text<40> layout(rx.layout);
    // A bad layout would read no position from any line, so it is reported here once instead of at
    // each sentence.
    ASSERT_TRUE(gps_layout_valid(layout.raw())) << rx.file << " " << rx.layout;
    const auto lines = capture_lines(rx.file);
    // Without lines the loop below would check nothing.
    ASSERT_FALSE(lines.empty()) << rx.file;
    int positions = 0;
    for (const auto& line : lines) {
      double want_lat = 0, want_lon = 0;
      const bool stated = stated_position(line, rx.type, want_lat, want_lon);
      const GpsLineResult r = read_gps_line(line, type, layout);
      // Checks both directions: a stated position that was missed, and a position read from a line
      // that states none.
      EXPECT_EQ(r.has_position, stated) << rx.file << " " << rx.type << ": " << line;
      // If only one side has a position, the line above has already reported it, and there is no
      // pair of values to compare.
      if (!stated || !r.has_position) continue;
      // Exact to far below the 0.001 minute (2 m) the coarsest receiver states.
      EXPECT_NEAR(r.lat, want_lat, 1e-9) << rx.file << ": " << line;
      EXPECT_NEAR(r.lon, want_lon, 1e-9) << rx.file << ": " << line;
      ++positions;
    }
    // Guards against a capture that passes because neither stated_position nor the reader finds
    // anything in it, for instance under a type it does not contain.
    EXPECT_GT(positions, 0) << rx.file << " " << rx.type << ": no position read";
  }
}

// What the reader makes of each line of a capture, one line a sentence: the
// position, or why there is none.
std::string reading_of(const std::string& line, const Text<3>& type, const Text<40>& layout) {
  const GpsLineResult r = read_gps_line(line, type, layout);
  // The order matters, as the first reason that applies is the one written: a line of another type
  // is not reported for its checksum, and a bad checksum hides unreadable fields. "no position"
  // collects what remains, such as a wrong hemisphere letter or the receiver's own word that it
  // has no fix. These words are stored in the expected files, so rewording one changes those
  // files.
  if (!r.accepted_type) return "other type";
  if (!r.checksum_ok) return "bad checksum";
  if (r.read_failed) return "unreadable";
  if (!r.has_position) return "no position";
  char text[64];
  // Nine decimals of a degree are about 0.1 mm, so smaller differences do not show in the files.
  // The longest pair, such as "-90.000000000 -180.000000000", takes 28 characters of the 64.
  std::snprintf(text, sizeof text, "%.9f %.9f", r.lat, r.lon);
  return text;
}

// The reader's results on every capture are kept beside it (for example
// neo-m8n.GGA.expected), so that any change in what the reader makes of a real
// receiver's output shows as a diff of those files. Running the test with
// BRONVELT_WRITE_EXPECTED=1 writes them anew from the current reader.
TEST(GpsLine, RealReceiverCapturesReadAsBefore) {
  // The variable only has to exist: an empty value or 0 also switches to writing.
  const bool write = std::getenv("BRONVELT_WRITE_EXPECTED") != nullptr;
  for (const auto& rx : RECEIVER_LAYOUTS) {
    const Text<3> type(rx.type);
    const Text<40> layout(rx.layout);
    std::string name(rx.file);
    // Replaces the capture's extension by the type, so one capture read for two types keeps two
    // separate files.
    name = capture_path(name.substr(0, name.rfind('.')) + "." + rx.type + ".expected");
    std::string got;
    // One line of result for each line of the capture, refused ones included, so line n of the
    // expected file belongs to line n of the capture.
    for (const auto& line : capture_lines(rx.file)) got += reading_of(line, type, layout) + "\n";
    if (write) {
      // Binary on writing and reading keeps the line ends the same on each platform. The temporary
      // stream replaces the old file and closes it at the end of this statement.
      std::ofstream(name, std::ios::binary) << got;
      continue;
    }
    std::ifstream in(name, std::ios::binary);
    // A missing file is a failure and not an empty expectation, so a newly added capture needs a
    // writing run first.
    ASSERT_TRUE(in) << "no expected readings: " << name;
    std::ostringstream want;
    want << in.rdbuf();
    // Compares the whole text at once, so lines that are missing or extra at the end count too.
    EXPECT_EQ(got, want.str()) << name;
  }
  // A writing run has compared nothing, so it is reported as skipped and not as passed.
  if (write) GTEST_SKIP() << "expected readings written beside the captures";
}

}  // namespace
