// The shared tracking state: one instance for the whole run, reached directly
// by every routine under the names the system documents give it (CURLAT,
// LATXX[NFIX], ...). Everything starts as zero, false or an empty text;
// start-up sets the few starting values that differ. Tests put the state
// back to its starting values with RESET_STATE().
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>

#include "core/table.h"
#include "core/text.h"
#include "platform/window_geometry.h"

constexpr long MAXFIX = 30000;   // track fixes
constexpr long MAXBEAR = 10000;  // bearing lines
constexpr long MAXWPT = 1000;    // marked positions
constexpr long MAXWHALE = 1000;  // whale fixes on the plot
constexpr long MAXCAND = 200;    // candidate whales on the plot

// One whale fix as the plot draws it: made at the cursor in this run, or read
// back from the fix file in a replay. What the zone alarm and the bridge feed
// keep of a fix is theirs, under their own headings below, by fix number.
struct WhaleMark {
  int32_t number = 0;            // fix number, as reported and recorded
  double lat = 0, lon = 0;       // the fix, degrees, north and east positive
  double major = 0, minor = 0;   // semi-axes of its 95 % error ellipse, nautical miles
  double orient = 0;             // direction of the major axis, degrees true, 0 to 180
  bool ambiguous = false;        // both sides fit: the mirror solution is drawn too
  double mirror_lat = 0, mirror_lon = 0;  // the mirror solution, degrees
  double mirror_major = 0, mirror_minor = 0, mirror_orient = 0;  // its 95 % ellipse, as the fix's
  int32_t pack = 0;              // packed local time of the fix (as ITNOW), seconds; 0 after a replay
};

// A candidate whale: a group of bearings the program found to fit one calling
// whale, shown until the operator confirms or rejects it or its bearings age
// out of the grouping's window.
struct CandidateMark {
  WhaleMark fit;        // its fit as the plot draws a fix; fit.number is the candidate's number
  int32_t members = 0;  // bearings in the group
};

// A whale inside the exclusion zone, as the alarm banner names it.
struct ZoneMark {
  int32_t number = 0;     // fix number
  double range_m = 0;     // from the zone's centre, metres (the fix's likely position)
  bool may = false;       // the position is outside, but its 95 % region meets the zone
  double nearest_m = 0;   // nearest point of that region to the centre, metres
  bool candidate = false; // a candidate whale (its number a candidate's), not an operator's fix
  bool operator==(const ZoneMark&) const = default;
};

struct SharedState {
  // --- Track: stored fixes, entry NFIX is the newest
  Table<double, MAXFIX> LATXX;   // latitude of each fix, degrees, north positive
  Table<double, MAXFIX> LONGXX;  // longitude of each fix, degrees, east positive
  Table<double, MAXFIX> TIMEXX;  // seconds since the first fix (packed clock time after a replay)
  int16_t NFIX = 0;              // stored fixes; LATXX[1..NFIX] are valid

  // --- Bearing lines. Entry 1 is the oldest; once all MAXBEAR are used a new
  // bearing drops it in constant time (RingTable).
  RingTable<double, MAXBEAR> XLATXX;   // latitude of each line's origin, degrees
  RingTable<double, MAXBEAR> XLONGXX;  // longitude of each line's origin, degrees
  RingTable<double, MAXBEAR> XTIMEXX;  // time of the bearing, minutes after midnight
  RingTable<int32_t, MAXBEAR> XPACKXX; // packed local time of the bearing, seconds (as ITNOW); 0 after a replay
  RingTable<double, MAXBEAR> XBEAR1;   // first candidate bearing, degrees true
  RingTable<double, MAXBEAR> XBEAR2;   // second candidate bearing, degrees true
  RingTable<double, MAXBEAR> XCONE;    // the bearing as measured: degrees from the array's axis, 0 ahead to 180 astern
  RingTable<double, MAXBEAR> XSECXX;   // time of the bearing, seconds: packed local time (as ITNOW) in a live run,
                                       // the record's date and time (as a recorded position's) in a replay
  RingTable<int32_t, MAXBEAR> XNUMXX;  // the bearing's number: 1 up in the order taken, never changed nor reused in a run
  int32_t LASTBEAR = 0;                // number of the latest bearing of the run
  int32_t NBEAR = 0;               // bearing lines; entries 1..NBEAR are valid

  // --- Marked positions (right clicks)
  Table<double, MAXWPT> WLATXX;   // latitude of each mark, degrees
  Table<double, MAXWPT> WLONGXX;  // longitude of each mark, degrees
  int32_t NWPT = 0;               // marks; entries 1..NWPT are valid

