#!/usr/bin/env bash
# F5 in a real terminal: each page of hits shows as the screen model has it
# (tolv-replay after the same keys), although the walk draws the screen and
# asks the keyboard only every so often; and an ESC typed while the walk
# runs still stops it, with fewer hits than there are.
# Usage: term_search.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_search
. "$(dirname "$0")/lib/tolv_pane.sh"

start_pane 80 25
# 2,000 directories with a hit each: 96 pages of 21 hits.
mkdir -p "$WORK"/c/T{0..19}/S{0..99}
touch -d "1991-03-14 10:00" "$WORK"/c/T{0..19}/S{0..99}/HIT.TXT
sleep 2.1  # directory times are trusted once two seconds old

# The second page, as the screen model shows it.
(cd "$WORK/c" && TOLV_DRIVES="C=$WORK/c;D:ro=$WORK/d" TOLV_PRINTER="$WORK/lpt.prn" LC_ALL=C.UTF-8 \
  "$(dirname "$TOLV")/tolv-replay" '{F5}*.TXT{Enter} ' >"$WORK/replay.out" 2>/dev/null)
sed -n '/^--- screen ---$/h; /^--- screen ---$/!H; ${x;p}' "$WORK/replay.out" | sed 1d | head -25 |
  sed 's/ *$//' >"$WORK/model"
grep -qF "PRESS ANY KEY TO CONTINUE" "$WORK/model" || fail "the replay did not stop at the second page"

run_tolv modes
expect_screen "F1 = FUNCTION BOX" "the list" || finish
T send-keys -t tolv F5
expect_screen "ENTER SEARCH FILENAME" "the question"
T send-keys -t tolv "*.TXT" Enter
expect_screen "PRESS ANY KEY TO CONTINUE" "the first page"
T send-keys -t tolv Space
if ! wait_until 'screen | sed "s/ *$//" | cmp -s - "$WORK/model"'; then
  fail "the second page is not the screen model's"
  diff <(screen | sed 's/ *$//') "$WORK/model" | head -10
fi
# The page answered and an ESC typed at once, while the walk runs: it stops
# early.
T send-keys -t tolv Space Escape
expect_screen "FILE(S) FOUND - PRESS ANY KEY" "ESC during the walk"
found=$(screen | grep -o '[0-9]* FILE(S) FOUND' | grep -o '^[0-9]*')
[ -n "$found" ] && [ "$found" -lt 2000 ] || fail "ESC did not stop the walk: ${found:-no} files found"
T send-keys -t tolv Space
expect_screen "F1 = FUNCTION BOX" "the list at the end"
T send-keys -t tolv Escape
expect_screen "Press any Key to Exit" "leaving"
T send-keys -t tolv x
expect_restored "the end" modes

finish
