// The towed array's model against tracks sailed here second by second with
// GREATCIRCLE (the truth: the ship's course at each second, and the place it
// passed the tow distance earlier), fed to the model as the live program
// feeds it (every second, full precision) or as the records give it (every
// 10 seconds, rounded to 4 decimals).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geo/greatcircle.h"
#include "locate/towed.h"

namespace {

constexpr double TOW = 300.0 / 1853.0;  // nautical miles, as the live program converts 300 m

struct Sailed {
  std::vector<double> lat, lon, course, run;  // at each second from 0: position, course, nm run
};

// A ship at `knots` from (lat, lon) on `course`, turning by `turn` degrees at
// `rate` degrees a second from `turn_at` seconds on.
Sailed sail(double lat, double lon, double course, double knots, int seconds, double turn_at = 1e9,
            double turn = 0, double rate = 1.0) {
  Sailed s;
  double turned = 0, run = 0;
  for (int t = 0; t <= seconds; ++t) {
    s.lat.push_back(lat);
    s.lon.push_back(lon);
    s.course.push_back(course);
    s.run.push_back(run);
    double step = knots / 3600.0;
    double lat2, lon2, c = course;
    GREATCIRCLE(lat, lon, lat2, lon2, c, step);
    if (lon2 > 180) lon2 -= 360;
    if (lon2 < -180) lon2 += 360;
    lat = lat2, lon = lon2, run += step;
    if (t >= turn_at && std::fabs(turned) < std::fabs(turn)) {
      const double d = std::copysign(std::min(rate, std::fabs(turn) - std::fabs(turned)), turn);
      turned += d;
      course = std::fmod(course + d + 360.0, 360.0);
    }
  }
  return s;
}

double round4(double v) { return std::round(v * 1e4) / 1e4; }

// The track as the model sees it: every `every` seconds, rounded or not.
TowedTrack feed(const Sailed& s, int every, bool rounded) {
  TowedTrack track;
  for (std::size_t t = 0; t < s.lat.size(); t += every)
    TOWED_ADD(track, static_cast<double>(t), rounded ? round4(s.lat[t]) : s.lat[t],
              rounded ? round4(s.lon[t]) : s.lon[t]);
  return track;
}

// Where the ship was when it had run `run` nautical miles, and its course.
void truth_at(const Sailed& s, double run, double& lat, double& lon, double& course) {
  std::size_t k = 1;
  while (k + 1 < s.run.size() && s.run[k] < run) ++k;
  const double f = (run - s.run[k - 1]) / (s.run[k] - s.run[k - 1]);
  double dlon = s.lon[k] - s.lon[k - 1];
  if (dlon > 180) dlon -= 360;
  if (dlon < -180) dlon += 360;
  lat = s.lat[k - 1] + f * (s.lat[k] - s.lat[k - 1]);
  lon = s.lon[k - 1] + f * dlon;
  course = s.course[k - 1];
}

double angle_off(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

double nm_apart(double lat1, double lon1, double lat2, double lon2) {
  double dlon = std::remainder(lon2 - lon1, 360.0);
  return std::hypot((lat2 - lat1) * 60.0, dlon * 60.0 * std::cos(lat1 * M_PI / 180.0));
}

// The largest axis and position errors at bearings every 7 seconds from
// `from` to `to` seconds.
void worst(const Sailed& s, const TowedTrack& track, int from, int to, double& axis_err, double& pos_err) {
  axis_err = pos_err = 0;
  for (int t = from; t <= to; t += 7) {
    double lat, lon, axis, tlat, tlon, tcourse;
    ASSERT_TRUE(TOWED_AT(track, t, TOW, lat, lon, axis));
    truth_at(s, s.run[t] - TOW, tlat, tlon, tcourse);
    axis_err = std::max(axis_err, angle_off(axis, tcourse));
    pos_err = std::max(pos_err, nm_apart(tlat, tlon, lat, lon));
  }
}

TEST(TowedArray, RoundedStraightLegsKeepTheAxisSteady) {
  struct Row {
    const char* name;
    double lat, lon, course, knots;
    int every;
  };
  const Row rows[] = {
      {"5 kn north, records every 10 s", 57.5, -7.0, 0, 5, 10},
      {"5 kn 37 deg, records every 10 s", 57.5, -7.0, 37, 5, 10},
      {"5 kn east, records every 10 s", 57.5, -7.0, 90, 5, 10},
      {"5 kn 143 deg, south latitude", -33.0, 151.5, 143, 5, 10},
      {"5 kn 301 deg, every second", 32.7, -117.2, 301, 5, 1},
      {"10 kn 270 deg, records every 10 s", 57.5, -7.0, 270, 10, 10},
      {"10 kn 200 deg, near the equator", 0.3, 20.0, 200, 10, 10},
      {"10 kn 63 deg, every second", 57.5, -7.0, 63, 10, 1},
      {"10 kn 118 deg, high latitude", 70.1, 15.0, 118, 10, 10},
  };
  for (const Row& r : rows) {
    const Sailed s = sail(r.lat, r.lon, r.course, r.knots, 1800);
    const TowedTrack track = feed(s, r.every, true);
    double axis_err, pos_err;
    worst(s, track, 400, 1790, axis_err, pos_err);
    std::printf("%-40s axis off by at most %.3f deg, hydrophones %.4f nm\n", r.name, axis_err, pos_err);
    EXPECT_LT(axis_err, 0.3) << r.name;
    EXPECT_LT(pos_err, 0.008) << r.name;  // the records' rounding: half a unit of the 4th decimal each way
  }
}

TEST(TowedArray, FollowsTheWakeThroughATurn) {
  struct Row {
    const char* name;
    double knots, turn;
    int every;
    bool rounded;
    double arc_tolerance, turn_tolerance;  // degrees: on the steady arc, anywhere in the turn
  };
  // A turn at one degree a second: at 5 knots a 90 degree turn is 230 m of
  // track, 9 records 10 seconds apart, whose rounding to 11 m leaves the
  // axis in the bend uncertain by degrees. The first tolerance holds where
  // the hydrophones are on the arc, the second anywhere, where the window
  // straddles the start or the end of the turn.
  const Row rows[] = {
      {"10 kn, 90 deg to starboard, every second", 10, 90, 1, false, 0.5, 4.0},
      {"10 kn, 90 deg to port, records", 10, -90, 10, true, 5.0, 10.0},
      {"5 kn, 45 deg to starboard, records", 5, 45, 10, true, 5.0, 10.0},
      {"5 kn, 90 deg to port, records", 5, -90, 10, true, 5.0, 10.0},
  };
  for (const Row& r : rows) {
    const Sailed s = sail(57.5, -7.0, 30, r.knots, 1500, 600, r.turn);
    const TowedTrack track = feed(s, r.every, r.rounded);
    const double window = TOWED_AXIS_SHORTEST_NM;
    double arc_err = 0, turn_err = 0;
    const double turn_from = s.run[600], turn_to = s.run[600 + static_cast<int>(std::fabs(r.turn))];
    for (int t = 500; t < 1000; t += 3) {
      double lat, lon, axis, tlat, tlon, tcourse;
      ASSERT_TRUE(TOWED_AT(track, t, TOW, lat, lon, axis));
      const double at = s.run[t] - TOW;
      truth_at(s, at, tlat, tlon, tcourse);
      EXPECT_LT(nm_apart(tlat, tlon, lat, lon), 0.008) << r.name << " at " << t;
      const double off = angle_off(axis, tcourse);
      turn_err = std::max(turn_err, off);
      if (at - window > turn_from && at + window < turn_to) arc_err = std::max(arc_err, off);
    }
    std::printf("%-42s axis off by at most %.3f deg on the arc, %.3f deg in the turn\n", r.name, arc_err, turn_err);
    EXPECT_LT(arc_err, r.arc_tolerance) << r.name;
    EXPECT_LT(turn_err, r.turn_tolerance) << r.name;
  }
}

TEST(TowedArray, TheAxisIsUncertainWhileTheArraySwings) {
  // Records every 10 s through a 90 degree turn at 10 knots: on the legs
  // the axis is as sure as the rounding and the window leave it; on the
  // hydrophones' arc, uncertain by the most.
  const Sailed s = sail(57.5, -7.0, 30, 10, 1500, 600, 90);
  const TowedTrack track = feed(s, 10, true);
  const double turn_from = s.run[600], turn_to = s.run[690];
  for (int t = 300; t < 1500; t += 5) {
    const double at = s.run[t] - TOW, a_minute_ago = s.run[t - 60] - TOW;
    double lat, lon, axis;
    ASSERT_TRUE(TOWED_AT(track, t, TOW, lat, lon, axis));
    const double sd = TOWED_AXIS_SD(track, t, TOW, axis);
    // (A window straddling the bend starts the axis round a little early.)
    if (at < turn_from - 0.2 || a_minute_ago > turn_to + 0.2) {
      EXPECT_LT(sd, 0.5) << "on a leg at " << t;
    } else if (at > turn_from + 0.05 && at < turn_to) {
      EXPECT_EQ(sd, TOWED_SWING_SD_MAX) << "on the arc at " << t;
    }
    EXPECT_GE(sd, 0.0);
    EXPECT_LE(sd, TOWED_SWING_SD_MAX);
  }
  // No track, no axis: nothing is known to be uncertain.
  EXPECT_EQ(TOWED_AXIS_SD(TowedTrack{}, 30, TOW, 0.0), 0.0);
}

TEST(TowedArray, CrossesTheAntimeridianAsAnywhere) {
  for (double course : {90.0, 270.0, 45.0}) {
    const double lon0 = course == 270.0 ? -179.97 : 179.97;
    const Sailed s = sail(10.0, lon0, course, 10, 600);
    const TowedTrack track = feed(s, 10, true);
    double axis_err, pos_err;
    worst(s, track, 200, 590, axis_err, pos_err);
    EXPECT_LT(axis_err, 0.3) << course;
    EXPECT_LT(pos_err, 0.008) << course;
    double lat, lon, axis;
    ASSERT_TRUE(TOWED_AT(track, 590, TOW, lat, lon, axis));
    EXPECT_LE(std::fabs(lon), 180.0);
  }
}

TEST(TowedArray, TrackShorterThanTheTowStreamsAsternOfTheFirstLeg) {
  const Sailed s = sail(57.5, -7.0, 60, 10, 40);  // 0.11 nm run, less than the tow
  const TowedTrack track = feed(s, 10, false);
  double lat, lon, axis;
  ASSERT_TRUE(TOWED_AT(track, 40, TOW, lat, lon, axis));
  EXPECT_LT(angle_off(axis, 60), 0.01);
  // Straight astern of the first position by what the tow still lacks.
  double back = 240.0, d = TOW - s.run[40], elat, elon;
  double lat0 = s.lat[0], lon0 = s.lon[0];
  GREATCIRCLE(lat0, lon0, elat, elon, back, d);
  EXPECT_LT(nm_apart(elat, elon, lat, lon), 1e-4) << lat << " " << lon;
}

TEST(TowedArray, PositionsOutOfTurnAndAShipAtRest) {
  TowedTrack track;
  double lat, lon, axis;
  EXPECT_FALSE(TOWED_AT(track, 0, TOW, lat, lon, axis));
  EXPECT_FALSE(TOWED_SHIP_AT(track, 0, lat, lon));
  // At rest: no distance run, no axis, however often the position comes.
  for (int t = 0; t < 100; ++t) EXPECT_TRUE(TOWED_ADD(track, t, 57.5, -7.0));
  EXPECT_EQ(track.along.back(), 0.0);
  EXPECT_FALSE(TOWED_AT(track, 99, TOW, lat, lon, axis));
  ASSERT_TRUE(TOWED_SHIP_AT(track, 50, lat, lon));
  EXPECT_NEAR(lat, 57.5, 1e-9);
  // Under way north: 0.5 nm in 180 s. A second position in one second
  // replaces the first; an earlier one is left out.
  EXPECT_TRUE(TOWED_ADD(track, 279, 57.5 + 0.3 / 60, -7.0));
  EXPECT_TRUE(TOWED_ADD(track, 279, 57.5 + 0.5 / 60, -7.0));
  EXPECT_FALSE(TOWED_ADD(track, 200, 58.0, -7.0));
  EXPECT_NEAR(track.along.back(), 0.5, 1e-9);
  ASSERT_TRUE(TOWED_AT(track, 279, 0.2, lat, lon, axis));
  EXPECT_NEAR(lat, 57.5 + 0.3 / 60, 1e-9);
  EXPECT_LT(angle_off(axis, 0), 1e-6);
  // Before the ship moved the hydrophones were astern of its resting place.
  ASSERT_TRUE(TOWED_AT(track, 50, 0.2, lat, lon, axis));
  EXPECT_NEAR(lat, 57.5 - 0.2 / 60, 1e-9);
}

TEST(TowedArray, TwelveHoursAtOneFixASecondAppendWithoutCopying) {
  TowedTrack track;
  TOWED_ADD(track, 0, 57.5, -7.0);
  const auto* first = track.at.data();
  for (int t = 1; t < 12 * 3600; ++t) TOWED_ADD(track, t, 57.5, -7.0 + t * 1e-5);
  EXPECT_EQ(track.at.data(), first);
  EXPECT_EQ(track.time.size(), 12u * 3600u);
}

}  // namespace
