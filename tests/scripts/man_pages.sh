#!/usr/bin/env bash
# The manual pages format without a warning, and the page of tolv names
# every environment variable the program reads and every exit status.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
DOC="$(dirname "$0")/../../doc"
if ! command -v groff >/dev/null 2>&1; then
  echo "man_pages: groff is not installed (package groff-base: apt-get install -y groff-base); skipped"
  exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for page in "$DOC"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 groff -ww -man -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for text in TOLV_DRIVES TOLV_PRINTER COMSPEC NO_COLOR NO_MOUSE TOLV_MOUSE "NAME.l@g" "EXIT STATUS" \
  "choose\-dir" "Ctrl-Home" "20 rows"; do
  grep -qF -- "$text" "$DOC/tolv.1" || fail "tolv.1 does not mention $text"
done

if [ "$failures" -ne 0 ]; then
  echo "man_pages: $failures check(s) failed"
  exit 1
fi
echo "man_pages: all checks passed"
