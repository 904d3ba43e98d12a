#!/usr/bin/env bash
# Bearings from the device, end to end: the real program in GPS mode with the
# device simulator as its GPS receiver and its bearing device, both on
# pseudo-terminals and on a clock ten times as fast. Every bearing message
# must reach the device log (raw bytes, text, value) and come out as a "D"
# record in the track file and its backup.
source "$(dirname "$0")/lib.sh"
export QT_QPA_PLATFORM=offscreen
cd "$WORK"

make_device 1   # bearing device
make_device 2   # GPS receiver
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 1 "F, 10.0" F

faketime -f '+0 x10' "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 --rmc \
  --start 57.5,-7.0 --course 90 --speed 10 --whale 57.52,-6.9 --bearing-every 7 \
  2>devsim.err &
E2E_PIDS+=($!)
start_program '@2026-03-15 09:04:50 x10' out.txt

d_records() { cat VELT* 2>/dev/null | grep -c '^...D' || true; }
enough_records() { [ "$(d_records)" -ge 6 ]; }
wait_for 90 enough_records ||
  fail "fewer than 6 bearing records after 90 s: $(d_records); program said: $(cat out.txt)"
stop_program

track=$(ls VELT*)
backup=$(ls BAK_*)
cmp -s "$track" "$backup" || fail "the backup differs from the track file"
head -1 "$track" | grep -q '^  1B.*BRONVELT2:  THIS IS THE FIRST POSITION$' || fail "first record: $(head -1 "$track")"

# The device log: each message the reader took is followed by its text and
# its value; the value, laid out in 5 columns with 1 decimal, is the text of
# a D record, in the same order.
awk '
  /^\$[0-9.]+#$/ { raw = substr($0, 2, length($0) - 2); getline text; getline value
                   if (text != " " raw) { print "text line " NR ": \"" text "\" after " $0; bad = 1 }
                   if (value + 0 != raw + 0) { print "value line " NR ": \"" value "\" after " $0; bad = 1 }
                   printf "%5.1f\n", value }
  END { exit bad }' GPS.ERR >logged.txt || fail "device log: $(cat logged.txt)"
grep '^...D' "$track" | cut -c40- >recorded.txt
[ -s recorded.txt ] || fail "no D records"
# A burst that arrived while the program waited for its first fix is purged
# unlogged; every message logged is recorded, one for one.
diff logged.txt recorded.txt >/dev/null ||
  fail "D records differ from the bearings in the device log: $(diff logged.txt recorded.txt)"
while read -r b; do
  awk -v b="$b" 'BEGIN { exit !(b >= 0 && b <= 180) }' || fail "bearing out of range: $b"
done <recorded.txt

echo "bearing_device: $(wc -l <recorded.txt) bearings logged and recorded"