  // --- Whale fixes
  Table<WhaleMark, MAXWHALE> WHALEXX;  // fixes 1..NWHALE, oldest first
  int32_t NWHALE = 0;                  // fixes on the plot
  int32_t LASTWHALE = 0;               // number of the latest fix made in this run

  // --- Candidate whales
  Table<CandidateMark, MAXCAND> CANDXX;  // candidates 1..NCAND, the one grown last at NCAND
  int32_t NCAND = 0;                     // candidates on the plot
  int32_t CANDSEL = 0;                   // number of the candidate the readout was last centred on; 0 none

  // --- Exclusion-zone alarm (never in a replay). Distances on the plot are
  // nautical miles (ZONERADIUS, as the plot's SCALE); what the operator is told
  // is metres (ZONERANGE, ZONEXX).
  // The zone as it stood at the latest check:
  double ZONELAT = 0, ZONELONG = 0;    // its centre, degrees
  double ZONERADIUS = 0;               // its radius, nautical miles; 0 = no zone
  // The whales inside it then:
  Table<ZoneMark, MAXWHALE + MAXCAND> ZONEXX;  // young fixes and candidates inside the zone, closest first (metres)
  int32_t NZONE = 0;                   // entries 1..NZONE of ZONEXX are valid
  std::set<int32_t> zone_alarmed;      // fix numbers that have raised the alarm: each raises it once
  std::set<int32_t> zone_alarmed_candidates;  // the same of candidate numbers
  // The alarm itself:
  bool ZONEALARM = false;              // the alarm is up: raised and not yet acknowledged
  int32_t ZONEFIX = 0;                 // fix number of the latest whale that raised the alarm
  bool ZONECAND = false;               // that whale was a candidate: ZONEFIX is a candidate's number
  double ZONERANGE = 0;                // its range then from the zone's centre, metres
  bool ZONEMAY = false;                // it only may have been inside: its region met the zone, its centre did not
  double ZONENEAREST = 0;              // then the nearest point of its region to the zone's centre, metres
  Text<8> ZONETIME;                    // when it was raised, hh:mm:ss

  // --- Bridge feed (sends nothing in a replay)
  std::map<int32_t, double> feed_utc_s;  // UTC time of each fix made in this run, seconds of the day, by
                                         // fix number: every sentence of the fix carries it; a fix read
                                         // back has none

  // --- Ship
  double CURLAT = 0, CURLONG = 0;    // current ship position, degrees; the plot's centre
  double GPSLAT = 0, GPSLONG = 0;    // latest position reading; both exactly 0 = none yet
  double PREVLAT = 0, PREVLONG = 0;  // reference position of the course computation
  double HEADING = 0;                // heading, degrees true
  double SPEED = 0;                  // speed, knots
  double OLDHEAD = 0;                // heading at the previous course computation
  bool TURNFLAG = false;             // the ship is turning (or the operator marked a turn)
  double DIST = 0;                   // scratch distance of the latest great-circle call, nm
  double SIMHEAD = 0;                // test mode heading, degrees true
  double SIMSPEED = 0;               // test mode speed, nautical miles per second
  double TOWDIST = 0;                // hydrophones astern of the ship, nautical miles

  // --- Clock and calendar (local time)
  int16_t IHR = 0, IMIN = 0, ISEC = 0, I100 = 0;  // hour, minute, second, hundredths
  int16_t IYEAR = 0, IMONTH = 0, IDAY = 0;        // four-digit year, month, day
  int32_t ITNOW = 0;    // packed time of the latest poll that took a position, seconds
  int32_t ITSTART = 0;  // packed time of the first fix, seconds; 0 in replay mode

  // --- Configuration
  int32_t FIXINT = 0;    // seconds between stored fixes
  int32_t LOGINT = 0;    // minutes between course records in the track file
  int16_t POLLINT = 0;   // seconds between GPS polls
  double OLDTIME = 0;    // minutes after which a bearing line turns yellow
  double DEADTIME = 0;   // minutes after which a bearing line is no longer drawn
  Text<3> GPSID;         // accepted sentence type, e.g. GGA
  Text<40> GPSFMT;       // field layout of the GPS sentence
  bool REPLAY = false;   // replay mode

  // --- Plot
  double SCALE = 0;    // half the latitude span of the plot, degrees
  double MARKRAD = 0;  // half-size of the dots, degrees

