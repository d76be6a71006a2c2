#!/usr/bin/env bash
# The Debian package of a build: it holds the installed tree under /usr,
# and it depends on the C and C++ runtimes and the terminal library the
# program links.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
if ! command -v dpkg-deb >/dev/null 2>&1 || ! command -v cpack >/dev/null 2>&1; then
  echo "package_deb: dpkg-deb or cpack is not installed; skipped"
  exit 77
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! (cd "$WORK" && cpack -G DEB -B "$WORK" --config "$BUILD/CPackConfig.cmake") >"$WORK/log" 2>&1; then
  fail "cpack failed"
  cat "$WORK/log"
fi
deb=$(ls "$WORK"/*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  fail "no .deb was made"
else
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/tolv ./usr/bin/tolv-replay ./usr/share/doc/tolv/copyright ./usr/share/doc/tolv/README.md \
    ./usr/share/doc/tolv/changelog.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
  done
  grep -qE '^\./usr/share/man/man1/tolv\.1(\.gz)?$' <<<"$contents" || fail "the package lacks the manual page"
  grep -q 'tolv-termprobe\|test_' <<<"$contents" && fail "the package holds test programs"
  expected_package=$(dpkg-deb -f "$deb" Package)
  [ "$expected_package" = tolv ] || fail "package name [$expected_package]"
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
  # The C++ library is a dependency only where the program loads it (a
  # build that links it in has none).
  libs="libc6 libtinfo6"
  dpkg-deb -x "$deb" "$WORK/unpacked"
  if ! command -v readelf >/dev/null 2>&1 || readelf -d "$WORK/unpacked/usr/bin/tolv" | grep -q 'libstdc++'; then
    libs="$libs libstdc++6"
  fi
  for lib in $libs; do
    grep -qxF "$lib" <<<"$names" || fail "Depends [$depends] lacks $lib"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "package_deb: $failures check(s) failed"
  exit 1
fi
echo "package_deb: all checks passed"
