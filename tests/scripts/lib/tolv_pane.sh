# Helpers of the tests that run tolv itself in a real terminal: one pane of
# a private tmux server (lib/tmux.sh) running a plain shell, waiting for text
# on the screen, and the checks that the terminal was put back in order.
# Source it after setting BUILD and NAME. Exits 77 (skipped) without tmux.
. "$(dirname "${BASH_SOURCE[0]}")/tmux.sh"
TOLV=$(cd "$BUILD" && pwd)/tolv
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolv-$NAME-XXXXXX")
pane_cleanup() {
  tmux_cleanup
  # The pane's shell may still be finishing a write.
  for _ in 1 2 3 4 5; do rm -rf "$WORK" 2>/dev/null && break; sleep 0.2; done
}
trap pane_cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$NAME: $failures check(s) failed"
    exit 1
  fi
  echo "$NAME: all checks passed"
  exit 0
}

screen() { T capture-pane -p -t tolv; }
show_screen() { screen | sed 's/^/  | /'; }
# Waits up to 10 s until COMMAND (evaluated) succeeds.
wait_until() {
  local i
  for ((i = 0; i < 200; i++)); do
    eval "$1" && return 0
    sleep 0.05
  done
  return 1
}
# Waits for a fixed text on the screen; a failure names WHAT.
expect_screen() {
  wanted=$1
  wait_until 'screen | grep -qF -- "$wanted"' && return 0
  fail "$2: the screen does not show '$1'"
  show_screen
  return 1
}
pane() { T display -p -t tolv "$1"; }

# A pane of WIDTH x HEIGHT with an interactive shell that knows nothing of
# the caller's environment, made after the tmux commands given after the
# size (server options such as extended-keys hold for the panes made after
# them); it replaces the pane made before. C: is $WORK/c (where tolv starts),
# D: the write-protected $WORK/d.
start_pane() {
  local shell="env -i PATH=/usr/bin:/bin HOME=$WORK TERM=xterm-256color bash --norc --noprofile -i" command
  mkdir -p "$WORK/c" "$WORK/d"
  T has-session -t tolv 2>/dev/null || T new-session -d -x "$1" -y "$2" -s tolv "sleep 600"
  for command in "${@:3}"; do
    # shellcheck disable=SC2086  # a tmux command of several words
    T $command
  done
  T new-window -t tolv "$shell"
  T kill-window -a -t tolv
  T resize-window -t tolv -x "$1" -y "$2"
  T set-option -g escape-time 0 >/dev/null
  T set-option -t tolv remain-on-exit on >/dev/null
  T send-keys -t tolv "unset HISTFILE; PS1='$ '" Enter
  # Runs a command with its pid in $WORK/pid, then records the terminal's
  # modes in the file $1. A plain sh, because an interactive shell would
  # repair the modes itself after a program killed by a signal.
  cat >"$WORK/run.sh" <<RUNNER
#!/bin/sh
out=\$1; shift
stty sane
ulimit -c 0
cd "$WORK/c" || exit 1
sh -c 'echo \$\$ > "\$0"; exec "\$@"' "$WORK/pid" "\$@"
echo "EXIT=\$?" > "\$out.rc"
stty -a > "\$out"
RUNNER
}

# Starts tolv in the pane, its terminal modes recorded afterwards in
# $WORK/$1; further words are VAR=VALUE settings for its environment.
run_tolv() {
  local record=$1
  shift
  rm -f "$WORK/pid" "$WORK/$record" "$WORK/$record.rc"
  T send-keys -t tolv "clear; sh $WORK/run.sh $WORK/$record env TERM=xterm-256color LANG=C.UTF-8 \
TOLV_DRIVES='C=$WORK/c;D:ro=$WORK/d' TOLV_PRINTER=$WORK/lpt.prn $* $TOLV" Enter
}
tolv_pid() { wait_until '[ -s "$WORK/pid" ]' && cat "$WORK/pid"; }

# The terminal is back as it was: the shell's modes (icanon, echo), the
# main screen, a visible cursor. WHAT names the case in a failure.
expect_restored() {
  local what=$1
  modes="$WORK/$2"
  if ! wait_until '[ -s "$modes" ]'; then
    fail "$what: tolv did not end"
    show_screen
    return 1
  fi
  local ok=0
  if grep -qw -- "-icanon" "$modes" || ! grep -qw "icanon" "$modes"; then fail "$what: icanon not restored"; ok=1; fi
  if grep -qw -- "-echo" "$modes" || ! grep -qw "echo" "$modes"; then fail "$what: echo not restored"; ok=1; fi
  [ "$(pane '#{alternate_on}')" = "0" ] || { fail "$what: still on the alternate screen"; ok=1; }
  [ "$(pane '#{cursor_flag}')" = "1" ] || { fail "$what: the cursor stays hidden"; ok=1; }
  [ "$(pane '#{keypad_cursor_flag}')" = "0" ] || { fail "$what: the cursor keys stay in application mode"; ok=1; }
  return $ok
}
