#!/usr/bin/env bash
# Screens at other heights (tolv-replay --rows N), as a table over 20, 24,
# 40 and 60 rows against 25: the list window, the viewer window and the F5,
# description search and F12 pages have that many rows more or fewer; the status line, the row
# above it and the viewer's status row stay at the bottom; the function box
# and the copy prompt keep their place from the top; an error message shows
# on the last row; PgDn in the viewer moves by the window's own rows.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
source "$(dirname "$0")/lib/journey.sh"
new_tree heights
C="$T/c"
for i in $(seq -w 1 70); do printf 'line %s\r\n' "$i" >"$C/F$i.TXT"; mkdir "$C/D$i"; done
seq 1 300 >"$C/NUM.DOC"
touch -d '1993-01-02 12:00' "$C"/F*.TXT "$C/NUM.DOC"
# Every F*.TXT described, for the pages of the description search.
{
  printf ' 15 63 116 15 11 14 15 31\r\n'
  for i in $(seq -w 1 70); do printf '%-38s%-38s\r\n' "f$i.txt" "note $i"; done
} >"$C/C.l@g"

# run_at ROWS KEYS: the last screen into $T/out.ROWS
run_at() { (cd "$C" && env -u COMSPEC TOLV_DRIVES="C=$C" "$REPLAY" --rows "$1" "$2") >"$T/out.$1" 2>"$T/err"; }
row_at() { sed -n "$(($2 + 1))p" "$T/out.$1"; }  # row_at ROWS N
has() {  # what ROWS N TEXT: row N begins with TEXT
  case "$(row_at "$2" "$3")" in "$4"*) ;; *) fail "$1 at $2 rows: row $3 is [$(row_at "$2" "$3")], not [$4...]" ;; esac
}
same_rows() {  # what ROWS FIRST LAST: rows as at 25 rows
  local r
  for ((r = $3; r <= $4; r++)); do
    [ "$(row_at "$2" $r)" == "$(row_at 25 $r)" ] || fail "$1 at $2 rows: row $r differs from 25 rows: [$(row_at "$2" $r)]"
  done
}
lines() { wc -l <"$T/out.$1"; }

for keys_what in "list|" "function box|{F1}" "copy prompt|{Space}{F3}" "error message|{F2}Q:\\{Enter}" \
  "viewer|N{Enter}{PgDn}" "editor|{F9}" "F5 page|{F5}*.TXT{Enter}" "description page|{Shift-F5}note{Enter}" "F12 page|{F12}"; do
  what=${keys_what%%|*}
  keys=${keys_what#*|}
  run_at 25 "$keys"
  for h in 20 24 40 60; do
    run_at "$h" "$keys"
    [ "$(lines "$h")" -eq $((h + 1)) ] || fail "$what at $h rows: $(lines "$h") lines printed"
    case "$what" in
      list)
        has "$what" "$h" 1 "╔"
        has "$what" "$h" $((h - 3)) "║ "
        has "$what" "$h" $((h - 2)) "╚"
        has "$what" "$h" $((h - 1)) " BYTES FREE = "
        grep -qF "+ TOLV <1.3> +" <<<"$(row_at "$h" "$h")" || fail "list at $h rows: no status line on the last row"
        [ "$(row_at "$h" $((h - 3)))" != "$(printf '║%78s║' '')" ] || fail "list at $h rows: the last entry row is empty"
        ;;
      "function box") same_rows "$what" "$h" 1 17 ;;
      "copy prompt")
        same_rows "$what" "$h" 1 3
        has "$what" "$h" $((h - 1)) " BYTES FREE = "
        ;;
      "error message") has "$what" "$h" "$h" " DISK NOT READY - PRESS [ESC] TO QUIT" ;;
      viewer)
        # PgDn moves by the window's rows: h - 4.
        has "$what" "$h" 2 "┌"
        has "$what" "$h" 3 "│$((1 + h - 4)) "
        has "$what" "$h" $((h - 2)) "│$((h - 4 + h - 4)) "
        has "$what" "$h" $((h - 1)) "└"
        has "$what" "$h" "$h" " PAGE/ARROW UP/DN    F3=SEARCH    F7=PRINT"
        ;;
      editor)
        same_rows "$what" "$h" 1 2
        has "$what" "$h" $((h - 1)) "└"
        has "$what" "$h" "$h" " LINE: 1 COL: 1 "
        ;;
      "F5 page" | "description page")
        # Both searches' pages: hits from row 3 to two rows above the last
        # (the description search's hits are the described f*.txt files).
        hit=" C:\\"
        [ "$what" == "description page" ] && hit=" C:\\f"
        has "$what" "$h" 1 " SEARCHING C:\\*.*"
        has "$what" "$h" 3 "$hit"
        has "$what" "$h" $((h - 2)) "$hit"
        [ -z "$(row_at "$h" $((h - 1)) | tr -d ' ')" ] || fail "$what at $h rows: row $((h - 1)) is not blank"
        has "$what" "$h" "$h" " PRESS ANY KEY TO CONTINUE"
        ;;
      "F12 page")
        has "$what" "$h" $((h - 3)) "║  "
        [ "$(row_at "$h" $((h - 3)))" != "$(printf '║%78s║' '')" ] || fail "F12 page at $h rows: the last tree row is empty"
        has "$what" "$h" $((h - 2)) "╚"
        has "$what" "$h" "$h" " PRESS ANY KEY TO CONTINUE"
        ;;
    esac
  done
done

# --rows outside 20-500 is refused.
for bad in 19 501 x; do
  "$REPLAY" --rows "$bad" "" >/dev/null 2>&1 && fail "--rows $bad accepted"
done

finish replay_heights
