// bronvelt.conf: defaults without a file, every key read, and the faults that
// must stop the run (with the line named) or only warn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/settings.h"

namespace {

TEST(Settings, AbsentFileGivesTheDefaults) {
  // A file that is not there is neither a fault nor a warning: the run goes on with the defaults
  // below.
  auto r = read_settings_file("/nonexistent-dir/bronvelt.conf");
  EXPECT_FALSE(r.error);
  EXPECT_TRUE(r.warnings.empty());
  // The defaults are written out here as numbers instead of being compared with Settings{}, so a
  // default changed by accident fails this test, and one changed on purpose must be changed here
  // too.
  EXPECT_EQ(r.values.zone_radius_m, 500);
  EXPECT_EQ(r.values.zone_centre_astern_m, 0);
  EXPECT_EQ(r.values.bridge_udp, "");
  EXPECT_EQ(r.values.bridge_talker, "II");
  EXPECT_EQ(r.values.gps_baud, 4800);
  EXPECT_EQ(r.values.bearing_baud, 9600);
  EXPECT_EQ(r.values.gps_age_amber_s, 15);
  EXPECT_EQ(r.values.gps_age_red_s, 60);
  EXPECT_EQ(r.values.bearing_quiet_amber_min, 30);
  EXPECT_EQ(r.values.clock_amber_s, 2);
  EXPECT_EQ(r.values.clock_red_s, 30);
  EXPECT_EQ(r.values.fix_capture_nm, 0.5);
  EXPECT_EQ(r.values.fix_sigma_deg, 2);
  EXPECT_EQ(r.values.fix_depth_min_m, 0);
  EXPECT_EQ(r.values.fix_depth_max_m, 1000);
  EXPECT_EQ(r.values.fix_swim_mps, 0.7);
  EXPECT_EQ(r.values.fix_array_depth_m, 10);
  EXPECT_EQ(r.values.associate_window_min, 40);
  EXPECT_EQ(r.values.associate_propose_at, 5);
}

TEST(Settings, EveryKeyIsRead) {
  // Each key is given a value other than its default, so one that is recognised but not stored
  // would show up below. The [ports] lines end in CR LF, and the CR must not become part of a
  // value: "38400" with a CR behind it would be no number.
  auto r = read_settings_text(
      "; a survey with a seismic source towed astern\n"
      "[zone]\nradius_m = 1000\ncentre_astern_m = 200\n"
      "[bridge]\nudp = 192.168.1.255:10110\ntalker = WH\n"
      "[health]\ngps_age_amber_s = 10\ngps_age_red_s = 40\nbearing_quiet_amber_min = 60\n"
      "clock_amber_s = 1.5\nclock_red_s = 20\n"
      "[ports]\r\ngps_baud = 38400\r\nbearing_baud = 4800\r\n"
      "[fix]\ncapture_nm = 0.25\nsigma_deg = 3\ndepth_min_m = 300\ndepth_max_m = 1200\nswim_mps = 0\n"
      "array_depth_m = 25\n"
      "[associate]\nwindow_min = 30.5\npropose_at = 6\n");
  // The streamed text is evaluated only when the assertion fails, which is just when error holds a
  // value.
  ASSERT_FALSE(r.error) << r.error->text;
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.values.zone_radius_m, 1000);
  EXPECT_EQ(r.values.zone_centre_astern_m, 200);
  EXPECT_EQ(r.values.bridge_udp, "192.168.1.255:10110");
  EXPECT_EQ(r.values.bridge_talker, "WH");
  EXPECT_EQ(r.values.gps_age_amber_s, 10);
  EXPECT_EQ(r.values.gps_age_red_s, 40);
  EXPECT_EQ(r.values.bearing_quiet_amber_min, 60);
  EXPECT_EQ(r.values.clock_amber_s, 1.5);
  EXPECT_EQ(r.values.clock_red_s, 20);
  EXPECT_EQ(r.values.gps_baud, 38400);
  EXPECT_EQ(r.values.bearing_baud, 4800);
  EXPECT_EQ(r.values.fix_capture_nm, 0.25);
  EXPECT_EQ(r.values.fix_sigma_deg, 3);
  EXPECT_EQ(r.values.fix_depth_min_m, 300);
  EXPECT_EQ(r.values.fix_depth_max_m, 1200);
  EXPECT_EQ(r.values.fix_swim_mps, 0);
  EXPECT_EQ(r.values.fix_array_depth_m, 25);
  EXPECT_EQ(r.values.associate_window_min, 30.5);
  EXPECT_EQ(r.values.associate_propose_at, 6);
}

