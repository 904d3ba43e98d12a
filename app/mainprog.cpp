// The main program. Start-up sets up the windows, reads BRONVELT2.INP, opens
// the device log, the serial ports and the output files, and obtains the
// first position (live GPS, test or replay). The main loop then runs until
// the operator closes the program. Each pass, in this order:
//   1. read the clock;
//   2. GPS poll, when the second is a new multiple of POLLINT (5): move the
//      simulated ship or read the receiver, and take the position;
//   3. the zone step: once a second, which whale fixes lie inside the
//      exclusion zone around the ship now; the alarm for a new one;
//   4. track fix, when the second is a new multiple of FIXINT: store the fix,
//      work out course and speed, notice a turn, redraw, log record "*";
//   5. course record "*" in the track file, when the minute is new and a
//      multiple of LOGINT, or the ship is turning;
//   6. the click step (at most one mouse click);
//   7. the bearing step (a bearing from the device), unless replaying;
//   8. the health step: once a second, the strip at the bottom of the frame
//      and a line for every change of its colours;
//   9. the bridge feed, when the minute is new: the young whale fixes again.
// Timed steps remember the second or minute they last acted on, so each fires
// at most once per matching second or minute.
#include "app/mainprog.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "app/config.h"
#include "app/health.h"
#include "app/steps.h"
#include "core/devicelog.h"
#include "core/freeform.h"
#include "core/numfmt.h"
#include "core/packedclock.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/tables.h"
#include "geo/greatcircle.h"
#include "platform/clock.h"
#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "plot/redraw.h"
#include "record/dataout.h"
#include "record/outfiles.h"
#include "record/recordtexts.h"
#include "record/replay.h"
#include "serial/comport.h"
#include "serial/gpsreader.h"
#include "ui/keys.h"
#include "ui/mouse.h"
#include "whales/bridgefeed.h"
#include "whales/whalefix.h"
#include "whales/zonealarm.h"
#include "whales/candidates.h"
#include "geo/units.h"

namespace {

constexpr int16_t NEVER = -1;  // no clock reading has this second or minute

// Seconds between GPS polls, in the loop and while waiting for the first fix.
// Each poll drains every line waiting at the port and keeps the last usable
// position, so a receiver that sends every second loses nothing by it.
constexpr int16_t GPS_POLL_SECONDS = 5;

// The text windows' character cell, 8 pixels wide and 15 high: the window
// layer takes the width in the upper 16 bits and the height in the lower
// (0x0008000F = 524303).
constexpr int32_t TEXT_FONT_SIZE = (8 << 16) | 15;

int16_t LASTPOLL = NEVER;    // second of the last GPS poll
int16_t LASTFIX = NEVER;     // second of the last stored fix
int16_t LASTLOGMIN = NEVER;  // minute at which the course record was last considered
int16_t LASTFEEDMIN = NEVER; // minute at which the bridge feed last sent the fixes again
double PT = 0;               // time entry of the reference fix of the latest course
RecordText OUTLINE;          // record text handed to RECORD_EVENT

// A text as written to a file: never-written characters as blanks.
std::string padded(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, n));
  out.resize(n, ' ');
  return out;
}

// The course text of the "*" records: 15 blanks, heading, speed.
void build_course_text() {
  OUTLINE = COURSE_TEXT(HEADING, SPEED);
}

void read_clock_and_date() {
  READ_CLOCK(IHR, IMIN, ISEC, I100);
  READ_DATE(IYEAR, IMONTH, IDAY);
}

int32_t packed_now() {
  read_clock_and_date();
  return PACK_TIME(IYEAR, IMONTH, IDAY, IHR, IMIN, ISEC);
}

void set_up_windows() {
  QWINSetAboutString("BRONVELT version 2.0\nWritten by the Bronvelt development team.\nWhale bearing plotter for towed hydrophone surveys.");
  WindowConfig config;
  config.font_size = TEXT_FONT_SIZE;
  std::snprintf(config.title, sizeof config.title, "%s", "Quolmira");
  if (!SETWINDOWCONFIG(config)) SETWINDOWCONFIG(config);
  SETWSIZEQQ(FRAME_UNIT, WindowGeometry{2, 0, 0, 0, 0});
  SETWSIZEQQ(MAIN_WINDOW, WindowGeometry{4, 0, 0, 43, 144});
  PROMPTSIZE = WindowGeometry{4, 60, 36, 4, 60};
  open_window(MAIN_WINDOW, "", "");
  REGISTER_MOUSE_CALLBACKS();
  REGISTER_KEYS();
}

