// Whether the latest operator prompt got an entry. It did not when the
// program is closing while the prompt waits; the panel action then leaves
// the shared state and the records alone.
#pragma once

bool prompt_was_answered();
