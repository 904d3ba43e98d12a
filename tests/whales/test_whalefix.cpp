// The whale fix at the cursor: bearings gathered from the shared state as
// the plot shows them, each from where the hydrophones were, the fix
// reported, kept for the plot and recorded in the fix file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/tll.h"
#include "core/settings.h"
#include "geo/greatcircle.h"
#include "locate/whalefix.h"
#include "platform/clock.h"
#include "platform/stop.h"
#include "platform/udp.h"
#include "plot/redraw.h"
#include "record/fixfile.h"
#include "record/recordedtrack.h"
#include "tests/support/udp_receiver.h"
#include "tests/ui/fixture.h"
#include "whales/bridgefeed.h"
#include "whales/candidates.h"
#include "ui/keys.h"
#include "whales/whalefix.h"
#include "whales/withdrawfix.h"

namespace {

using uitest::file_lines;

constexpr double START_LAT = 57.5, START_LON = -7.0;
constexpr double TOW_NM = 300.0 / 1853.0;

// Position reached from (lat, lon) along `course` for `nm` nautical miles.
void sail(double& lat, double& lon, double course, double nm) {
  double lat2 = 0, lon2 = 0, c = course, d = nm;
  GREATCIRCLE(lat, lon, lat2, lon2, c, d);
  lat = lat2;
  lon = lon2;
}

double azimuth(double lat1, double lon1, double lat2, double lon2) {
  double b = -1.0, d = 0;
  GREATCIRCLE(lat1, lon1, lat2, lon2, b, d);
  return b;
}

double distance_nm(double lat1, double lon1, double lat2, double lon2) {
  double b = -1.0, d = 0;
  GREATCIRCLE(lat1, lon1, lat2, lon2, b, d);
  return d;
}

class WhaleFixAtCursor : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FIXFILE = "FIX_0905.315";
    std::ofstream("FIX_0905.315").close();
    TOWDIST = TOW_NM;
    SETTINGS = Settings{};
    // The whale these surveys place is still and at the array's own depth:
    // the fit is told so, and must then find it as closely as its lines
    // allow. (With the default priors it would rightly widen its region for
    // a depth and a swim these bearings cannot rule out.)
    SETTINGS.fix_depth_min_m = SETTINGS.fix_depth_max_m = 0;
    SETTINGS.fix_swim_mps = 0;
    SETTINGS.fix_array_depth_m = 0;
    ITSTART = PACK_TIME(2005, 3, 15, 9, 0, 0);
  }
  void TearDown() override {
    SETTINGS = Settings{};
    UiTest::TearDown();
  }

  // A ship from START at 10 knots on `course`, turning by `turn` degrees at
  // a degree a second from 5 minutes on, for 10 minutes: every second's GPS
  // position goes to the towed track, a fix is stored every 10 s, and every
  // 30 s after the first minute comes a bearing to the whale measured where
  // the hydrophones are (300 m back along the wake, found here by walking
  // back over the ship's own positions) from the array's axis there (the
  // ship's course when it passed that point), folded to 0..180 as the device
  // reports it. The plot keeps its drawn lines by its own rule. The records
  // a live run would write (bearings, and every stored fix in the log file)
  // are kept for a replay of the same survey.
  void survey(double whale_lat, double whale_lon, double course, double turn, bool grouped = false) {
    std::vector<double> lats, lons, courses, runs;  // each second: position, course sailed on from it, run
    double lat = START_LAT, lon = START_LON, heading = course, run = 0;
    NFIX = 0;
    SHIPTRACK = TowedTrack{};
    RESET_CANDIDATES();
    track_records.clear();
    log_records.clear();
    for (int t = 0; t <= 600; ++t) {
      if (t > 300 && std::fabs(heading - course) < std::fabs(turn)) heading += turn > 0 ? 1.0 : -1.0;
      lats.push_back(lat), lons.push_back(lon), courses.push_back(heading), runs.push_back(run);
      CURLAT = lat, CURLONG = lon, ITNOW = ITSTART + t;
      TRACK_SHIP_POSITION();
      if (t % 10 == 0) {
        NFIX += 1;
        LATXX[NFIX] = lat;
        LONGXX[NFIX] = lon;
        TIMEXX[NFIX] = t;
        log_records.push_back(record_line('*', t, lat, lon, ""));
      }
      if (t % 30 == 0 && t > 60) {
        std::size_t k = 0;
        while (runs[k + 1] <= run - TOW_NM) ++k;
        const double f = (run - TOW_NM - runs[k]) / (runs[k + 1] - runs[k]);
        const double plat = lats[k] + f * (lats[k + 1] - lats[k]), plon = lons[k] + f * (lons[k + 1] - lons[k]);
        double cone = std::fabs(std::remainder(azimuth(plat, plon, whale_lat, whale_lon) - courses[k], 360.0));
        cone = std::round(cone * 10) / 10;  // as the device sends it
        NBEAR += 1;
        XLATXX[NBEAR] = lat;  // the drawn origin, not where the fit starts
        XLONGXX[NBEAR] = lon;
        XPACKXX[NBEAR] = ITSTART + t;
        XSECXX[NBEAR] = ITSTART + t;
        XCONE[NBEAR] = cone;
        XBEAR1[NBEAR] = std::fmod(heading - cone + 360.0, 360.0);
        XBEAR2[NBEAR] = std::fmod(heading + cone, 360.0);
        char text[8];
        std::snprintf(text, sizeof text, "%5.1f", cone);
        track_records.push_back(record_line('D', t, lat, lon, text));
        if (grouped) {  // handed to the grouping as it arrives, as the bearing step does
          XNUMXX[NBEAR] = NBEAR;
          set_clock(9, t / 60, t % 60, 0);
          ASSOCIATE_NEW_BEARING();
        }
      }
      sail(lat, lon, heading, 10.0 / 3600.0);
      run += 10.0 / 3600.0;
    }
    CURLAT = lats.back();
    CURLONG = lons.back();
    ITNOW = ITSTART + 600;
    HEADING = course + turn;
  }

  // A record as the program writes it, `t` seconds after 09:00:00 on
  // 15 March 2005, positions to 4 decimals.
  static std::string record_line(char kind, int t, double lat, double lon, const std::string& text) {
    char line[96];
    std::snprintf(line, sizeof line, "  1%c.%02d%02d%02d 031505 %9.4f%10.4f %s", kind, 9, t / 60, t % 60, lat, lon,
                  text.c_str());
    return line;
  }

  // The records of survey() as the track and log files of a run, and the
  // plot's bearing table as the replay of them leaves it.
  void replay_of_survey() {
    std::ofstream track("VELT0900.315"), log("LOG_0900.315");
    for (const std::string& line : track_records) track << line << "\n";
    for (const std::string& line : log_records) log << line << "\n";
    track.close();
    log.close();
    REPFILE = "VELT0900.315";
    REPLAY = true;
    ITSTART = 0;
    for (long i = 1; i <= NBEAR; ++i) {
      XPACKXX[i] = 0;  // a replay carries no ages
      XSECXX[i] = static_cast<double>(*record_seconds(track_records[i - 1]));
    }
  }

  std::vector<std::string> track_records, log_records;

  void click_at(double lat, double lon) {
    CURSSET = true;
    CURSLAT = lat;
    CURSLONG = lon;
  }

  std::vector<FixRecord> fix_records() {
    std::vector<FixRecord> out;
    for (const std::string& line : file_lines("FIX_0905.315")) {
      FixRecordReading r = read_fix_record(line);
      EXPECT_TRUE(r.record) << r.error << ": " << line;
      if (r.record) out.push_back(*r.record);
    }
    return out;
  }
};

