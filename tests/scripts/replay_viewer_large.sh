#!/usr/bin/env bash
# A 50 MB text file of a million lines in the viewer, through the whole
# program and within a time limit: Ctrl-End to the last line (100%), a
# search that finds the last line, and Ctrl-Home back to the first. (Edit
# mode on a 50 MB log: tests/viewer/text_loader_test.cpp.)
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
source "$(dirname "$0")/lib/journey.sh"
new_tree large
C="$T/c"
# 1,048,576 lines of 49 characters and LF: 50 MiB, the last one numbered.
yes 'the quick brown fox jumps over the lazy dog 12345' | head -n 1048575 >"$C/BIG.TXT"
echo 'the very last line of the file, found by the search' >>"$C/BIG.TXT"
run_keys() {  # keys: the screen into $T/out, within 30 s
  (cd "$C" && timeout 30 env -u COMSPEC TOLV_DRIVES="C=$C" "$REPLAY" "$1") >"$T/out" 2>"$T/err" ||
    fail "$1: tolv-replay failed or took too long"
}
has() {  # keys row text
  case "$(row "$2")" in *"$3"*) ;; *) fail "$1: row $2 is [$(row "$2")], not [..$3..]" ;; esac
}

# BIG.TXT is the second entry after the drives: {End} reaches it.
run_keys '{End}{Enter}{Ctrl-End}'
has "view Ctrl-End" 23 "│the very last line of the file, found by the search"
has "view Ctrl-End" 25 " 100%  "
grep -q 'tone 500 3' "$T/err" && fail "view: the error tone"
run_keys '{End}{Enter}{F3}very last{Enter}'
has "view search" 3 "│the very last line"
run_keys '{End}{Enter}{Ctrl-End}{Ctrl-Home}'
has "view Ctrl-Home" 3 "│the quick brown fox"
has "view Ctrl-Home" 25 " 0%  "

finish replay_viewer_large
