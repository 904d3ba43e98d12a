// Bearings taken while the ship's position was stale. The hydrophones of
// such a bearing are placed by a position that stopped coming (a GPS gap):
// the fit leaves them out and says how many. The track's own times tell:
// positions are appended only when the GPS gives one.
#pragma once

#include "locate/towed.h"

// Seconds from the newest position of TRACK at or before TIME to TIME;
// infinite before the first position.
double POSITION_AGE(const TowedTrack& TRACK, double TIME);

// The median spacing of the track's positions, seconds (0 with fewer than
// two). Live, every position reaches the track and a bearing is stale when
// its position is older than the health strip's red age; a recorded track
// holds one position per recording interval, so there a position must be
// older than the red age plus that spacing.
double POSITION_SPACING(const TowedTrack& TRACK);
