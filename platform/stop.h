// Ending the program from the main program's thread, and the lock that lets
// a record being written finish before the program ends.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string_view>

// Thrown by stop_program; the main program's thread ends on it, and the
// window layer shows the message and ends the program.
struct ProgramStop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown to end the program with status 0 from the main program's thread,
// without a message: the operator chose to go elsewhere (the demo).
struct ProgramDone {};

// Stops the program with a message for the operator (a record that cannot be
// written, an unreadable configuration file, ...). The message goes to the
// main window first.
[[noreturn]] void stop_program(std::string_view message);

// Held while a record is being appended to the output files; the window
// layer takes it before it ends the program, so that a record being written
// is finished first.
std::mutex& record_write_mutex();

// Routines the window layer runs when the program ends, whichever way it ends
// (the window closed, a signal, a stop), after a record being written is
// finished: a feed that must send what it holds, for instance. Each is run
// once, last registered first.
void at_program_end(void (*routine)());
void run_program_end_routines();
