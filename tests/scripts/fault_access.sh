#!/usr/bin/env bash
# Fault suite: as an ordinary user (run through runuser, so root only;
# skipped with a SKIP line otherwise), a place that may not be reached is
# the access error (75) wherever it is met, never one that does not exist
# or cannot be made: entering a directory that may not be searched, or one
# that may be entered but not read (0311), F2 below one, the target of a
# copy or a move below another user's closed directory.
# Usage: bash fault_access.sh BUILD_DIR
set -u
BUILD=${1:?usage: fault_access.sh BUILD_DIR}
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
[ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null || { echo "SKIP: needs root and runuser"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"
user_replay

# C:\ lists [-A-] [-B-] [-D-] NOACC NOEXEC NOREAD a.txt: NOACC is root's
# own closed directory (0700), NOEXEC may not be searched (0644), NOREAD
# may be entered but not read (0311).
fresh() {
  new_tree "$1"
  mkdir -p "$T/c/NOACC/IN" "$T/c/NOEXEC/SUB" "$T/c/NOREAD/SUB"
  printf 'hi\r\n' >"$T/c/NOEXEC/f.txt"
  printf 'hi\r\n' >"$T/c/NOREAD/f.txt"
  printf 'a data\r\n' >"$T/c/a.txt"
  chmod 755 "$T"
  chown -R nobody "$T/c" "$T/d"
  chown root "$T/c/NOACC"
  chmod 700 "$T/c/NOACC"
  chmod 644 "$T/c/NOEXEC"
  chmod 311 "$T/c/NOREAD"
}
as_user() {
  (cd "$T/c" && runuser -u nobody -- env TOLV_DRIVES="$DRIVES" "$USER_REPLAY" "$@" >"$T/out" 2>"$T/err")
}

mark_a='{Down}{Down}{Down}{Down}{Down}{Down}{Space}'
# name | keys: the snapshot is taken while the error waits for its key
cases=(
  "enter unsearchable|{Down}{Down}{Down}{Down}{Enter}{Snap}x"
  "enter unreadable|{Down}{Down}{Down}{Down}{Down}{Enter}{Snap}x"
  "F2 below unsearchable|{F2}C:\\NOEXEC\\SUB{Enter}{Snap}x"
  "F2 below closed|{F2}C:\\NOACC\\NEW{Enter}{Snap}x"
  "copy below closed|$mark_a{F3}C:\\NOACC\\IN{Enter}{Snap}x"
  "move below closed|$mark_a{F4}C:\\NOACC\\IN{Enter}{Snap}x"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name keys <<<"$c"
  fresh "${name// /-}"
  as_user "$keys{Esc}Yx"
  expect_eq "$name" "$(pad ' DOS ERROR # 75 - PRESS ANY KEY TO CONTINUE ' 80)" "$(row 25 1)"
  grep -qE "DOES NOT EXIST|CAN'T MAKE" "$T/out" && fail "$name: another message than the access error"
  [ -f "$T/c/a.txt" ] || fail "$name: a.txt went"
  grep -q '^replay: exited with code 0$' "$T/err" || fail "$name: $(tail -n 1 "$T/err")"
done

[ "$failures" -eq 0 ] || exit 1
echo "fault_access: ok"
