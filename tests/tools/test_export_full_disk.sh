#!/usr/bin/env bash
# bronvelt-export onto a disk that fills up: on a small tmpfs of its own,
# nearly full, every format fails with status 1 and a message naming the file,
# and leaves nothing that looks like an export (no cut file, no temporary);
# a failed --force keeps the old export as it was; with room again --force
# replaces it. The tmpfs needs a mount namespace: as root, or as a user where
# unprivileged user namespaces are allowed; elsewhere the test is skipped.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
export BUILD_DIR SOURCE_DIR

if [ -z "${BRONVELT_IN_NAMESPACE:-}" ]; then
  for how in "-m" "-rm"; do
    if unshare $how true 2>/dev/null; then
      BRONVELT_IN_NAMESPACE=1 exec unshare $how bash "$0"
    fi
  done
  echo "SKIP: no mount namespace here (neither root nor user namespaces): cannot make a small tmpfs" >&2
  exit 77
fi

EXPORT=$BUILD_DIR/bronvelt-export
WORK=$(mktemp -d /tmp/bronvelt-full-XXXXXX)
DISK=$WORK/disk
mkdir "$DISK"
trap 'umount "$DISK" 2>/dev/null; rm -rf "$WORK"' EXIT
if ! mount -t tmpfs -o size=1m tmpfs "$DISK" 2>"$WORK/mount.txt"; then
  echo "SKIP: cannot mount a tmpfs: $(cat "$WORK/mount.txt")" >&2
  exit 77
fi
cp "$SOURCE_DIR"/tests/survey/fixtures/{VELT0904.315,LOG_0904.315,FIX_0904.315,BRONVELT2.INP} "$WORK/"
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Leaves `kib` KiB free on the disk: less than any whole export of the survey.
fill_to() { # kib
  rm -f "$DISK/filler"
  local free
  free=$(df -k --output=avail "$DISK" | tail -1)
  dd if=/dev/zero of="$DISK/filler" bs=1k count=$((free - $1)) status=none
}
files_on_disk() { (cd "$DISK" && ls -A | grep -v '^filler$' || true); }

fill_to 8
for ext in gpkg kml gpx geojson csv; do
  set +e
  "$EXPORT" VELT0904.315 -o "$DISK/s.$ext" 2>err.txt
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$ext on a full disk: exit $status, want 1 ($(cat err.txt))"
  grep -q "$DISK/s" err.txt || fail "$ext: the message names no file: $(cat err.txt)"
  grep -qi 'no space' err.txt || fail "$ext: the message gives no reason: $(cat err.txt)"
  left=$(files_on_disk)
  [ -z "$left" ] || fail "$ext on a full disk left: $left"
done

# A forced export that fails keeps the old one, byte for byte.
rm -f "$DISK/filler"
for ext in kml geojson; do
  "$EXPORT" VELT0904.315 -o "$DISK/old.$ext" 2>err.txt || fail "$ext with room: $(cat err.txt)"
done
(cd "$DISK" && md5sum old*) >before.txt
fill_to 8
for ext in kml geojson; do
  set +e
  "$EXPORT" VELT0904.315 -o "$DISK/old.$ext" --force 2>err.txt
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "--force $ext on a full disk: exit $status, want 1"
done
(cd "$DISK" && md5sum old*) >after.txt
cmp -s before.txt after.txt || fail "a failed --force changed the old export: $(diff before.txt after.txt)"
[ "$(files_on_disk | grep -vc '^old')" -eq 0 ] || fail "a failed --force left: $(files_on_disk)"

# With room again --force replaces it, and what it leaves opens.
rm -f "$DISK/filler"
"$EXPORT" VELT0904.315 -o "$DISK/old.kml" --force 2>err.txt || fail "--force with room: $(cat err.txt)"
ogrinfo -q -so "$DISK/old.kml" >/dev/null || fail "the replaced KML does not open"
[ -z "$(cd "$DISK" && ls -A | grep partial || true)" ] || fail "temporaries left after a forced export"
echo "export full disk: ok"
