#!/usr/bin/env bash
# Fault suite: F3 onto a full disk (a small tmpfs, so root only; skipped
# with a SKIP line otherwise). A file that does not fit is not copied: the
# old target stays, no temporary is left, the target's log is untouched. A
# file that fits when its log line does not: the log stays byte for byte as
# it was (no torn line) and the error is shown.
# Usage: bash fault_full_disk.sh BUILD_DIR
set -u
BUILD=${1:?usage: fault_full_disk.sh BUILD_DIR}
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a full disk needs root (a tmpfs mount)"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

new_tree full
F="$T/f"
mkdir -p "$F"
mount -t tmpfs -o size=3m tmpfs "$F" || { echo "SKIP: no tmpfs mount here"; exit 77; }
trap 'umount "$F"; rm -rf "$WORK"' EXIT
DRIVES="C=$T/c;D=$F"

head -c $((5 << 20)) /dev/zero >"$T/c/big.bin"
: >"$T/c/empty.txt"
printf 'old\r\n' >"$F/big.bin"
# A log that ends 20 bytes short of a page boundary: once the disk is
# full, the start of one more line fits and the rest does not.
{
  printf ' 15            63            116           15            11            14            15            31 \r\n'
  for i in $(seq 1 208); do printf '%-37s %-38s\r\n' "kept$i.txt" 'A description that must survive'; done
  printf '%-34s\r\n' 'last.txt'
} >"$F/D.l@g"
[ "$(stat -c %s "$F/D.l@g")" -eq $((16384 - 20)) ] || fail "the log is not 20 bytes short of a page"
head -c $((64 << 20)) /dev/zero >"$F/filler" 2>/dev/null
log_before=$(md5sum <"$F/D.l@g")
snapshot() { (cd "$1" && find . -printf '%y %m %s %p\n' | sort && md5sum big.bin D.l@g); }
before=$(snapshot "$F")

# The entries of C:\ by name: [-A-] [-B-] [-D-], then big.bin, c.l@g,
# empty.txt.
start='{F6}{Home}'"$(rep '{Down}' 3)"
run --trace "$start{Space}{F3}D:\\{Enter}x{Esc}Yx"
[ "$(snapshot "$F")" == "$before" ] || fail "a copy that does not fit changed D:"
grep -q "CAN'T COPY big.bin" "$T/out" || fail "the failed copy was not reported"

run --trace "$start{Down}{Down}{Space}{F3}D:\\{Enter}xxx{Esc}Yx"
[ -f "$F/empty.txt" ] || fail "the empty file was not copied"
[ "$(md5sum <"$F/D.l@g")" == "$log_before" ] || fail "the log changed: $(tail -c 60 "$F/D.l@g" | od -c | tail -n 3)"
grep -q 'DOS ERROR # 61' "$T/out" || fail "the failed log line was not reported"
[ -z "$(find "$F" -name '.tolv-*')" ] || fail "a temporary was left: $(ls -a "$F")"

[ "$failures" -eq 0 ] || exit 1
echo "fault_full_disk: ok"