// Through a turn the true crossing is found, RESOLVED, reported on one line,
// kept for the plot and recorded; the whale lies inside the 95 % ellipse.
TEST_F(WhaleFixAtCursor, ThroughATurnTheWhaleIsFoundAndRecorded) {
  double whale_lat = START_LAT, whale_lon = START_LON;
  sail(whale_lat, whale_lon, 60.0, 2.0);
  survey(whale_lat, whale_lon, 90.0, 40.0);
  double click_lat = whale_lat, click_lon = whale_lon;
  sail(click_lat, click_lon, 200.0, 0.1);  // the operator's click is a little off
  click_at(click_lat, click_lon);
  clear_written_lines();

  FIX_WHALE_AT_CURSOR();

  ASSERT_EQ(NWHALE, 1);
  const WhaleMark& mark = WHALEXX[1];
  EXPECT_EQ(mark.number, 1);
  EXPECT_LT(distance_nm(mark.lat, mark.lon, whale_lat, whale_lon), 0.02);
  EXPECT_FALSE(mark.ambiguous);
  EXPECT_EQ(mark.pack, PACK_TIME(2005, 3, 15, 9, 12, 3));

  const auto records = fix_records();
  ASSERT_EQ(records.size(), 1u);
  const FixRecord& r = records[0];
  EXPECT_EQ(r.verdict, "RESOLVED");
  EXPECT_EQ(r.n, 18) << "every bearing passes through the whale";
  EXPECT_NEAR(r.range, distance_nm(CURLAT, CURLONG, whale_lat, whale_lon), 0.01);
  EXPECT_NEAR(r.ship_lat, CURLAT, 1e-4);
  EXPECT_EQ(r.hour * 10000 + r.minute * 100 + r.second, 91203);

  const auto lines = written_lines(MAIN_WINDOW);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(" WHALE FIX 1:    57:", 0), 0u) << lines[0];
  for (const char* part : {"RANGE", "NM BEARING", " 18 BEARINGS", "RMS", "95% ELLIPSE", "RESOLVED"})
    EXPECT_NE(lines[0].find(part), std::string::npos) << part << " in " << lines[0];

  // Key F (or the Whale menu's item) at the same crossing fixes the same
  // whale again: inside the region of its young fix, it keeps its number and
  // takes the new place. A fix outside that region is another whale.
  int32_t unit = 0, key = WHALE_FIX_KEY;
  KEYCK(unit, key);
  ASSERT_TRUE(KEYFLAG.exchange(false));
  clear_written_lines();
  KEYPRESS();
  ASSERT_EQ(NWHALE, 1);
  EXPECT_EQ(WHALEXX[1].number, 1);
  ASSERT_EQ(fix_records().size(), 2u);
  EXPECT_EQ(fix_records()[1].number, 1);
  EXPECT_EQ(written_lines(MAIN_WINDOW).back(),
            " WHALE 1 FIXED AGAIN: INSIDE THE REGION OF ITS YOUNG FIX, IT KEEPS ITS NUMBER AND TAKES THE NEW PLACE");

  WHALEXX[1].major = WHALEXX[1].minor = 0.001;  // a region too small to hold the next fix
  WHALEXX[1].lat += 0.001;
  KEYPRESS();
  ASSERT_EQ(NWHALE, 2);
  EXPECT_EQ(WHALEXX[2].number, 2);
  EXPECT_EQ(fix_records().size(), 3u);
}

