// The status bar along the bottom of the frame, below the message area: a
// row of short items, each shown in its tone. The main program sets the items
// whenever it likes, from its own thread, and never waits: the GUI takes the
// newest set on its own time.
#pragma once

#include <string>
#include <vector>

// plain: no judgement (grey); good, doubtful, bad: green, amber, red.
enum class StatusTone { plain, good, doubtful, bad };

struct StatusItem {
  std::string text;
  StatusTone tone = StatusTone::plain;
  bool operator==(const StatusItem&) const = default;
};

// Replaces the items shown. Cheap when nothing changed.
void set_status_items(const std::vector<StatusItem>& items);
