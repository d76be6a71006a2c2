#!/usr/bin/env bash
# The Debian package of a build passes lintian (pedantic) without an error
# or a warning: a machine-readable copyright file, a changelog, a real
# maintainer, hardened and stripped programs.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
if ! command -v lintian >/dev/null 2>&1; then
  echo "package_lintian: lintian is not installed (apt-get install -y lintian); skipped"
  exit 77
fi
if ! command -v dpkg-deb >/dev/null 2>&1 || ! command -v cpack >/dev/null 2>&1; then
  echo "package_lintian: dpkg-deb or cpack is not installed; skipped"
  exit 77
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if ! (cd "$WORK" && cpack -G DEB -B "$WORK" --config "$BUILD/CPackConfig.cmake") >"$WORK/log" 2>&1; then
  echo "FAIL: cpack failed"
  cat "$WORK/log"
  exit 1
fi
deb=$(ls "$WORK"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no .deb was made"; exit 1; }
# lintian reads its own profile and cache; as root it only warns, on stderr.
lintian --pedantic --tag-display-limit 0 "$deb" >"$WORK/tags" 2>"$WORK/err"
rc=$?
tags=$(grep -E '^[EW]: ' "$WORK/tags")
if [ -n "$tags" ] || { [ "$rc" -ne 0 ] && [ ! -s "$WORK/tags" ]; }; then
  echo "FAIL: lintian (exit $rc):"
  cat "$WORK/tags" "$WORK/err"
  exit 1
fi
[ -s "$WORK/tags" ] && { echo "lintian, for information:"; cat "$WORK/tags"; }
echo "package_lintian: all checks passed"