// Candidate whales live: the bearings handed to the grouping as they come
// propose the whale (P records, a ring on the plot); N steps the readout to
// it, Y confirms it as an ordinary fix (F, then C naming that fix), after
// which F at the same place fixes that whale again; X rejects one (R); one
// left alone is forgotten with its bearings (O).
TEST_F(WhaleFixAtCursor, CandidatesProposedThenConfirmedOrRejected) {
  double whale_lat = START_LAT, whale_lon = START_LON;
  sail(whale_lat, whale_lon, 60.0, 2.0);
  clear_written_lines();
  survey(whale_lat, whale_lon, 90.0, 40.0, true);
  set_clock(9, 12, 3, 0);

  ASSERT_EQ(NCAND, 1);
  const CandidateMark candidate = CANDXX[1];
  EXPECT_EQ(candidate.fit.number, 1);
  EXPECT_GE(candidate.members, 15) << "of the whale's 18 bearings";
  EXPECT_LT(distance_nm(candidate.fit.lat, candidate.fit.lon, whale_lat, whale_lon), 0.02);
  EXPECT_FALSE(candidate.fit.ambiguous) << "the turn settles the side";
  std::vector<FixRecord> proposals;
  for (const FixRecord& r : fix_records())
    if (r.code == PROPOSED_CODE) proposals.push_back(r);
  ASSERT_GE(proposals.size(), 2u) << "proposed, then grown";
  EXPECT_EQ(proposals.front().n, 5) << "proposed at its fifth bearing";
  EXPECT_EQ(proposals.back().n, candidate.members);
  ASSERT_EQ(proposals.back().members.size(), static_cast<std::size_t>(candidate.members));
  for (int32_t t : proposals.back().members)
    EXPECT_EQ((t % 10000 / 100 * 60 + t % 100) % 30, 0) << t << ": a time of the survey's bearings";
  EXPECT_EQ(written_lines(MAIN_WINDOW).at(0).rfind(" CANDIDATE 1: 5 BEARINGS, AMBIGUOUS", 0), 0u)
      << written_lines(MAIN_WINDOW).at(0);

  // Y with no candidate chosen does nothing but say so.
  KEYCODE = CONFIRM_CANDIDATE_KEY;
  clear_written_lines();
  KEYPRESS();
  EXPECT_EQ(NWHALE, 0);
  EXPECT_EQ(written_lines(MAIN_WINDOW),
            std::vector<std::string>{" CONFIRM CANDIDATE: NO CANDIDATE CHOSEN: PRESS N TO CHOOSE ONE"});

  KEYCODE = NEXT_CANDIDATE_KEY;
  KEYPRESS();
  EXPECT_EQ(CANDSEL, 1);
  EXPECT_TRUE(CURSSET);
  EXPECT_DOUBLE_EQ(CURSLAT, candidate.fit.lat);
  EXPECT_EQ(written_lines(MAIN_WINDOW).back().rfind(" CANDIDATE 1: " + std::to_string(candidate.members) + " BEARINGS,", 0),
            0u);

  std::size_t before = fix_records().size();
  KEYCODE = CONFIRM_CANDIDATE_KEY;
  KEYPRESS();
  EXPECT_EQ(NCAND, 0);
  ASSERT_EQ(NWHALE, 1);
  EXPECT_DOUBLE_EQ(WHALEXX[1].lat, candidate.fit.lat);
  auto records = fix_records();
  ASSERT_GE(records.size(), before + 2);
  while (records[before].code == CANDIDATE_ALARM_CODE) ++before;  // the candidate rang when proposed near the ship
  EXPECT_EQ(records[before].code, FIX_CODE);
  EXPECT_EQ(records[before].number, 1);
  EXPECT_EQ(records[before].n, candidate.members) << "the fit of the candidate's bearings";
  EXPECT_EQ(records[before + 1].code, CONFIRMED_CODE);
  EXPECT_EQ(records[before + 1].number, 1);
  EXPECT_EQ(records[before + 1].other, 1);
  EXPECT_EQ(written_lines(MAIN_WINDOW).back(), " CANDIDATE 1 CONFIRMED AS WHALE FIX 1");

  KEYCODE = WHALE_FIX_KEY;  // at the cursor N left on the candidate
  KEYPRESS();
  EXPECT_EQ(NWHALE, 1) << "the same whale fixed again";
  EXPECT_EQ(fix_records().back().number, 1);

  // Another run of the same survey: the candidate rejected.
  std::ofstream("FIX_0905.315").close();
  NWHALE = 0;
  NCAND = 0;
  NBEAR = 0;
  survey(whale_lat, whale_lon, 90.0, 40.0, true);
  ASSERT_EQ(NCAND, 1);
  KEYCODE = NEXT_CANDIDATE_KEY;
  KEYPRESS();
  KEYCODE = REJECT_CANDIDATE_KEY;
  KEYPRESS();
  EXPECT_EQ(NCAND, 0);
  EXPECT_EQ(NWHALE, 0);
  EXPECT_EQ(fix_records().back().code, REJECTED_CODE);
  EXPECT_EQ(fix_records().back().number, 1);

  // And once more, left alone: when every bearing has left the grouping's
  // window, the main loop's step lets the candidate go (O).
  NCAND = 0;
  NBEAR = 0;
  survey(whale_lat, whale_lon, 90.0, 40.0, true);
  ASSERT_EQ(NCAND, 1);
  set_clock(9, 45, 0, 0);  // 35 minutes after the newest bearing: still in the window
  ISEC = 1;
  CANDIDATE_STEP();
  EXPECT_EQ(NCAND, 1);
  set_clock(9, 55, 0, 0);
  ISEC = 2;
  CANDIDATE_STEP();
  EXPECT_EQ(NCAND, 0);
  EXPECT_EQ(fix_records().back().code, FORGOTTEN_CODE);
  EXPECT_EQ(fix_records().back().number, 1);
}

