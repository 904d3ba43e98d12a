// The exclusion-zone alarm. While the ship's work can harm animals, a whale
// fixed inside the zone (a circle around the ship, or around a source towed
// astern) must reach the operator at once and stay in front of them until
// they have seen it: a red banner over the plot, the zone drawn, the bell, a
// line in the message area and on standard output, and a record in the fix
// file. The operator acknowledges it (a click on the banner, key A or the
// Whale menu), which is recorded too. Nothing of this happens in a replay.
#pragma once

// Finds the whale fixes no older than DEADTIME whose 95 % region meets the
// zone now (an ambiguous fix by either of its solutions) and keeps them in ZONEXX,
// closest first, for the banner. A fix inside for the first time raises the
// alarm (reported, recorded, the bell rung), whether or not the alarm is
// already up; a fix raises it once only. A fix that ages out or that the
// zone leaves behind drops off the banner, but the alarm stays up until it is
// acknowledged. True when the banner or the zone on the plot must be drawn
// again.
bool ZONE_CHECK();

// The main loop's step: ZONE_CHECK once a clock second (the ship moves, fixes
// age, the age limit changes) and a redraw when the banner changed.
void ZONE_STEP();

// Takes the alarm down and records the acknowledgement with its time.
// Nothing happens while no alarm is up. The caller redraws.
void ACKNOWLEDGE_ALARM();
