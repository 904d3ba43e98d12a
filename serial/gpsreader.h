// The GPS sentence reader.
#pragma once

#include <cstdint>

#include "core/text.h"

// Drains every line waiting on PORT; the last usable sentence of type SENTID,
// read by LAYOUT, sets XLAT, XLONG (decimal degrees, north and east positive).
// An odd LOGSW copies every line read into the device log.
void GETLATLONGXX(double& XLAT, double& XLONG, const Text<3>& SENTID, const Text<40>& LAYOUT, int32_t LOGSW,
                  int32_t PORT);

// What the reader has made of the receiver's lines since the start (or the
// last reset), for the operator's view of the receiver's health. Every line
// read counts in `lines`; a line of the accepted type counts in `sentences`,
// and in `positions` when it set the position. The lines refused are counted
// once, in the health record's `refused` (gpshealth.h): a receiver that marks
// its sentences without a fix is not a fault of the line, and the health strip
// shows its fix apart. Kept by the main program's thread only.
struct GpsReaderCounts {
  uint64_t lines = 0;
  uint64_t sentences = 0;
  uint64_t positions = 0;
};

const GpsReaderCounts& gps_reader_counts();
// Lines of the last minute, GGA status and clock difference (gpshealth.h).
struct GpsHealthRecord;
const GpsHealthRecord& gps_health_record();
// Both of the above back to nothing read.
void reset_gps_reader_counts();
