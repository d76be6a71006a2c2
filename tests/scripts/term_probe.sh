#!/bin/bash
# Runs the terminal probe inside tmux: frames, colours and glyphs on screen,
# keys sent as a real xterm sends them and through the alternates, the
# terminal restored after a normal end and after SIGTERM, the notice of a
# window that is too small.
# Usage: term_probe.sh BUILD_DIR
set -u
BUILD=${1:?usage: term_probe.sh BUILD_DIR}
PROBE=$(cd "$BUILD" && pwd)/tolv-termprobe
NAME=term_probe
source "$(dirname "$0")/lib/tmux.sh"
if [ ! -x "$PROBE" ]; then
  echo "term_probe: $PROBE is missing"
  exit 1
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolv-probe-XXXXXX")
cleanup() {
  tmux_cleanup
  # The pane's shells may still be finishing a write.
  for _ in 1 2 3 4 5; do rm -rf "$WORK" 2>/dev/null && break; sleep 0.2; done
}
trap cleanup EXIT

FAILS=0
PASSES=0
pass() { PASSES=$((PASSES + 1)); }
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
screen() { T capture-pane -p -t probe; }

# Waits until the pane shows the text (a fixed string), at most 5 s.
wait_for() {
  local i
  for i in $(seq 1 100); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  return 1
}
wait_file() {
  local i
  for i in $(seq 1 100); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
expect_screen() {
  if wait_for "$1"; then pass; else fail "$2: the screen does not show '$1'"; screen | sed 's/^/  | /'; fi
}
expect_restored() {
  local what=$1 stty_file=$2
  if ! wait_file "$stty_file"; then fail "$what: no shell prompt came back"; return; fi
  if grep -qw -- "-icanon" "$stty_file" || ! grep -qw "icanon" "$stty_file"; then fail "$what: icanon not restored"; else pass; fi
  if grep -qw -- "-echo" "$stty_file" || ! grep -qw "echo" "$stty_file"; then fail "$what: echo not restored"; else pass; fi
  if [ "$(T display -p -t probe '#{alternate_on}')" = "0" ]; then pass; else fail "$what: still on the alternate screen"; fi
  if [ "$(T display -p -t probe '#{cursor_flag}')" = "1" ]; then pass; else fail "$what: the cursor stays hidden"; fi
}
# The key log line for key number N.
expect_key() {
  expect_screen "KEY $1: $2" "key $1 ($3)"
}

T new-session -d -x 100 -y 30 -s probe "env -i PATH=/usr/bin:/bin HOME=$WORK TERM=xterm-256color bash --norc --noprofile -i"
T set-option -t probe remain-on-exit on >/dev/null
sleep 0.3
RUN="env TERM=xterm-256color LANG=C.UTF-8 $PROBE"
# Runs a command (its pid in $WORK/pid), then records the terminal's modes
# in the file $1. A plain sh is used because an interactive shell would
# repair the modes itself after a program killed by a signal.
cat > "$WORK/run.sh" <<RUNNER
#!/bin/sh
out=\$1; shift
sh -c 'echo \$\$ > "\$0"; exec "\$@"' "$WORK/pid" "\$@"
stty -a > "\$out"
RUNNER

# --- a normal run
T send-keys -t probe "sh $WORK/run.sh $WORK/stty1 $RUN" Enter
expect_screen "PROBE: TOLV TERMINAL PROBE" "start"
expect_screen "╔══════" "frame"
expect_screen "GLYPHS: ☺☻♥ √ ░▒▓█ ►◄ üß" "glyphs"
expect_screen " PRESS KEYS; s RUNS A CHILD, q ENDS THE PROBE" "status line"
row2=$(screen | sed -n 2p)
if [ "${#row2}" -ge 80 ] && [ "${row2:79:1}" = "║" ]; then pass; else fail "frame: column 80 of row 2 is '${row2:79:1}'"; fi
colours=$(T capture-pane -e -p -t probe | sed -n 5p)
case "$colours" in *"[44m B1 "*) pass ;; *) fail "colours: no blue background in '$colours'" ;; esac
case "$(T capture-pane -e -p -t probe | sed -n 4p)" in *"[97m"*F7*) pass ;; *) fail "palette: colour 7 is not bright white" ;; esac
# The status line's light grey background shows as bright white too.
case "$(T capture-pane -e -p -t probe | sed -n 25p)" in *"107m"*PRESS*) pass ;; *) fail "palette: the status line's background is not bright white" ;; esac