// On a straight track both crossings fit: AMBIGUOUS, with the mirror
// solution kept for the plot across the track.
TEST_F(WhaleFixAtCursor, StraightTrackIsAmbiguous) {
  double whale_lat = START_LAT, whale_lon = START_LON;
  sail(whale_lat, whale_lon, 60.0, 2.0);
  survey(whale_lat, whale_lon, 90.0, 0.0);
  click_at(whale_lat, whale_lon);
  FIX_WHALE_AT_CURSOR();
  ASSERT_EQ(NWHALE, 1);
  EXPECT_TRUE(WHALEXX[1].ambiguous);
  EXPECT_LT(WHALEXX[1].mirror_lat, START_LAT) << "the mirror lies south of the eastbound track";
  EXPECT_EQ(fix_records().at(0).verdict, "AMBIGUOUS");
}

// Which bearings take part: only those young enough to be drawn, and only
// lines passing near the click, nearer when zoomed in. Without a click or
// with too few bearings: NO FIX, with the reason, and nothing kept.
TEST_F(WhaleFixAtCursor, WhichBearingsTakePart) {
  double whale_lat = START_LAT, whale_lon = START_LON;
  sail(whale_lat, whale_lon, 60.0, 2.0);
  double off_lat = whale_lat, off_lon = whale_lon;
  sail(off_lat, off_lon, 330.0, 0.3);  // 0.3 nm off the crossing
  const struct {
    const char* name;
    double deadtime;   // minutes
    double zoom;       // SCALE divided by this
    bool off;          // clicked 0.3 nm off the crossing
    int used;          // bearings used; 0: NO FIX
    double within;     // nautical miles of the whale
  } cases[] = {
      {"all eighteen bearings, 12 minutes old or younger", 60, 1, false, 18, 0.02},
      // The hydrophones go through the turn with these: the array's axis
      // from the track is a few degrees off where the turn begins.
      {"only bearings of the last 6 minutes", 6, 1, false, 9, 0.08},
      {"only bearings of the last 2 minutes: too few lines", 2, 1, false, 0, 0},
      {"0.3 nm off at the starting zoom: still captured", 60, 1, true, 18, 0.02},
      {"0.3 nm off, zoomed in eight times: the lines pass too far", 60, 8, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RESET_STATE();
    clear_written_lines();
    FIXFILE = "FIX_0905.315";
    std::ofstream("FIX_0905.315", std::ios::trunc).close();
    TOWDIST = TOW_NM;
    ITSTART = PACK_TIME(2005, 3, 15, 9, 0, 0);
    survey(whale_lat, whale_lon, 90.0, 40.0);
    DEADTIME = c.deadtime;
    SCALE = 10.0 / 60.0 / c.zoom;
    if (c.off)
      click_at(off_lat, off_lon);
    else
      click_at(whale_lat, whale_lon);

    FIX_WHALE_AT_CURSOR();

    const auto records = fix_records();
    const auto lines = written_lines(MAIN_WINDOW);
    ASSERT_FALSE(lines.empty());
    if (c.used == 0) {
      EXPECT_EQ(NWHALE, 0);
      EXPECT_TRUE(records.empty());
      EXPECT_EQ(lines.back().rfind(" WHALE FIX: NO FIX: FEWER THAN 3 BEARINGS PASS NEAR THE POINT", 0), 0u)
          << lines.back();
    } else {
      EXPECT_EQ(NWHALE, 1);
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].n, c.used);
      EXPECT_LT(distance_nm(records[0].lat, records[0].lon, whale_lat, whale_lon), c.within);
    }
  }

  RESET_STATE();
  clear_written_lines();
  FIX_WHALE_AT_CURSOR();
  EXPECT_EQ(written_lines(MAIN_WINDOW),
            std::vector<std::string>{" WHALE FIX: NO FIX: LEFT-CLICK WHERE THE BEARING LINES CROSS FIRST"});
  EXPECT_EQ(NWHALE, 0);
}