TEST(Settings, UnknownSectionsAndKeysWarnOnceWithTheirLine) {
  // The [zone] section is opened a second time after the unknown one, to show that the reader
  // takes up known keys again.
  auto r = read_settings_text(
      "[zone]\nradius_m = 300\nradus_m = 400\n"
      "[sonar]\nlevel = 3\nping = 4\n"
      "[zone]\ncentre_astern_m = 50\n");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_EQ(r.warnings[0].line, 3);
  EXPECT_EQ(r.warnings[0].text, "UNKNOWN KEY radus_m IN SECTION [zone], IGNORED");
  EXPECT_EQ(r.warnings[1].line, 5);
  EXPECT_EQ(r.warnings[1].text, "UNKNOWN SECTION [sonar], IGNORED");
  EXPECT_EQ(r.values.zone_radius_m, 300);
  EXPECT_EQ(r.values.zone_centre_astern_m, 50);
}

TEST(Settings, BadValuesStopWithTheLineAndWhatIsExpected) {
  struct Case {
    const char* name;
    // A view with its own length, because one case has a NUL inside. A plain C string would end
    // there, so that case gives its 24 characters by count.
    std::string_view text;
    int line;
    // Null where only the line is checked and the wording is left open.
    const char* message;
  } cases[] = {
      {"not a number", "[zone]\nradius_m = five hundred\n", 2,
       "[zone] radius_m MUST BE A DISTANCE IN METRES FROM 0 (NO ZONE) TO 100000, NOT \"five hundred\""},
      {"negative radius", "[zone]\nradius_m = -5\n", 2, nullptr},
      {"number then words", "[zone]\nradius_m = 500 m\n", 2, nullptr},
      {"infinite", "[zone]\ncentre_astern_m = 1e999\n", 2, nullptr},
      {"not a number at all", "[fix]\nsigma_deg = nan\n", 2, nullptr},
      {"zero spread", "[fix]\nsigma_deg = 0\n", 2, nullptr},
      {"baud termios lacks", "\n[ports]\ngps_baud = 4801\n", 3,
       "[ports] gps_baud MUST BE A LINE SPEED THE SERIAL PORTS OFFER (4800, 9600, 38400, ...), NOT \"4801\""},
      {"baud overflowing", "[ports]\nbearing_baud = 99999999999\n", 2, nullptr},
      {"udp without port", "[bridge]\nudp = 10.0.0.1\n", 2, nullptr},
      {"udp port 0", "[bridge]\nudp = 10.0.0.1:0\n", 2, nullptr},
      {"udp port too big", "[bridge]\nudp = plotter:70000\n", 2, nullptr},
      {"udp host with a blank", "[bridge]\nudp = chart plotter:10110\n", 2, nullptr},
      {"talker of three", "[bridge]\ntalker = IIX\n", 2, nullptr},
      {"talker lower case", "[bridge]\ntalker = ii\n", 2, nullptr},
      {"talker of a maker's own sentences", "[bridge]\ntalker = PB\n", 2,
       "[bridge] talker MUST BE TWO CAPITAL LETTERS, NOT BEGINNING WITH P (P MARKS A MAKER'S OWN SENTENCES), "
       "NOT \"PB\""},
      {"line without equals", "[zone]\nradius_m 500\n", 2, "EXPECTED [SECTION] OR key = value"},
      {"unclosed section", "[zone\nradius_m = 500\n", 1, nullptr},
      {"red before amber", "[health]\ngps_age_amber_s = 60\ngps_age_red_s = 15\n", 3,
       "[health] gps_age_red_s MUST BE ABOVE gps_age_amber_s"},
      {"clock red before amber", "[health]\nclock_red_s = 1\n", 2, nullptr},
      {"depths upside down", "[fix]\ndepth_max_m = 200\ndepth_min_m = 300\n", 3,
       "[fix] depth_max_m MUST NOT BE LESS THAN depth_min_m"},
      {"negative swimming", "[fix]\nswim_mps = -0.5\n", 2, nullptr},
      {"no window", "[associate]\nwindow_min = 0\n", 2, nullptr},
      {"a candidate of two", "[associate]\npropose_at = 2\n", 2,
       "[associate] propose_at MUST BE A WHOLE NUMBER OF BEARINGS FROM 3 TO 1000, NOT \"2\""},
      {"part of a bearing", "[associate]\npropose_at = 5.5\n", 2, nullptr},
      {"a NUL byte", std::string_view("[zone]\nradius_m = 500\n\0\n", 24), 3, "A NUL CHARACTER: THIS IS NOT A TEXT FILE"},
  };
  for (const auto& c : cases) {
    // Names the case in any failure below, since the cases share the same assertions.
    SCOPED_TRACE(c.name);
    auto r = read_settings_text(c.text);
    // Ends the whole test if no fault was reported, because the lines after it read through error.
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->line, c.line);
    if (c.message) {
      EXPECT_EQ(r.error->text, c.message);
    }
  }
}

