#!/usr/bin/env bash
# Live tracking on the real program: GPS mode from the first fix with the
# device simulator as the receiver, on a clock ten times as fast. The track,
# backup and log files must hold the first-position records, a log record at
# every fix second, course records at the minutes that are multiples of the
# log interval and at every minute while the ship turns; a bearing from the
# device must become a "D" record and red lines along both candidate bearings.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1   # bearing device
make_device 2   # GPS receiver
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
CHECK="python3 $SOURCE_DIR/tests/e2e/plot_check.py"

# Fix every 10 s, course record every 5 min; the ship steams east at 10 knots
# and from 2 minutes on turns to starboard by 10 degrees every 10 seconds for
# 80 seconds, ending on a course of 170.
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 1 "F, 10.0" F
turns=()
for t in 120 130 140 150 160 170 180 190; do turns+=(--turn "$t,10"); done
faketime -f '@2026-03-15 09:04:50 x10' "$BUILD_DIR/devsim" --gps dev2 --start 57.5,-7.0 --course 90 \
  --speed 10 "${turns[@]}" 2>devsim.err &
E2E_PIDS+=($!)
start_program '@2026-03-15 09:04:50 x10' out.txt

# The files are named by the minute of the start, 09:04 or 09:05 when the
# first fix comes late on a loaded machine.
track_written() { compgen -G 'VELT090[45].315' >/dev/null && test -s "$(compgen -G 'VELT090[45].315' | head -1)"; }
wait_for 20 track_written || fail "no track file: $(cat out.txt)"
TRACK=$(compgen -G 'VELT090[45].315' | head -1)
BACKUP=BAK_${TRACK#VELT} LOG=LOG_${TRACK#VELT}
minute_reached() { grep -q '^...\* 0910' $TRACK; }
wait_for 60 minute_reached || fail "no course record at 09:10: $(cat $TRACK)"

# The first-position records.
sed -n 1p $TRACK | grep -q '^  1B 090[45].. 031526   57.5000   -[67]\.[0-9]\{4\} BRONVELT2:  THIS IS THE FIRST POSITION$' ||
  fail "track file starts with: $(head -1 $TRACK)"
sed -n 1p $LOG | grep -q '^  2B 090[45].. 031526   57.5000   -[67]\.[0-9]\{4\} BRONVELT2:  THIS IS THE FIRST POSITION$' ||
  fail "log file starts with: $(head -1 $LOG)"

# A log record at every stored fix: seconds 00, 10, ..., 50, each second once.
# About 30 fix seconds pass before 09:10; on a loaded machine the loop can
# miss a fix second of the ten-times clock (a tenth of a real second), which
# the loop skips by design, so a few may be missing.
fix_times=$(grep '^...\*' $LOG | cut -c6-11)
[ "$(echo "$fix_times" | wc -l)" -ge 24 ] || fail "only $(echo "$fix_times" | wc -l) fixes logged"
echo "$fix_times" | grep -v '0$' && fail "a fix at a second that is no multiple of 10"
[ -z "$(echo "$fix_times" | uniq -d)" ] || fail "two fixes in one second"

# Course records in the track file: at 09:05 and 09:10 (multiples of 5), at
# 09:07 and 09:08 while turning, not at 09:06 or 09:09 on a steady course.
minutes=$(grep '^...\*' $TRACK | cut -c6-9 | sort -u | tr '\n' ' ')
for m in 0905 0907 0908 0910; do
  [[ " $minutes" == *" $m "* ]] || fail "no course record in minute $m (minutes: $minutes)"
done
for m in 0906 0909; do
  [[ " $minutes" == *" $m "* ]] && fail "a course record in minute $m on a steady course (minutes: $minutes)"
done
# The course records carry the heading and speed: 170 degrees, 10 knots at the end.
last=$(grep '^...\*' $TRACK | tail -1)
awk -v h="${last:54:5}" -v s="${last:59:5}" 'BEGIN { exit !(h >= 168 && h <= 172 && s >= 9.5 && s <= 10.5) }' ||
  fail "last course record: $last"

# One bearing of 60 degrees from the device: on a course of 170 its lines run
# along 110 and 230 degrees true, both south of the ship.
printf '$60.0#' >dev1
bearing_recorded() { grep -q '^...D.*  60.0$' $TRACK; }
wait_for 10 bearing_recorded || fail "no D record for the bearing: $(tail -3 $TRACK)"
# The repaint reaches the screen a moment after the record: look until the
# lines show, for up to 10 s.
RED="255 0 0"
lines_shown() {
  import -window root plot.png
  read -r sx sy < <($CHECK centre plot.png) || return 1
  for b in 110 230; do
    n=$($CHECK ray plot.png "$sx" "$sy" $b $RED)
    [ "$n" -ge 40 ] || return 1
  done
}
wait_for 10 lines_shown || fail "only $n red pixels along $b degrees from the ship at ${sx:-?},${sy:-?}"
n=$($CHECK half plot.png "$sx" "$sy" $RED)
[ "$n" -eq 0 ] || fail "$n red pixels north of the ship, where no bearing line runs"

cmp -s $TRACK $BACKUP || fail "the backup differs from the track file"
stop_program
echo "live_gps: 6 passed, 0 failed"
