// Stale positions from the gaps in a track's times (see staleness.h).
#include "locate/staleness.h"

#include <algorithm>
#include <cmath>
#include <vector>

double POSITION_AGE(const TowedTrack& TRACK, double TIME) {
  // The times must ascend. With times 10 and 20, TIME 20 gives age 0, TIME 19 gives 9 and TIME 9
  // gives infinity.
  const auto after = std::upper_bound(TRACK.time.begin(), TRACK.time.end(), TIME);
  if (after == TRACK.time.begin()) return INFINITY;
  return TIME - *(after - 1);
}

double POSITION_SPACING(const TowedTrack& TRACK) {
  if (TRACK.time.size() < 2) return 0;
  std::vector<double> gaps;
  for (std::size_t i = 1; i < TRACK.time.size(); ++i) gaps.push_back(TRACK.time[i] - TRACK.time[i - 1]);
  // An even number of gaps gives the upper middle one: 1, 1, 5, 9 gives 5.
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
  return gaps[gaps.size() / 2];
}
