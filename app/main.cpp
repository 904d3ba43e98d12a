// The program's entry: the window layer runs the GUI and starts the main
// program on a thread of its own.
#include "app/mainprog.h"
#include "platform/window.h"

int main(int argc, char** argv) { return run_application(argc, argv, MAIN__); }
