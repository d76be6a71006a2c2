#!/usr/bin/env bash
# Journey: on the F5 results pages Up and Down move a highlight over the
# hits shown, and ENTER lists the directory of the hit highlighted with
# that hit highlighted in the list: from the second, last page (the one
# with the count), and from a full page that waits for a key. Without a
# highlight every key is the next page or the way back, as before; so is
# any key but ENTER with one.
# Usage: bash replay_search_goto.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: replay_search_goto.sh BUILD_DIR}" && pwd)
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

# 24 hits in C:\A: 21 fill the first page, the second shows 3 and the
# count.
fixture() {
  new_tree "$1"
  mkdir -p "$T/c/A"
  local i
  for i in $(seq -w 1 24); do echo a >"$T/c/A/a$i.txt"; done
}
# The attribute of column 2 of row R on screen K.
attr_at() { local a; a=$(row $((25 + $1)) "${2:-}"); echo "${a:2:2}"; }
# The hit name on row R of screen K ("C:\A\A02.TXT  ..." gives A02.TXT).
hit_name() { local l; l=$(row "$1" "$2"); l=${l#* }; l=${l%%  *}; echo "${l##*\\}"; }
# The row of the list (screen K) whose name field is NAME, in lower case.
list_row() {
  local r l
  for r in $(seq 4 22); do
    l=$(row "$r" "${2:-}")
    l=${l:2:12}
    [ "${l%% *}" == "$1" ] && { echo "$r"; return; }
  done
}
plain=0F bar=3F

# From the last page: no highlight at first; Down, Down, Up, Down on the
# three hits leaves the second one highlighted; ENTER goes there.
fixture last-page
run --attrs '{F5}*.TXT{Enter}{Space}{Snap}{Down}{Down}{Down}{Down}{Up}{Snap}{Enter}'
expect_eq "last page: count line" " 24 FILE(S) FOUND - PRESS ANY KEY TO CONTINUE" "$(row 7 1 | sed 's/ *$//')"
expect_eq "last page: no highlight at first" "$plain" "$(attr_at 4 1)"
expect_eq "last page: Down ends at the last hit, Up goes back" "$bar" "$(attr_at 4 2)"
expect_eq "last page: the others stay plain" "$plain$plain" "$(attr_at 3 2)$(attr_at 5 2)"
expect_eq "last page: the count line stays plain" "$plain" "$(attr_at 7 2)"
chosen=$(hit_name 4 2)
expect_eq "last page: the directory of the hit" "$(printf '║ %-77s║' 'DIRECTORY:  C:\A\*.*')" "$(row 2)"
r=$(list_row "$(tr 'A-Z' 'a-z' <<<"$chosen")")
[ -n "$r" ] && expect_eq "last page: $chosen highlighted in the list" "$bar" "$(attr_at "$r")" ||
  fail "last page: $chosen is not listed"

# From the first, full page: Up starts at the last hit of the page.
fixture full-page
run --attrs '{F5}*.TXT{Enter}{Up}{Up}{Snap}{Enter}'
expect_eq "full page: the page waits" " PRESS ANY KEY TO CONTINUE" "$(row 25 1 | sed 's/ *$//')"
expect_eq "full page: Up, Up on the row above the last" "$bar" "$(attr_at 22 1)"
chosen=$(hit_name 22 1)
expect_eq "full page: the directory of the hit" "$(printf '║ %-77s║' 'DIRECTORY:  C:\A\*.*')" "$(row 2)"
r=$(list_row "$(tr 'A-Z' 'a-z' <<<"$chosen")")
[ -n "$r" ] && expect_eq "full page: $chosen highlighted in the list" "$bar" "$(attr_at "$r")" ||
  fail "full page: $chosen is not listed"

# Without a highlight ENTER is the next page; with one, any key but ENTER
# (and the moving keys) is: the search ends where it began.
fixture book-keys
run '{F5}*.TXT{Enter}{Enter}{Snap}{Down}x'
expect_eq "book keys: ENTER without a highlight is the next page" " 24 FILE(S) FOUND - PRESS ANY KEY TO CONTINUE" \
  "$(row 7 1 | sed 's/ *$//')"
expect_eq "book keys: back in the listed directory" "$(printf '║ %-77s║' 'DIRECTORY:  C:\*.*')" "$(row 2)"

[ $failures -eq 0 ] && echo "PASS: replay_search_goto"
exit $((failures > 0))