// A replay rebuilds the towed track from the recorded positions (the log
// file's, every stored fix, to 4 decimals) and fits as the live program did:
// the same fix within what the records' rounding moves it. The fix is shown
// and kept for the plot, and nothing is written.
TEST_F(WhaleFixAtCursor, AReplayFixesWhereTheLiveRunDid) {
  for (double turn : {40.0, 0.0}) {
    SCOPED_TRACE(turn);
    RESET_STATE();
    FIXFILE = "FIX_0905.315";
    std::ofstream("FIX_0905.315", std::ios::trunc).close();
    TOWDIST = TOW_NM;
    ITSTART = PACK_TIME(2005, 3, 15, 9, 0, 0);
    double whale_lat = START_LAT, whale_lon = START_LON;
    sail(whale_lat, whale_lon, 60.0, 2.0);
    survey(whale_lat, whale_lon, 90.0, turn);
    DEADTIME = 60;
    SCALE = 10.0 / 60.0;
    click_at(whale_lat, whale_lon);
    FIX_WHALE_AT_CURSOR();
    ASSERT_EQ(NWHALE, 1);
    const WhaleMark live = WHALEXX[1];
    ASSERT_EQ(fix_records().size(), 1u);

    replay_of_survey();
    DEADTIME = 1;  // ages do not count in a replay
    FIX_WHALE_AT_CURSOR();
    ASSERT_EQ(NWHALE, 2);
    EXPECT_EQ(WHALEXX[2].pack, 0);
    const double apart = distance_nm(WHALEXX[2].lat, WHALEXX[2].lon, live.lat, live.lon);
    std::printf("turn %2.0f: live fix %.4f nm from the whale, the replay's %.4f nm from the live one\n", turn,
                distance_nm(live.lat, live.lon, whale_lat, whale_lon), apart);
    // Positions to 4 decimals (11 m) every 10 s: on a straight track they
    // move the fix by hundredths of a metre; in the turn they leave the
    // array's axis a degree or so apart for the bearings taken in the bend.
    EXPECT_LT(apart, turn == 0 ? 0.002 : 0.02);
    EXPECT_EQ(WHALEXX[2].ambiguous, live.ambiguous);
    EXPECT_EQ(fix_records().size(), 1u) << "a replay records nothing";
  }
}

