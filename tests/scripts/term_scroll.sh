#!/usr/bin/env bash
# The list moved by one entry at a time in a real terminal: where the
# terminal can scroll a part of its screen, tolv has it move the rows and
# the terminal shows the same screen, colours included, as one that cannot,
# and as the screen model itself (tolv-replay) after the same keys.
# Usage: term_scroll.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_scroll
. "$(dirname "$0")/lib/tolv_pane.sh"
if ! command -v tic >/dev/null 2>&1 || ! infocmp xterm-256color >/dev/null 2>&1; then
  echo "$NAME: tic or the xterm-256color description is missing; skipped"
  exit 77
fi

start_pane 80 25
for i in $(seq -w 0 59); do
  head -c $((1000 + 617 * 10#$i)) /dev/zero >"$WORK/c/report$i.txt"
  touch -d "1991-03-14 10:$i" "$WORK/c/report$i.txt"
done
# An xterm without a scroll region and without inserting or deleting lines.
mkdir -p "$WORK/terminfo"
printf 'tolv-noscroll|xterm that cannot move rows,\n\tcsr@, ind@, ri@, il1@, dl1@, il@, dl@, indn@, rin@,\n\tuse=xterm-256color,\n' \
  >"$WORK/noscroll.src"
tic -x -o "$WORK/terminfo" "$WORK/noscroll.src" 2>/dev/null || { echo "$NAME: tic failed; skipped"; exit 77; }

# 30 Downs scroll the list 12 times up, then 25 Ups scroll it 7 times down.
keys=()
for _ in $(seq 30); do keys+=(Down); done
for _ in $(seq 25); do keys+=(Up); done
script=$(printf '{%s}' "${keys[@]}")

# Rows 1-23 and 25 (row 24 shows the free space, which may change
# meanwhile); of the list's own log only its name: it is written as tolv
# starts, its size and time change from run to run.
rows() { sed -n '1,23p;25p' | sed 's/ *$//; s/\(c\.l@g\).*/\1/'; }
# What the cells of a line captured with its colours look like, one a
# line: a blank shows its background and whether it is reversed, not the
# colour of a glyph it does not have.
looks() {
  local line i c sgr p fg="" bg="" other=""
  while IFS= read -r line; do
    for ((i = 0; i < ${#line}; i++)); do
      c=${line:i:1}
      if [ "$c" = $'\e' ]; then
        sgr=${line:i+2}
        sgr=${sgr%%m*}
        i=$((i + 2 + ${#sgr}))
        IFS=';' read -r -a params <<<"${sgr:-0}"
        for ((p = 0; p < ${#params[@]}; p++)); do
          case ${params[p]} in
            0 | "") fg="" bg="" other="" ;;
            3[0-79] | 9[0-7]) fg=${params[p]} ;;
            4[0-79] | 10[0-7]) bg=${params[p]} ;;
            38 | 48)
              local n=3
              [ "${params[p + 1]}" = 5 ] && n=1
              local colour="${params[*]:p:n+2}"
              if [ "${params[p]}" = 38 ]; then fg=$colour; else bg=$colour; fi
              p=$((p + n + 1))
              ;;
            *) other="$other ${params[p]}" ;;
          esac
        done
      elif [ "$c" = " " ] && [[ "$other" != *" 7"* ]]; then
        echo "blank bg=$bg"
      else
        echo "$c fg=$fg bg=$bg$other"
      fi
    done
    echo "end of row"
  done
}
(cd "$WORK/c" && TOLV_DRIVES="C=$WORK/c;D:ro=$WORK/d" TOLV_PRINTER="$WORK/lpt.prn" LC_ALL=C.UTF-8 \
  "$(dirname "$TOLV")/tolv-replay" "$script" >"$WORK/replay.out" 2>/dev/null)
sed -n '/^--- screen ---$/h; /^--- screen ---$/!H; ${x;p}' "$WORK/replay.out" | sed 1d | head -25 | rows \
  >"$WORK/model"

for term in xterm-256color tolv-noscroll; do
  T pipe-pane -t tolv -o "cat >$WORK/$term.bytes"
  run_tolv "modes-$term" TERM=$term TERMINFO=$WORK/terminfo
  expect_screen "F1 = FUNCTION BOX" "$term: the list" || continue
  for key in "${keys[@]}"; do
    T send-keys -t tolv "$key"
    sleep 0.02
  done
  if ! wait_until 'screen | rows | cmp -s - "$WORK/model"'; then
    fail "$term: the screen after the keys is not the screen model's"
    diff <(screen | rows) "$WORK/model" | head -20
  fi
  T capture-pane -e -p -t tolv | rows | looks >"$WORK/$term.colours"
  T send-keys -t tolv Escape
  expect_screen "Press any Key to Exit" "$term: leaving"
  T send-keys -t tolv x
  expect_restored "$term: the end" "modes-$term"
  T pipe-pane -t tolv
done

cmp -s "$WORK/xterm-256color.colours" "$WORK/tolv-noscroll.colours" ||
  fail "the colours differ with and without moving rows: $(diff "$WORK/xterm-256color.colours" \
    "$WORK/tolv-noscroll.colours" | head -5)"
# The list's rows (4 to 22, the bar's row staying) were moved by the
# terminal, up and down, only where it can.
grep -aqF $'\e[4;21r' "$WORK/xterm-256color.bytes" || fail "xterm-256color: the list did not scroll up"
grep -aqF $'\e[5;22r' "$WORK/xterm-256color.bytes" || fail "xterm-256color: the list did not scroll down"
grep -aqE $'\e\\[[0-9]+;[0-9]+r' "$WORK/tolv-noscroll.bytes" && fail "tolv-noscroll: a scroll region was set"
with=$(wc -c <"$WORK/xterm-256color.bytes") without=$(wc -c <"$WORK/tolv-noscroll.bytes")
[ "$with" -lt "$without" ] || fail "moving rows wrote $with bytes, redrawing them $without"

finish
