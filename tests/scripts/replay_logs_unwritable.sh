#!/usr/bin/env bash
# Journey: directories whose log cannot be rewritten (a read-only log, a
# directory holding the log's name, a directory the user may not write)
# list with their descriptions, the log stays byte for byte, and no error
# ends the program. Runs as an ordinary user (nobody when started as root).
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "SKIP: $REPLAY not built"; exit 77; }

# As root, nobody runs a copy of tolv-replay that it can reach.
USER_REPLAY=$REPLAY
[ "$(id -u)" -eq 0 ] && user_replay
as_user() { if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
DESC=$(printf '%-37s %s' "a.txt               2 01-01-01 12:00a" 'kept description, "quoted"')
# One directory C:\DOCS with a.txt and a log that describes it.
fresh() {
  new_tree "$1"
  mkdir -p "$T/c/DOCS"
  echo x >"$T/c/DOCS/a.txt"
  touch -d '2001-01-01 00:00' "$T/c/DOCS/a.txt"
  printf ' 15 63 116 15 11 14 15 31\r\n%s\r\n' "$DESC" >"$T/c/DOCS/DOCS.l@g"
  START="$T/c/DOCS"
}
# Runs as the ordinary user on a tree that user owns.
run_user() {
  chmod 755 "$WORK" "$T"
  [ "$(id -u)" -eq 0 ] && chown -R nobody "$T"
  (cd "$START" && as_user env TOLV_DRIVES="$DRIVES" TOLV_PRINTER="$T/lpt.prn" "$USER_REPLAY" "$@" >"$T/out" 2>"$T/err")
  echo $? >"$T/rc"
}
description_row() { local r; for r in $(seq 4 22); do row "$r" | grep -F 'a.txt' && return; done; }

for kind in readonly-log directory-log unwritable-dir; do
  fresh "$kind"
  case $kind in
    readonly-log) chmod 444 "$T/c/DOCS/DOCS.l@g"; keys='x' ;;
    directory-log) rm "$T/c/DOCS/DOCS.l@g"; mkdir "$T/c/DOCS/DOCS.l@g"; keys='x' ;;
    unwritable-dir) chmod 555 "$T/c/DOCS"; keys='k' ;;  # k: the write warning
  esac
  before=$(cat "$T/c/DOCS/DOCS.l@g" 2>/dev/null | od -c)
  run_user "$keys{Snap}"
  expect_eq "$kind: exit code" 0 "$(cat "$T/rc")"
  expect_eq "$kind: still running" "replay: waiting for a key" "$(tail -n 1 "$T/err")"
  line=$(row 2); expect_eq "$kind: listed" "║ DIRECTORY:  C:\\DOCS\\*.* " "${line:0:26}"
  row 25 | grep -q 'DOS ERROR' && fail "$kind: an error was shown"
  line=$(description_row)
  if [ "$kind" == directory-log ]; then
    expect_eq "$kind: no description" "$(rep ' ' 38)" "${line:40:38}"
    [ -d "$T/c/DOCS/DOCS.l@g" ] && [ -z "$(ls -A "$T/c/DOCS/DOCS.l@g")" ] || fail "$kind: the directory changed"
  else
    expect_eq "$kind: description" 'kept description, "quoted"' "$(echo "${line:40:38}" | sed 's/ *$//')"
    expect_eq "$kind: log unchanged" "$before" "$(od -c <"$T/c/DOCS/DOCS.l@g")"
  fi
  extra=$(ls -A "$T/c/DOCS" | grep -v -x -e a.txt -e DOCS.l@g)
  expect_eq "$kind: nothing else written" "" "$extra"
done

if [ "$failures" -ne 0 ]; then
  echo "replay_logs_unwritable: $failures check(s) failed"
  exit 1
fi
echo "replay_logs_unwritable: all checks passed"