// What the bridge and the records are told: the side the fit says is wrong
// is never a whale; a fix is recorded before it is announced or sent; the
// operator can withdraw a fix.
class WhaleFixTold : public WhaleFixAtCursor {
 protected:
  void SetUp() override {
    WhaleFixAtCursor::SetUp();
    SETTINGS.bridge_udp = plotter.address();
    SETTINGS.bridge_talker = "II";
    START_BRIDGE_FEED();
    sail(whale_lat, whale_lon, 60.0, 2.0);
  }
  void TearDown() override {
    udp_feed_stop();
    WhaleFixAtCursor::TearDown();
  }
  void press(int32_t key) {
    int32_t unit = 0;
    KEYCK(unit, key);
    ASSERT_TRUE(KEYFLAG.exchange(false));
    KEYPRESS();
  }
  bool said(const std::string& start) {
    for (const std::string& line : written_lines(MAIN_WINDOW))
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  UdpReceiver plotter;
  double whale_lat = START_LAT, whale_lon = START_LON;
};

// After a turn, a click on the mirror crossing: the fit itself says the other
// side fits better. The wrong side is never kept, recorded, sent or drawn as
// a whale: the fix is made on the side that fits, as settled as any RESOLVED
// fix, and the operator is told the click was on the mirror.
TEST_F(WhaleFixTold, TheWrongSideIsNeverAWhale) {
  survey(whale_lat, whale_lon, 90.0, 40.0);
  // Where the mirror crossing lies: the other lines of the bearings that pass
  // through the whale, fitted on their own.
  FixRequest request;
  request.lat = whale_lat;
  request.lon = whale_lon;
  request.capture = FIX_CAPTURE_NM();
  request.depth_min_m = request.depth_max_m = 0;  // the fixture's still whale at the surface
  request.swim_mps = 0;
  request.array_depth_m = 0;
  for (long i = 1; i <= NBEAR; ++i) {
    FixBearing b;
    ASSERT_TRUE(TOWED_AT(SHIPTRACK, XSECXX[i], TOWDIST, b.lat, b.lon, b.axis));
    b.cone = XCONE[i];
    b.time = XSECXX[i];
    b.bear1 = std::fmod(b.axis - b.cone + 360.0, 360.0);
    b.bear2 = std::fmod(b.axis + b.cone, 360.0);
    request.bearings.push_back(b);
  }
  WhaleFix truth;
  FIX_WHALE(request, truth);
  ASSERT_EQ(truth.verdict, FixVerdict::RESOLVED);
  ASSERT_TRUE(truth.mirror);
  request.lat = truth.mirror_lat;
  request.lon = truth.mirror_lon;
  WhaleFix wrong;
  FIX_WHALE(request, wrong);
  ASSERT_EQ(wrong.verdict, FixVerdict::OTHER_SIDE) << "the test needs the fit to call the mirror crossing so";

  click_at(truth.mirror_lat, truth.mirror_lon);
  clear_written_lines();
  press(WHALE_FIX_KEY);
  ASSERT_EQ(NWHALE, 1);
  EXPECT_LT(distance_nm(WHALEXX[1].lat, WHALEXX[1].lon, whale_lat, whale_lon), 0.05) << "made on the whale's side";
  EXPECT_FALSE(WHALEXX[1].ambiguous);
  const auto records = fix_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].verdict, "RESOLVED");
  EXPECT_LT(distance_nm(records[0].lat, records[0].lon, whale_lat, whale_lon), 0.05);
  const std::string sent = plotter.next(2000);
  EXPECT_NE(sent.find(",WHALE 1,"), std::string::npos) << sent;
  EXPECT_NE(sent.find(",T,"), std::string::npos) << "a settled target: " << sent;
  EXPECT_TRUE(said(" WHALE FIX 1:"));
  bool told = false;
  for (const std::string& line : written_lines(MAIN_WINDOW))
    told = told || line.find("THE CLICK WAS ON THE MIRROR CROSSING") != std::string::npos;
  EXPECT_TRUE(told) << "the operator is told the click was on the mirror";
}