# Keys as xterm sends them (hex), then as tmux encodes named keys, then the
# alternates.
T send-keys -t probe -H 1b 4f 50                 # F1
expect_key 1 "EXT 59" "F1 as ESC O P"
T send-keys -t probe -H 1b 5b 32 33 7e           # F11
expect_key 2 "EXT 133" "F11 as ESC [ 23 ~"
T send-keys -t probe -H 1b 5b 31 3b 35 53        # Ctrl-F4
expect_key 3 "EXT 97" "Ctrl-F4 as ESC [ 1 ; 5 S"
T send-keys -t probe -H 1b 5b 31 3b 33 53        # Alt-F4
expect_key 4 "EXT 107" "Alt-F4 as ESC [ 1 ; 3 S"
T send-keys -t probe -H 1b 31                    # Alt-1
expect_key 5 "EXT 59" "Alt-1 gives F1"
T send-keys -t probe -H 1b 64                    # Alt-D
expect_key 6 "EXT 107" "Alt-D gives Alt-F4"
T send-keys -t probe -H 1b 78                    # Alt-X
expect_key 7 "EXT 97" "Alt-X gives Ctrl-F4"
T send-keys -t probe -H 1b 6d                    # Alt-M
expect_key 8 "EXT 50" "Alt-M stays"
T send-keys -t probe -H 1b 30                    # Alt-0
expect_key 9 "EXT 68" "Alt-0 gives F10"
T send-keys -t probe Up
expect_key 10 "EXT 72" "Up"
T send-keys -t probe Down
expect_key 11 "EXT 80" "Down"
T send-keys -t probe Left
expect_key 12 "EXT 75" "Left"
T send-keys -t probe Right
expect_key 13 "EXT 77" "Right"
T send-keys -t probe C-j
expect_key 14 "CHR 10" "Ctrl-J"
T send-keys -t probe F1
expect_key 15 "EXT 59" "tmux F1"
T send-keys -t probe C-F4
expect_key 16 "EXT 97" "tmux Ctrl-F4"
T send-keys -t probe -H 1b 5b 39 39 3b 39 39 7a  # an unknown sequence: dropped
T send-keys -t probe Escape
expect_key 17 "CHR 27" "ESC after an unknown sequence"
T send-keys -t probe -l "é"
expect_key 18 "CHR 130" "é typed as code page 437"
T send-keys -t probe Enter
expect_key 19 "CHR 13" "Enter"

# A window smaller than 80x20 shows a notice; the screen returns afterwards.
T resize-window -t probe -x 60 -y 20
expect_screen "TOLV needs a terminal of at least 80x20" "small window"
T resize-window -t probe -x 100 -y 30
expect_screen "PROBE: TOLV TERMINAL PROBE" "screen after the resize"

# Handing the terminal to a child: it reads a line with echo, then the
# probe's screen comes back whole.
T send-keys -t probe s
expect_screen "CHILD READY" "hand-over"
if [ "$(T display -p -t probe '#{alternate_on}')" = "0" ]; then pass; else fail "hand-over: still on the alternate screen"; fi
T send-keys -t probe "typed text" Enter
expect_screen "CHILD GOT typed text" "the child's line with echo"
expect_screen "CHILD ENDED 0" "back from the child"
expect_screen "PROBE: TOLV TERMINAL PROBE" "screen after the hand-over"
T send-keys -t probe F2
expect_screen "EXT 60" "keys after the hand-over"

T send-keys -t probe q
expect_restored "normal end" "$WORK/stty1"

# --- ended by a signal: termination, hang-up, interrupt, and crashes
n=2
for sig in TERM HUP INT SEGV ABRT; do
  n=$((n + 1))
  rm -f "$WORK/pid"
  T send-keys -t probe "clear; sh $WORK/run.sh $WORK/stty$n $RUN" Enter
  expect_screen "PROBE: TOLV TERMINAL PROBE" "start before SIG$sig"
  wait_file "$WORK/pid" && kill -"$sig" "$(cat "$WORK/pid")"
  expect_restored "SIG$sig" "$WORK/stty$n"
done

# --- monochrome with NO_COLOR
T send-keys -t probe "clear; NO_COLOR=1 sh $WORK/run.sh $WORK/sttymono $RUN" Enter
expect_screen "PROBE: TOLV TERMINAL PROBE" "monochrome start"
mono=$(T capture-pane -e -p -t probe | sed -n 25p)
# tmux writes the switch from the attributes of the row before: a plain
# reverse, or a reset and a reverse.
case "$mono" in *"[7m"* | *"[0;7m"*) pass ;; *) fail "monochrome: the status line is not reversed: '$mono'" ;; esac
T send-keys -t probe q
expect_restored "monochrome end" "$WORK/sttymono"

echo "$PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
