#!/usr/bin/env bash
# What `cmake --install` puts in place: the program, the replay tool, their
# manual pages and the documents, and nothing else (no test program, no
# probe); the installed program runs; and the uninstall removes all of it,
# leaving what else was there.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" == "$3" ] || { fail "$1"; printf '  expected: [%s]\n       got: [%s]\n' "$2" "$3"; }; }

if ! DESTDIR="$WORK/root" cmake --install "$BUILD" --prefix /usr >"$WORK/log" 2>&1; then
  fail "cmake --install failed"
  cat "$WORK/log"
fi
# The manual pages are compressed when gzip was there at configure time.
got=$(cd "$WORK/root" && find . -type f | sed 's/\.gz$//' | sort)
expected=$(printf '%s\n' ./usr/bin/tolv ./usr/bin/tolv-replay ./usr/share/doc/tolv/README.md \
  ./usr/share/doc/tolv/changelog ./usr/share/doc/tolv/copyright \
  ./usr/share/man/man1/tolv-replay.1 ./usr/share/man/man1/tolv.1 | sort)
expect_eq "installed files" "$expected" "$got"
expect_eq "installed tolv --version" "tolv 1.3" "$("$WORK/root/usr/bin/tolv" --version 2>&1)"
"$WORK/root/usr/bin/tolv-replay" --attrs 2>"$WORK/err" >/dev/null
expect_eq "installed tolv-replay without a script: exit code" 2 "$?"
for page in tolv tolv-replay; do
  f=$(ls "$WORK/root/usr/share/man/man1/$page.1"* 2>/dev/null)
  [ -n "$f" ] && { zcat -f "$f" | grep -q "^\.TH ${page^^} 1"; } || fail "$page.1 is not the manual page of $page"
done
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$WORK/root/usr/share/doc/tolv/copyright" || fail "the copyright file is not machine-readable"
grep -qF "$(grep -m1 '^Permission' "$(dirname "$0")/../../LICENSE")" "$WORK/root/usr/share/doc/tolv/copyright" ||
  fail "the copyright file lacks the licence"
zcat -f "$WORK/root/usr/share/doc/tolv/changelog"* | head -n 1 | grep -q '^tolv (1\.3) ' ||
  fail "the changelog does not start with this version"

# The uninstall, with the same prefix and DESTDIR, leaves no file of ours
# and removes the documentation directory, but not a file someone else put
# in bin/ nor the shared directories.
# The build directory is given relative to where it runs, as make does.
touch "$WORK/root/usr/bin/other"
uninstall_script=$(cd "$(dirname "$0")/../../cmake" && pwd)/TolvUninstall.cmake
if ! (cd "$BUILD/.." && DESTDIR="$WORK/root" cmake -DTOLV_BUILD="$(basename "$BUILD")" -DTOLV_PREFIX=/usr \
  -P "$uninstall_script") >"$WORK/log" 2>&1; then
  fail "the uninstall failed"
  cat "$WORK/log"
fi
expect_eq "files left after the uninstall" "./usr/bin/other" "$(cd "$WORK/root" && find . -type f -o -type l)"
[ -d "$WORK/root/usr/share/doc/tolv" ] && fail "the uninstall left the documentation directory"
[ -d "$WORK/root/usr/share/man/man1" ] || fail "the uninstall removed the shared manual directory"
# An uninstall of what is not installed is no error.
DESTDIR="$WORK/root" cmake -DTOLV_BUILD="$BUILD" -DTOLV_PREFIX=/usr -P "$uninstall_script" >"$WORK/log" 2>&1 ||
  fail "a second uninstall failed"

if [ "$failures" -ne 0 ]; then
  echo "install_tree: $failures check(s) failed"
  exit 1
fi
echo "install_tree: all checks passed"
