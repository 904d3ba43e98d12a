// Text files the program and its tools read (a replayed track file, the fix
// file beside it, a recorded survey's files): opened only when they are
// regular files, read a line at a time with a bound on what a line may hold.
// A FIFO put where a track file should be would hold the reader for good, a
// link to /dev/zero would grow a line without end; neither is a record file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// Longest line kept. A record is at most a few hundred characters; a line
// longer than this is no record and is passed over as one.
constexpr std::size_t TEXT_LINE_LIMIT = 4096;

// The file opened for reading, or nullptr with `why` saying why (the
// system's reason, or "not a regular file"). Never waits on the file.
std::FILE* open_regular_file(const std::string& path, std::string& why);

// Reads the next line into `line`, without its line end (LF, and a CR before
// it). At most `limit` characters are kept: the rest of a longer line is
// read past and dropped, and `cut` says so.
enum class LineRead { LINE, END, FAILED };
LineRead read_text_line(std::FILE* file, std::string& line, bool& cut, std::size_t limit = TEXT_LINE_LIMIT);

// Reads the whole file at `path`, each line (as read_text_line gives it)
// handed to `each` with its number from 1 and whether it was cut. What went
// wrong, if anything, is in `why` (the system's reason).
enum class FileRead { DONE, CANNOT_OPEN, CANNOT_READ };
FileRead read_text_lines(const std::string& path,
                         const std::function<void(long number, const std::string& line, bool cut)>& each,
                         std::string& why);

// The whole text of the file at `path`, with its line ends as they are.
FileRead read_text_file(const std::string& path, std::string& text, std::string& why);