  // --- Operator interaction. The two flags, the click position and
  // PROMPTOPEN are shared with the window layer's event thread.
  std::atomic<bool> LEFTFLAG{false};   // a left click is waiting
  std::atomic<bool> RIGHTFLAG{false};  // a right click is waiting
  std::atomic<int32_t> CLICKX{0};      // pixel x of the latest click
  std::atomic<int32_t> CLICKY{0};      // pixel y of the latest click
  std::atomic<bool> PROMPTOPEN{false}; // an operator prompt window is open
  bool CURSSET = false;                // a point of the plot has been left-clicked
  double CURSLAT = 0, CURSLONG = 0;    // that point (the cursor readout's), degrees
  // A key or menu item (KEYFLAG, KEYCODE) and zoom steps from the keys and
  // the wheel, shared with the event thread as the clicks are.
  std::atomic<bool> KEYFLAG{false};    // a key is waiting
  std::atomic<int32_t> KEYCODE{0};     // the latest key, its upper-case character
  std::atomic<int32_t> ZOOMSTEPS{0};   // zoom steps waiting: in (+) less out (-)
  WindowGeometry PROMPTSIZE;           // where every prompt window goes
  double BEAR = 0;                     // latest bearing relative to the heading; -999 = none
  double CBEAR = 0;                    // bearing from the ship to the clicked point, degrees true
  bool EFFORT = false;                 // survey effort is on
  Text<120> COMMENT;                   // the operator's latest comment
  Text<5> OPERATOR;                    // the operator's initials
  double HPSPACE = 0;                  // hydrophone spacing, metres
  double CLICKINT = 0;                 // stopwatch interval, seconds
  double TCLICK = 0, TCLICKOLD = 0;    // latest and previous stopwatch press, s since month start

  // --- Display texts of the control panel and status lines
  Text<5> CLKTEXT, SPDTEXT, DEADTEXT, HPTEXT, HDGTEXT, CBRGTEXT;
  Text<6> CDSTTEXT;
  Text<12> LATTEXT, LONGTEXT, CLATTEXT, CLONGTEXT;

  // --- Recording
  int32_t NREC = 0;                    // record sequence number, 0..999
  Text<12> TRACKFILE, BAKFILE, LOGFILE;  // output file names
  Text<12> FIXFILE;                      // whale fix file name (FIX_hhmm.Mdd)
  Text<40> REPFILE;                      // the track file being replayed, as the operator typed it
};

extern SharedState STATE;

// Puts every shared variable back to its starting value (zero, false, empty).
void RESET_STATE();

