// The GPS sentence reader: called at start-up until the first fix and at every
// GPS poll of the main loop. It drains every line waiting on the receiver's
// port; the last usable sentence of the configured type sets the position.
// On each line: copy it to the device log when asked; if it is of the accepted
// type, copy its fields too, lay them out, and take the position when the
// sentence is a position the ship can have, not marked invalid by the
// receiver, and any checksum matches; count what each line gave. A sentence whose
// fields do not fit the layout (a receiver without a fix sends empty fields,
// so its commas fall into the number columns) gives no position but does not
// stop the draining: otherwise every such sentence would hold up one poll,
// and after a loss of fix the ship would trail minutes behind its receiver.
#include "serial/gpsreader.h"

#include <algorithm>

#include "core/devicelog.h"
#include "platform/serial.h"
#include "serial/gpshealth.h"
#include "serial/gpslayout.h"

namespace {

GpsReaderCounts counts;
GpsHealthRecord health;

// Reads the next line into BUFFER; n is its length. Copies it to the device
// log when LOGSW is odd. Returns the port's result code.
int32_t read_gps_line_from_port(int32_t PORT, Text<1024>& BUFFER, int32_t& n, int32_t LOGSW) {
  n = 0;
  const int32_t rc = SPORT_READ_LINE(PORT, BUFFER.data(), BUFFER.size(), n);
  n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(BUFFER.size()));
  if (rc == 0) ++counts.lines;
  if (LOGSW & 1) device_log_line(BUFFER.sub(1, static_cast<std::size_t>(n)));
  return rc;
}

}  // namespace

const GpsReaderCounts& gps_reader_counts() { return counts; }

const GpsHealthRecord& gps_health_record() { return health; }

void reset_gps_reader_counts() {
  counts = GpsReaderCounts{};
  health = GpsHealthRecord{};
}

void GETLATLONGXX(double& XLAT, double& XLONG, const Text<3>& SENTID, const Text<40>& LAYOUT, int32_t LOGSW,
                  int32_t PORT) {
  bool waiting = false;
  int32_t count = 0;
  SPORT_PEEK_LINE(PORT, waiting, count);
  if (!waiting) return;
  Text<1024> BUFFER;
  int32_t n = 0;
  int32_t rc = read_gps_line_from_port(PORT, BUFFER, n, LOGSW);
  while (waiting && rc == 0) {
    const std::string_view line = BUFFER.sub(1, static_cast<std::size_t>(n));
    const GpsLineResult r = read_gps_line(line, SENTID, LAYOUT);
    note_gps_line(health, line, r, serial_last_line_arrival(PORT));
    if (r.accepted_type) {
      if (LOGSW & 1) device_log_line(r.fields.raw());
      ++counts.sentences;
      if (r.has_position) {
        XLAT = r.lat;
        XLONG = r.lon;
        ++counts.positions;
      }
    }
    waiting = false;
    SPORT_PEEK_LINE(PORT, waiting, count);
    if (waiting) rc = read_gps_line_from_port(PORT, BUFFER, n, LOGSW);
  }
}
