// The health step of the main loop: once a second it gathers what the
// readers and the serial ports know, hands the strip's items to the window
// layer and tells every change of colour, with the time, in the message area,
// on standard output and in GPS.ERR.
#pragma once

// Cheap on every call; does its work when the second has turned. Also called
// while start-up waits for the first fix, when a receiver at the wrong speed
// shows as refused sentences.
void HEALTH_STEP();

// Back to the start of a run: nothing told, the bearing device quiet from now.
void reset_health_step();
