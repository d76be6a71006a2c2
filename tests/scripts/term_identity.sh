#!/usr/bin/env bash
# The real program in a terminal (tmux), acting on a file that another
# program changes between the moment it is marked (or highlighted) and the
# command: a name of the same stem added, one removed, the marked file
# replaced by a new one, the marked file renamed. Every alias of the
# directory may pass to another file meanwhile. Delete and move act on the
# very file that was marked, or refuse; copy and view take its host name as
# it is now; no other file is ever touched. Checked by inode.
# Usage: term_identity.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_identity
. "$(dirname "$0")/lib/tolv_pane.sh"

P="$WORK/c/P" Q="$WORK/c/Q"
# P holds longname1.txt .. longname3.txt (LONGNA~1.TXT .. LONGNA~3.TXT),
# each holding its own word; Q is empty.
fixture() {
  rm -rf "$P" "$Q"
  mkdir -p "$P" "$Q"
  echo one >"$P/longname1.txt"
  echo two >"$P/longname2.txt"
  echo three >"$P/longname3.txt"
}
inode() { stat -c %i "$1" 2>/dev/null; }
# "name:inode" of every file of a directory but its log.
files() { (cd "$1" && for f in *; do [ -f "$f" ] && [ "${f##*.}" != "l@g" ] && echo "$f:$(inode "$f")"; done | sort | paste -sd' '); }

# The outside changes, made while TOLV waits with the file marked. The
# marked file is longname2.txt, listed as LONGNA~2.TXT.
change() {
  case $1 in
    added) echo zero >"$P/longname0.txt" ;;   # now LONGNA~2 is longname1.txt
    removed) rm "$P/longname1.txt" ;;         # now LONGNA~2 is longname3.txt
    replaced) echo new >"$P/new.tmp" && mv "$P/new.tmp" "$P/longname2.txt" ;;
    renamed) mv "$P/longname2.txt" "$P/renamed.txt" ;;
  esac
}

# change | command | what the command did (in files and on the screen)
cases=(
  "added|delete|gone"      "removed|delete|gone"    "replaced|delete|refused" "renamed|delete|refused"
  "added|move|moved"       "removed|move|moved"     "replaced|move|refused"   "renamed|move|refused"
  "added|copy|copied"      "removed|copy|copied"    "replaced|copy|copied"    "renamed|copy|refused"
  "added|view|shown"       "removed|view|shown"     "replaced|view|shown"     "renamed|view|refused"
)

start_pane 90 30
for c in "${cases[@]}"; do
  IFS='|' read -r what command outcome <<<"$c"
  name="$what/$command"
  fixture
  marked=$(inode "$P/longname2.txt")
  run_tolv "modes"
  expect_screen "F1 = FUNCTION BOX" "$name: the list" || continue
  # Into P, sorted by name; the second file highlighted and marked.
  T send-keys -t tolv F2 End BSpace BSpace BSpace "P" Enter
  expect_screen "DIRECTORY:  C:\\P\\*.*" "$name: P listed" || continue
  T send-keys -t tolv F6 l Down
  [ "$command" != view ] && T send-keys -t tolv Space && expect_screen "MARKED FILE SIZE = 4 " "$name: marked"
  change "$what"
  before_p=$(files "$P")
  now=$(cat "$P/longname2.txt" 2>/dev/null)
  case $command in
    delete) T send-keys -t tolv C-F4 && expect_screen "DELETE C:\\P\\longna~2.txt?" "$name: question" &&
      T send-keys -t tolv y ;;
    move) T send-keys -t tolv F4 && expect_screen "MOVE TO:" "$name: prompt" && T send-keys -t tolv "C:\\Q" Enter ;;
    copy) T send-keys -t tolv F3 && expect_screen "COPY TO:" "$name: prompt" && T send-keys -t tolv "C:\\Q" Enter ;;
    view) T send-keys -t tolv Enter ;;
  esac
  case $outcome in
    gone)
      want=$(sed "s/longname2.txt:$marked//; s/  */ /g; s/^ //; s/ $//" <<<"$before_p")
      wait_until '[ "$(files "$P")" == "$want" ]' || fail "$name: P holds $(files "$P"), not $want" ;;
    moved)
      wait_until '[ "$(inode "$Q/longname2.txt")" == "$marked" ]' || fail "$name: the marked file is not in Q: $(files "$Q")"
      want=$(sed "s/longname2.txt:$marked//; s/  */ /g; s/^ //; s/ $//" <<<"$before_p")
      wait_until '[ "$(files "$P")" == "$want" ]' || fail "$name: P holds $(files "$P"), not $want"
      [ "$(ls "$Q" | grep -vc 'l@g$')" == 1 ] || fail "$name: Q holds $(files "$Q")" ;;
    copied)
      wait_until '[ "$(cat "$Q/longname2.txt" 2>/dev/null)" == "$now" ]' ||
        fail "$name: Q/longname2.txt is not the file now named so: $(files "$Q")"
      [ "$(ls "$Q" | grep -vc 'l@g$')" == 1 ] || fail "$name: Q holds $(files "$Q")"
      [ "$(files "$P")" == "$before_p" ] || fail "$name: P changed: $(files "$P")" ;;
    shown)
      expect_screen "$now" "$name: the file's own text"
      for other in zero one three; do
        [ "$other" == "$now" ] || ! screen | grep -qw "$other" || fail "$name: the viewer shows '$other'"
      done ;;
    refused)
      case $command in
        delete) expect_screen "CAN'T DELETE" "$name: refusal" ;;
        move) expect_screen "CAN'T MOVE longna~2.txt" "$name: refusal" ;;
        copy) expect_screen "CAN'T COPY longna~2.txt" "$name: refusal" ;;
        view) expect_screen "DOS ERROR" "$name: refusal" ;;
      esac
      [ "$(files "$P")" == "$before_p" ] || fail "$name: P changed: $(files "$P")"
      [ -z "$(ls "$Q" | grep -v 'l@g$')" ] || fail "$name: Q holds $(files "$Q")" ;;
  esac
  # Out of whatever screen is up, and out of the program (with files still
  # marked, it asks first).
  sleep 0.2
  for _ in 1 2 3 4 5; do
    screen | grep -qF "Press any Key to Exit" && break
    if screen | grep -qF "CONTINUE ANYWAY"; then T send-keys -t tolv y; else T send-keys -t tolv Escape; fi
    sleep 0.3
  done
  T send-keys -t tolv x
  if ! wait_until '[ -s "$WORK/modes" ]'; then
    fail "$name: tolv did not end"
    show_screen
    kill "$(cat "$WORK/pid")" 2>/dev/null
    wait_until '[ -s "$WORK/modes" ]'
  fi
done
finish