// Waits for the receiver's first valid position, asking it at most once
// every GPS_POLL_SECONDS; gives up after ten "INVALID GPS POSITION" messages.
void wait_for_first_fix() {
  GETLATLONGXX(GPSLAT, GPSLONG, GPSID, GPSFMT, main_locals().LOGGPS, main_locals().GPSPORT);
  int messages = 1;
  while (GPSLAT == 0.0 && GPSLONG == 0.0) {
    READ_CLOCK(IHR, IMIN, ISEC, I100);
    if (ISEC != LASTPOLL && ISEC % GPS_POLL_SECONDS == 0) {
      LASTPOLL = ISEC;
      write_line(MAIN_WINDOW, " INVALID GPS POSITION");
      messages += 1;
      if (messages > 10) throw ProgramStop("");
      GETLATLONGXX(GPSLAT, GPSLONG, GPSID, GPSFMT, main_locals().LOGGPS, main_locals().GPSPORT);
    } else {
      HEALTH_STEP();
      MAIN_LOOP_WAIT();
    }
  }
}

}  // namespace

void MAIN_STARTUP() {
  NREC = 0;
  LASTPOLL = LASTFIX = LASTLOGMIN = LASTFEEDMIN = NEVER;
  PT = 0;
  reset_health_step();
  set_up_windows();

  CHOOSE_SURVEY_FOLDER();
  READ_CONFIGURATION();
  CHECK_GPS_LAYOUT();
  READ_SETTINGS();  // before any file is written: a bad value stops the run here
  TOWDIST = TOWDIST / METRES_PER_NM;  // the configuration gives metres, the plot works in nautical miles

  if (!open_device_log()) write_line(MAIN_WINDOW, " WARNING:  UNABLE TO OPEN GPS.ERR");
  std::string fmt(GPSFMT.shown());
  device_log_line(int_field(main_locals().GPSPORT, 2) + " " + padded(GPSID.shown(), 3) + "   " + padded(fmt, 40));

  // A test run takes precedence over a replay, but opens no port and no
  // output file when replay is set too.
  if (!REPLAY) {
    OPEN_COMPORT(true, main_locals().BEARPORT, SETTINGS.bearing_baud);
    if (!main_locals().TESTMODE) OPEN_COMPORT(true, main_locals().GPSPORT, SETTINGS.gps_baud);
  }
  SETBKCOLOR(WHITE);
  SETTEXTCOLOR(BLACK);
  if (!REPLAY) OPENFILE();
  // From here the run records: a close by one key or click must not end a
  // survey unasked.
  if (RECORDS_KEPT()) ask_before_closing("End the survey? Recording stops.");
  START_BRIDGE_FEED();

  SCALE = 10.0 / 60.0;
  MARKRAD = SCALE / 100.0;
  LEFTFLAG = false;
  RIGHTFLAG = false;
  KEYFLAG = false;
  ZOOMSTEPS = 0;
  TURNFLAG = true;
  NBEAR = 0;
  NWPT = 0;
  NFIX = 1;
  IMIN = 1;

  if (main_locals().TESTMODE) {
    CURLAT = 0;
    CURLONG = 0;
    LATXX[1] = 0;
    LONGXX[1] = 0;
    TIMEXX[1] = 0;
    ITSTART = packed_now();
    SIMHEAD = 360.0;
    SIMSPEED = SPEED / 3600.0;
  } else if (REPLAY) {
    REPLAY_START();
  } else {
    wait_for_first_fix();
    CURLAT = GPSLAT;
    CURLONG = GPSLONG;
    LATXX[1] = GPSLAT;
    LONGXX[1] = GPSLONG;
    ITSTART = packed_now();
    TIMEXX[1] = 0;
    OUTLINE = "BRONVELT2:  THIS IS THE FIRST POSITION";
    RECORD_EVENT(TRACK_AND_BACKUP, 'B', OUTLINE);
    OUTLINE = "BRONVELT2:  THIS IS THE FIRST POSITION";
    RECORD_EVENT(LOG_ONLY, 'B', OUTLINE);
  }

  // The position just taken is the latest one: fixes stored before the
  // loop's first poll carry the start-up time (0 after the first fix), not a
  // time before the run that would spoil the course and speed over them.
  ITNOW = ITSTART;
  TRACK_SHIP_POSITION();

  REDRAW();
  POLLINT = GPS_POLL_SECONDS;
}

