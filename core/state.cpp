// The one instance of the shared tracking state.
#include "core/state.h"

#include <new>

#include "core/tables.h"

SharedState STATE;

void RESET_STATE() {
  // The click flags are atomics and cannot be assigned as a whole, so the
  // instance is built anew in place.
  STATE.~SharedState();
  new (&STATE) SharedState();
  reset_table_warnings();
}
