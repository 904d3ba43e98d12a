// Appending one record line to an existing output file, durably.
#pragma once

#include <string>

// Opens the existing file NAME for appending, writes LINE in one piece,
// flushes it to disk (fsync) and closes the file. Returns an empty string when
// done, otherwise what went wrong; a write that stops short is undone, so the
// file keeps whole records only.
std::string append_line_durably(const std::string& name, const std::string& line);