void MAIN_LOOP_PASS() {
  READ_CLOCK(IHR, IMIN, ISEC, I100);

  // GPS poll.
  if (ISEC != LASTPOLL && ISEC % POLLINT == 0) {
    LASTPOLL = ISEC;
    if (main_locals().TESTMODE) {
      HEADING = SIMHEAD;
      DIST = SIMSPEED * POLLINT;
      GREATCIRCLE(CURLAT, CURLONG, GPSLAT, GPSLONG, HEADING, DIST);
    } else if (!REPLAY) {
      GETLATLONGXX(GPSLAT, GPSLONG, GPSID, GPSFMT, main_locals().LOGGPS, main_locals().GPSPORT);
    }
    if (!(GPSLAT == 0.0 && GPSLONG == 0.0)) {
      PREVLAT = CURLAT;
      PREVLONG = CURLONG;
      CURLAT = GPSLAT;
      CURLONG = GPSLONG;
      ITNOW = packed_now();
      TRACK_SHIP_POSITION();  // the towed array follows every position the ship reports
    }
  }

  // Before the track fix, so that its redraw shows the zone for the new position.
  ZONE_STEP();
  CANDIDATE_STEP();  // candidates whose bearings all left the grouping's window

  // Track fix.
  if (ISEC != LASTFIX && ISEC % FIXINT == 0) {
    LASTFIX = ISEC;
    MAKE_ROOM_FOR_FIX();
    LATXX[NFIX] = CURLAT;
    LONGXX[NFIX] = CURLONG;
    TIMEXX[NFIX] = static_cast<double>(ITNOW - ITSTART);

    // While turning the course is measured over the last fix interval, on a
    // steady course over the last three.
    long reference = 0;
    if (TURNFLAG && NFIX > 1) {
      TURNFLAG = false;
      reference = NFIX - 1;
    } else if (NFIX > 3) {
      reference = NFIX - 3;
    }
    if (reference > 0) {
      PREVLAT = LATXX[reference];
      PREVLONG = LONGXX[reference];
      PT = TIMEXX[reference];
    }

    // Both coordinates must have changed: a ship running due north or south
    // keeps its last course and speed.
    if (CURLAT != PREVLAT && CURLONG != PREVLONG && !main_locals().TESTMODE) {
      HEADING = -1.0;
      // The great circle takes longitudes as plain numbers: across the 180
      // degree meridian the ship's longitude is given as it lies from the
      // reference fix (179.99 W as 180.01), or the course would turn round.
      double lat = CURLAT, lon = PREVLONG + std::remainder(CURLONG - PREVLONG, 360.0);
      GREATCIRCLE(PREVLAT, PREVLONG, lat, lon, HEADING, DIST);
      if (NFIX > 3) SPEED = DIST / ((TIMEXX[NFIX] - PT) / 3600.0);
      if (std::fabs(HEADING - OLDHEAD) > 5.0) TURNFLAG = true;
      OLDHEAD = HEADING;
    }

    REDRAW();
    build_course_text();
    RECORD_EVENT(LOG_ONLY, '*', OUTLINE);
  }

  // Course record in the track file.
  if (IMIN != LASTLOGMIN) {
    LASTLOGMIN = IMIN;
    if (IMIN % LOGINT == 0 || TURNFLAG) {
      build_course_text();
      RECORD_EVENT(TRACK_AND_BACKUP, '*', OUTLINE);
    }
  }

  CLICK_STEP();
  if (!REPLAY) BEARING_STEP(main_locals().BEARPORT);
  HEALTH_STEP();

  // Bridge feed: a plotter started late or a lost datagram catches up.
  if (IMIN != LASTFEEDMIN) {
    LASTFEEDMIN = IMIN;
    FEED_RESEND_FIXES(packed_clock_now());
  }
}

void MAIN_LOOP_WAIT() {
  using namespace std::chrono;
  auto now = steady_clock::now();
  auto tick = milliseconds(10);
  auto next = time_point_cast<milliseconds>(now) + tick;
  next -= milliseconds(duration_cast<milliseconds>(next.time_since_epoch()).count() % 10);
  std::this_thread::sleep_until(next);
}

void MAIN__() {
  MAIN_STARTUP();
  for (;;) {
    MAIN_LOOP_PASS();
    MAIN_LOOP_WAIT();
  }
}
