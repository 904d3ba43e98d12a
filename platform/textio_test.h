// Test hooks of the text lines (built into the test library only): the lines
// written so far per window, and typed lines handed to the next reads before
// the window layer or standard input is asked.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> written_lines(int unit);
// Forgets the written lines and drops the queued typed ones.
void clear_written_lines();
void queue_typed_line(std::string line);
