// Replay of a recorded track file onto the plot.
#pragma once

// The "USER" window the replay asks its two questions in.
constexpr int REPLAY_WINDOW = 10;
// Title of the window, named "USER", in which the replay asks its questions.
constexpr const char* REPLAY_TITLE = "Get REPLAY file specifications";

// Asks for the file and the time limit in the "USER" window and rebuilds the
// track and the bearing lines from the file.
void GETREPLAY();

// The replay branch of start-up: GETREPLAY, then the ship stands at the last
// replayed fix (CURLAT, CURLONG = LATXX(NFIX), LONGXX(NFIX)); ITSTART stays 0.
void REPLAY_START();
