# A private tmux server for one terminal test. Source it first, with NAME
# set to the test's name: without tmux the test ends here as skipped (exit
# 77). T runs tmux on the test's own server, whose socket lives in the
# test's temporary directory WORK; tmux_cleanup (call it from the EXIT trap,
# before WORK is removed) ends the server and removes the socket, so nothing
# is left in /tmp/tmux-UID or anywhere else.
if ! command -v tmux >/dev/null 2>&1; then
  echo "$NAME: tmux is not installed; skipped"
  exit 77
fi
T() { tmux -S "$WORK/tmux.socket" -f /dev/null "$@"; }
tmux_cleanup() {
  T kill-server >/dev/null 2>&1
  rm -f "$WORK/tmux.socket"
}
