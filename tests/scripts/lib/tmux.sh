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
# The checks cut screen rows by characters, which bash counts as characters
# only in a UTF-8 locale; tmux reads and writes UTF-8 in one, too. The panes
# start with their own environment (env -i), so the programs under test get
# only what each test gives them.
export LC_ALL=C.UTF-8
T() { tmux -S "$WORK/tmux.socket" -f /dev/null "$@"; }
tmux_cleanup() {
  T kill-server >/dev/null 2>&1
  rm -f "$WORK/tmux.socket"
}