// A record that cannot be written stops the program before the fix is
// announced, kept or sent: what the bridge and the operator were told is what
// the fix file holds. /dev/full refuses every write as a full disk does.
TEST_F(WhaleFixTold, RecordedFirstAnnouncedAndSentOnlyWhenRecorded) {
  survey(whale_lat, whale_lon, 90.0, 40.0);
  click_at(whale_lat, whale_lon);
  FIXFILE = "/dev/full";
  clear_written_lines();
  EXPECT_THROW(FIX_WHALE_AT_CURSOR(), ProgramStop);
  EXPECT_FALSE(said(" WHALE FIX 1")) << "announced though not recorded";
  EXPECT_EQ(plotter.next(300), "") << "sent to the bridge though not recorded";
  EXPECT_EQ(NWHALE, 0) << "kept for the plot though not recorded";
  EXPECT_TRUE(said("  ERROR:  UNABLE TO WRITE RECORD TO OUTPUT FILE /dev/full"));

  FIXFILE = "FIX_0905.315";
  FIX_WHALE_AT_CURSOR();
  ASSERT_EQ(fix_records().size(), 1u);
  EXPECT_EQ(plotter.next(), TLL_SENTENCE("II", WHALEXX[1].number, WHALEXX[1].lat, WHALEXX[1].lon,
                                         FEED_UTC_OF_DAY(WHALEXX[1]), TLL_TRACKING));
}

