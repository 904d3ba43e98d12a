// The main program: start-up from the configuration file, then the main loop
// for the rest of the run.
#pragma once

// Start-up and the endless main loop; ends only with the program.
void MAIN__();

// The pieces of MAIN__, for tests: start-up up to and including the first
// REDRAW, and one pass of the main loop (without its wait).
void MAIN_STARTUP();
void MAIN_LOOP_PASS();

// Waits for the next 10 ms tick, so that an idle loop leaves the processor
// to others and still sees every second and minute.
void MAIN_LOOP_WAIT();
