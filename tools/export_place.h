// Putting an export in place whole or not at all. GDAL's writers of KML, GPX
// and GeoJSON do not look at what their writes return, so on a full disk they
// leave a cut file and report nothing. The export is therefore written into
// GDAL's memory files first; this copies each one beside its target with
// writes whose every result is checked, syncs it, and renames it over the
// target only when every file of the export is whole. The old export stays
// until then.
#pragma once

#include <string>
#include <vector>

// A file of the export: its bytes and where it goes.
struct ExportFile {
  std::string target;  // path the user asked for (or its per-layer sibling, or a sidecar)
  std::string bytes;
};

// Writes each file to a temporary file in its target's directory, syncs and
// closes it, then renames all of them into place. Without `force`, a target
// that exists (even one that appeared meanwhile) is never replaced. On any
// failure nothing new is left behind (the temporary files are removed, and
// targets that did not exist before are removed again) and `error` names
// the file and the reason.
bool place_export(const std::vector<ExportFile>& files, bool force, std::string& error);
