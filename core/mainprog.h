// The main program: start-up and the main loop.
#pragma once

void MAIN__();
