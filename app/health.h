// The health step of the main loop: once a second it gathers what the
// readers and the serial ports know, hands the strip's items to the window
// layer and tells every change of colour, with the time, in the message area,
// on standard output and in GPS.ERR, and keeps each as an H record of the fix
// file: the run's health history, which no restart rewrites.
#pragma once

#include <string>

// Cheap on every call; does its work when the second has turned. Also called
// while start-up waits for the first fix, when a receiver at the wrong speed
// shows as refused sentences.
void HEALTH_STEP();

// The strip's last item, the exclusion zone in force as bronvelt.conf set it
// ("ZONE 300 M, 200 M ASTERN", "ZONE 500 M", "NO ZONE"), so the operator
// sees the radius before any alarm. Empty in a replay, where no zone works.
std::string ZONE_ITEM_TEXT();

// Back to the start of a run: nothing told, the bearing device quiet from now.
void reset_health_step();
