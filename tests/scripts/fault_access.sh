#!/usr/bin/env bash
# Fault suite: as an ordinary user (run through runuser, so root only;
# skipped with a SKIP line otherwise), a directory that may not be entered
# or searched is an access error, never one that does not exist.
# Usage: bash fault_access.sh BUILD_DIR
set -u
BUILD=${1:?usage: fault_access.sh BUILD_DIR}
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
[ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null || { echo "SKIP: needs root and runuser"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"
user_replay

new_tree access
mkdir -p "$T/c/NOEXEC/SUB"
printf 'hi\r\n' >"$T/c/NOEXEC/f.txt"
chmod 755 "$WORK" "$T"
chown -R nobody "$T/c" "$T/d"
chmod 644 "$T/c/NOEXEC"
as_user() {
  (cd "$T/c" && runuser -u nobody -- env TOLV_DRIVES="$DRIVES" "$USER_REPLAY" "$@" >"$T/out" 2>"$T/err")
}

# C:\ lists [-A-] [-B-] [-D-] NOEXEC: ENTER on it, and F2 to a directory
# below it (which cannot be made there either, and then not be listed).
for keys in '{Down}{Down}{Down}{Enter}{Snap}x' '{F2}C:\NOEXEC\SUB{Enter}x{Snap}x'; do
  as_user "$keys"
  status=$(row 25 1)
  expect_eq "$keys" "$(pad ' DOS ERROR # 75 - PRESS ANY KEY TO CONTINUE ' 80)" "$status"
done

[ "$failures" -eq 0 ] || exit 1
echo "fault_access: ok"