// The shared variables under their own names.
inline auto& LATXX = STATE.LATXX;
inline auto& LONGXX = STATE.LONGXX;
inline auto& TIMEXX = STATE.TIMEXX;
inline auto& NFIX = STATE.NFIX;
inline auto& XLATXX = STATE.XLATXX;
inline auto& XLONGXX = STATE.XLONGXX;
inline auto& XTIMEXX = STATE.XTIMEXX;
inline auto& XPACKXX = STATE.XPACKXX;
inline auto& XBEAR1 = STATE.XBEAR1;
inline auto& XBEAR2 = STATE.XBEAR2;
inline auto& XCONE = STATE.XCONE;
inline auto& XSECXX = STATE.XSECXX;
inline auto& XNUMXX = STATE.XNUMXX;
inline auto& LASTBEAR = STATE.LASTBEAR;
inline auto& NBEAR = STATE.NBEAR;
inline auto& WLATXX = STATE.WLATXX;
inline auto& WLONGXX = STATE.WLONGXX;
inline auto& NWPT = STATE.NWPT;
inline auto& WHALEXX = STATE.WHALEXX;
inline auto& NWHALE = STATE.NWHALE;
inline auto& LASTWHALE = STATE.LASTWHALE;
inline auto& CANDXX = STATE.CANDXX;
inline auto& NCAND = STATE.NCAND;
inline auto& CANDSEL = STATE.CANDSEL;
inline auto& ZONEALARM = STATE.ZONEALARM;
inline auto& ZONEXX = STATE.ZONEXX;
inline auto& NZONE = STATE.NZONE;
inline auto& ZONELAT = STATE.ZONELAT;
inline auto& ZONELONG = STATE.ZONELONG;
inline auto& ZONERADIUS = STATE.ZONERADIUS;
inline auto& ZONEFIX = STATE.ZONEFIX;
inline auto& ZONECAND = STATE.ZONECAND;
inline auto& ZONERANGE = STATE.ZONERANGE;
inline auto& ZONEMAY = STATE.ZONEMAY;
inline auto& ZONENEAREST = STATE.ZONENEAREST;
inline auto& ZONETIME = STATE.ZONETIME;
inline auto& CURLAT = STATE.CURLAT;
inline auto& CURLONG = STATE.CURLONG;
inline auto& GPSLAT = STATE.GPSLAT;
inline auto& GPSLONG = STATE.GPSLONG;
inline auto& PREVLAT = STATE.PREVLAT;
inline auto& PREVLONG = STATE.PREVLONG;
inline auto& HEADING = STATE.HEADING;
inline auto& SPEED = STATE.SPEED;
inline auto& OLDHEAD = STATE.OLDHEAD;
inline auto& TURNFLAG = STATE.TURNFLAG;
inline auto& DIST = STATE.DIST;
inline auto& SIMHEAD = STATE.SIMHEAD;
inline auto& SIMSPEED = STATE.SIMSPEED;
inline auto& TOWDIST = STATE.TOWDIST;
inline auto& IHR = STATE.IHR;
inline auto& IMIN = STATE.IMIN;
inline auto& ISEC = STATE.ISEC;
inline auto& I100 = STATE.I100;
inline auto& IYEAR = STATE.IYEAR;
inline auto& IMONTH = STATE.IMONTH;
inline auto& IDAY = STATE.IDAY;
inline auto& ITNOW = STATE.ITNOW;
inline auto& ITSTART = STATE.ITSTART;
inline auto& FIXINT = STATE.FIXINT;
inline auto& LOGINT = STATE.LOGINT;
inline auto& POLLINT = STATE.POLLINT;
inline auto& OLDTIME = STATE.OLDTIME;
inline auto& DEADTIME = STATE.DEADTIME;
inline auto& GPSID = STATE.GPSID;
inline auto& GPSFMT = STATE.GPSFMT;
inline auto& REPLAY = STATE.REPLAY;
inline auto& SCALE = STATE.SCALE;
inline auto& MARKRAD = STATE.MARKRAD;
inline auto& LEFTFLAG = STATE.LEFTFLAG;
inline auto& RIGHTFLAG = STATE.RIGHTFLAG;
inline auto& CLICKX = STATE.CLICKX;
inline auto& CLICKY = STATE.CLICKY;
inline auto& PROMPTOPEN = STATE.PROMPTOPEN;
inline auto& CURSSET = STATE.CURSSET;
inline auto& CURSLAT = STATE.CURSLAT;
inline auto& CURSLONG = STATE.CURSLONG;
inline auto& KEYFLAG = STATE.KEYFLAG;
inline auto& KEYCODE = STATE.KEYCODE;
inline auto& ZOOMSTEPS = STATE.ZOOMSTEPS;
inline auto& PROMPTSIZE = STATE.PROMPTSIZE;
inline auto& BEAR = STATE.BEAR;
inline auto& CBEAR = STATE.CBEAR;
inline auto& EFFORT = STATE.EFFORT;
inline auto& COMMENT = STATE.COMMENT;
inline auto& OPERATOR = STATE.OPERATOR;
inline auto& HPSPACE = STATE.HPSPACE;
inline auto& CLICKINT = STATE.CLICKINT;
inline auto& TCLICK = STATE.TCLICK;
inline auto& TCLICKOLD = STATE.TCLICKOLD;
inline auto& CLKTEXT = STATE.CLKTEXT;
inline auto& SPDTEXT = STATE.SPDTEXT;
inline auto& DEADTEXT = STATE.DEADTEXT;
inline auto& HPTEXT = STATE.HPTEXT;
inline auto& HDGTEXT = STATE.HDGTEXT;
inline auto& CBRGTEXT = STATE.CBRGTEXT;
inline auto& CDSTTEXT = STATE.CDSTTEXT;
inline auto& LATTEXT = STATE.LATTEXT;
inline auto& LONGTEXT = STATE.LONGTEXT;
inline auto& CLATTEXT = STATE.CLATTEXT;
inline auto& CLONGTEXT = STATE.CLONGTEXT;
inline auto& NREC = STATE.NREC;
inline auto& TRACKFILE = STATE.TRACKFILE;
inline auto& BAKFILE = STATE.BAKFILE;
inline auto& LOGFILE = STATE.LOGFILE;
inline auto& FIXFILE = STATE.FIXFILE;
inline auto& REPFILE = STATE.REPFILE;
