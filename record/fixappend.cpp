// Records appended to the fix file of the run (a whale fix, a withdrawal, a
// change of the devices' health), stamped with the computer's clock and the
// ship's position.
#include <mutex>
#include <string>

#include "core/state.h"
#include "platform/stop.h"
#include "record/appendline.h"
#include "record/dataout.h"
#include "record/fixfile.h"
#include "record/recordtime.h"

namespace {

// The record's time, date and the ship's position now.
void stamp_record(FixRecord& record) {
  int16_t year = 0, month = 0, day = 0;
  read_record_moment(year, month, day);
  record.hour = IHR;
  record.minute = IMIN;
  record.second = ISEC;
  record.month = month;
  record.day = day;
  record.year = (year - 1900) % 100;
  record.ship_lat = CURLAT;
  record.ship_lon = CURLONG;
}

void append_record(const std::string& line) {
  const std::string name(FIXFILE.trimmed());
  const std::string why = [&] {
    // The window layer takes this lock before it ends the program, so a fix
    // is never left half written.
    std::lock_guard<std::mutex> lock(record_write_mutex());
    return append_line_durably(name, line + '\n');
  }();
  if (!why.empty()) stop_program("  ERROR:  UNABLE TO WRITE RECORD TO OUTPUT FILE " + name + " (" + why + ")");
}

}  // namespace

void RECORD_WHALE_FIX(FixRecord& record) {
  if (!RECORDS_KEPT()) return;
  stamp_record(record);
  append_record(fix_record_line(record));
}

void RECORD_HEALTH_CHANGE(int ITEM, const std::string& LEVEL, const std::string& TEXT) {
  if (!RECORDS_KEPT() || FIXFILE.trimmed().empty()) return;
  HealthChange change;
  change.stamp.code = HEALTH_CODE;
  change.stamp.number = ITEM;
  stamp_record(change.stamp);
  change.level = LEVEL;
  change.text = TEXT;
  append_record(health_record_line(change));
}
