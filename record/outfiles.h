// Naming and creating the dated output files of a live run.
#pragma once

// Sets TRACKFILE, BAKFILE and LOGFILE from the start time and date and
// creates the three files empty; warns on the main window when it cannot.
void OPENFILE();