// libinih reads at most 199 characters of a line: a longer line is never cut
// in two. A long comment stays one comment, whatever its tail looks like;
// any other long line is refused with its own line number.
TEST(Settings, LongLinesAreNeverSplit) {
  // With the "# " before them the 197 dots make 199 characters, so a line cut at that length would
  // go on with exactly "radius_m = 0", which looks like a setting.
  const std::string dots(197, '.');
  auto r = read_settings_text("[zone]\n# " + dots + "radius_m = 0\n");
  EXPECT_FALSE(r.error) << r.error->text;
  EXPECT_TRUE(r.warnings.empty());
  // A radius of 0 here would mean that the tail had been taken. The default is 500.
  EXPECT_EQ(r.values.zone_radius_m, Settings{}.zone_radius_m) << "the comment's tail was read as a setting";

  // An indented comment counts as one too, whatever its length, and the setting after it is still
  // read.
  r = read_settings_text("[zone]\n   ; " + std::string(600, 'c') + "\n\nradius_m = 250\n");
  EXPECT_FALSE(r.error) << r.error->text;
  EXPECT_EQ(r.values.zone_radius_m, 250);

  r = read_settings_text("[zone]\n# " + std::string(450, 'c') + "\nradius_m = five\n");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->line, 3) << "a long comment counted as more than one line";

  // The value is all digits, but the line is 268 characters long, so it is refused for its length
  // and not read in part as a shorter number.
  r = read_settings_text("[zone]\nradius_m = 300\ncentre_astern_m = " + std::string(250, '1') + "\n");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->line, 3);
  EXPECT_EQ(r.error->text, "A LINE LONGER THAN 198 CHARACTERS THAT IS NOT A COMMENT");
}

// Edge values that are allowed: a radius of 0 means no zone, an empty udp is the same as its
// default, and blanks around the equals sign are not needed.
TEST(Settings, GoodEdgeValuesAreTaken) {
  auto r = read_settings_text("[zone]\nradius_m = 0\n[bridge]\nudp =\n[ports]\ngps_baud=115200\n");
  ASSERT_FALSE(r.error) << r.error->text;
  EXPECT_EQ(r.values.zone_radius_m, 0);
  EXPECT_EQ(r.values.bridge_udp, "");
  EXPECT_EQ(r.values.gps_baud, 115200);
}

// A section or key written with capitals is the one the operator meant, not
// an unknown one that leaves the default in force.
TEST(Settings, NamesAreTakenWhateverTheirCase) {
  // Names are matched in any case, but values are not: a talker in small letters is still refused.
  auto r = read_settings_text("[Zone]\nRadius_M = 300\n[BRIDGE]\ntalker = SD\n");
  ASSERT_FALSE(r.error) << r.error->text;
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.values.zone_radius_m, 300);
  EXPECT_EQ(r.values.bridge_talker, "SD");
  // Still refused with the name as written, and the pair check still finds
  // the line of a key written in capitals.
  r = read_settings_text("[Health]\nGPS_AGE_AMBER_S = 60\ngps_age_red_s = 15\n");
  ASSERT_TRUE(r.error);
  // Amber is 60 and red 15, so the pair is refused at its later line. This needs the line of
  // GPS_AGE_AMBER_S to be remembered under the same name as its small-letter form.
  EXPECT_EQ(r.error->line, 3);
}

TEST(Settings, AFileThatCannotBeReadIsAnError) {
  // The process number keeps two runs of the tests at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "bronvelt.conf");  // a directory where the file should be
  // Unlike the absent file in the first test, something exists under this name, and going on with
  // defaults would hide that the operator's settings were not read.
  auto r = read_settings_file((dir / "bronvelt.conf").string());
  // EXPECT and not ASSERT, so that a failure still goes on to remove the directory.
  EXPECT_TRUE(r.error);
  std::filesystem::remove_all(dir);
}

TEST(Settings, EveryKeyIsListed) {
  // The README and the manual page list the keys from this table: each must
  // be one the reader knows and checks.
  for (const auto& k : settings_keys()) {
    // A question mark is valid for no key: it is no number, no host with a port and no pair of
    // capital letters. An error therefore shows that the key is known and its value checked, while
    // an unknown key would only give a warning and no error. A new key that accepts any text would
    // need another probe.
    auto r = read_settings_text(std::string("[") + k.section + "]\n" + k.key + " = ?\n");
    EXPECT_TRUE(r.error) << k.section << "." << k.key << " took \"?\"";
    EXPECT_TRUE(r.warnings.empty()) << k.section << "." << k.key << " is not known to the reader";
  }
}

}  // namespace