// An ambiguous fix goes to the bridge as two queries under one whale number;
// withdrawn, both are lost, the fix is recorded as withdrawn and drawn no more.
TEST_F(WhaleFixTold, AmbiguousFixesAreQueriesAndAWithdrawnFixIsLost) {
  survey(whale_lat, whale_lon, 90.0, 0.0);
  click_at(whale_lat, whale_lon);
  press(WHALE_FIX_KEY);
  ASSERT_EQ(NWHALE, 1);
  const WhaleMark fix = WHALEXX[1];
  ASSERT_TRUE(fix.ambiguous);
  EXPECT_EQ(plotter.next(), TLL_SENTENCE("II", 1, fix.lat, fix.lon, FEED_UTC_OF_DAY(fix), TLL_QUERY));
  EXPECT_EQ(plotter.next(), TLL_SENTENCE("II", 1, fix.mirror_lat, fix.mirror_lon, FEED_UTC_OF_DAY(fix), TLL_QUERY, true));
  EXPECT_EQ(plotter.next(300), "");

  // A second whale, the one to take back: pressed again at the same crossing
  // once the first fix's region is too small to hold it (else it is the same
  // whale fixed again).
  WHALEXX[1].major = WHALEXX[1].minor = 0.001;
  WHALEXX[1].lat += 0.001;
  press(WHALE_FIX_KEY);
  ASSERT_EQ(NWHALE, 2);
  plotter.next();
  plotter.next();
  const WhaleMark second = WHALEXX[2];

  clear_written_lines();
  press(WITHDRAW_FIX_KEY);
  ASSERT_EQ(NWHALE, 1) << "the newest fix at the cursor goes";
  EXPECT_EQ(WHALEXX[1].number, 1);
  EXPECT_EQ(plotter.next(), TLL_SENTENCE("II", 2, second.lat, second.lon, FEED_UTC_OF_DAY(second), TLL_LOST));
  EXPECT_EQ(plotter.next(), TLL_SENTENCE("II", 2, second.mirror_lat, second.mirror_lon, FEED_UTC_OF_DAY(second),
                                         TLL_LOST, true));
  EXPECT_TRUE(said(" WHALE FIX 2 WITHDRAWN"));
  const auto records = fix_records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].code, WITHDRAWN_CODE);
  EXPECT_EQ(records[2].number, 2);

  // Resent each minute: only the fix that stands.
  FEED_RESEND_FIXES(fix.pack + 60);
  EXPECT_NE(plotter.next().find("WHALE 1,"), std::string::npos);
  EXPECT_NE(plotter.next().find("WHALE 1 MIRROR,"), std::string::npos);
  EXPECT_EQ(plotter.next(300), "");

  // Nothing near the cursor: told so, nothing recorded or sent.
  click_at(whale_lat + 0.5, whale_lon);
  clear_written_lines();
  press(WITHDRAW_FIX_KEY);
  EXPECT_EQ(NWHALE, 1);
  EXPECT_EQ(fix_records().size(), 3u);
  EXPECT_EQ(plotter.next(300), "");
  EXPECT_TRUE(said(" WITHDRAW FIX: NO FIX NEAR THE CURSOR"));
}

}  // namespace
