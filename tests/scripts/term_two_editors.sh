#!/usr/bin/env bash
# Two tolvs in one directory, each in its description editor (F9) on the
# same log: each save goes into the log as the other left it, so both
# edits are kept; a colour change (F10) and a copy's appended line made by
# one program while the other edits stay too.
# Usage: term_two_editors.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_two_editors
. "$(dirname "$0")/lib/tolv_pane.sh"

LOG="$WORK/c/C.l@g"
SHELL_CMD="env -i PATH=/usr/bin:/bin HOME=$WORK TERM=xterm-256color bash --norc --noprofile -i"

# Screens and keys of the program in session $1 ("tolv" or "two"). The
# target names the session ("tolv:"): a bare name is first taken for a
# window, and a window running tolv may be named "tolv" in either session.
screen_of() { T capture-pane -p -t "$1:"; }
expect_on() {
  local session=$1 wanted=$2
  wait_until 'screen_of "$session" | grep -qF -- "$wanted"' && return 0
  fail "$3: $session does not show '$wanted'"
  screen_of "$session" | sed 's/^/  | /'
  return 1
}
keys() {
  local session=$1
  shift
  T send-keys -t "$session:" "$@"
}
# Starts a second tolv in session "two", in the same directory; each file
# it copies waits 1.5 s before its line goes into the target's log.
start_second() {
  T new-session -d -x 80 -y 25 -s two "$SHELL_CMD"
  T set-option -t two: remain-on-exit on >/dev/null
  keys two "unset HISTFILE; PS1='$ '" Enter
  keys two "clear; cd $WORK/c && env TERM=xterm-256color LANG=C.UTF-8 TOLV_TEST_TRANSFER_PAUSE_US=1500000 \
TOLV_DRIVES='C=$WORK/c;D:ro=$WORK/d' $TOLV; echo ENDED-TWO" Enter
}
# The number of Down presses from the editor's first line to NAME's line.
downs_to() { echo $(($(grep -an "^$1 " "$LOG" | head -n 1 | cut -d: -f1) - 2)); }
# In session $1's editor: go to file $2's line and type $3 over its
# description from its first column (Down $4 times, else as many as the
# log now needs), then Ctrl-J (Ctrl-Enter) to save.
type_description() {
  local session=$1 file=$2 text=$3 n=${4:-}
  [ -n "$n" ] || n=$(downs_to "$file")
  for ((; n > 0; n--)); do keys "$session" Down; done
  keys "$session" -l "$text"
  expect_on "$session" "$text" "typing in $session" || return 1
  keys "$session" C-j
  expect_on "$session" "F1 = FUNCTION BOX" "$session back in the list after the save"
}
# File $1's description in the log begins with the text $2 (what was typed
# over, the rest of the dashes after it).
has_description() { grep -a "^$1 " "$LOG" | head -n 1 | cut -c39-78 | grep -qF -- "$2"; }
end_both() {
  local s
  for s in tolv two; do
    keys "$s" Escape
    expect_on "$s" "Press any Key to Exit" "$s leaving" && keys "$s" x
  done
  expect_on two "ENDED-TWO" "the second tolv ending"
}

start_pane 80 25
echo one >"$WORK/c/one.txt"
echo two >"$WORK/c/two.txt"
echo three >"$WORK/d/three.txt"
mkdir "$WORK/c/src"
echo a >"$WORK/c/src/a.txt"
echo b >"$WORK/c/src/b.txt"
printf '%s\r\n%-38s%s\r\n%-38s%s\r\n' colours a.txt "carried a" b.txt "carried b" >"$WORK/c/src/SRC.l@g"

# 1. Both in the editor; the first saves one.txt, then the second saves
# two.txt from the lines it read before the first save.
run_tolv first
expect_screen "two.txt" "the first list"
start_second
expect_on two "two.txt" "the second list"
keys tolv F9
expect_on tolv "CTRL-ENTER=DONE" "the first editor"
keys two F9
expect_on two "CTRL-ENTER=DONE" "the second editor"
before=$(head -n 1 "$LOG")
type_description tolv one.txt "first program's words"
has_description one.txt "first program's words" || fail "the first save is not in the log: $(cat -A "$LOG")"
type_description two two.txt "second program's words"
has_description one.txt "first program's words" || fail "the second save lost the first: $(cat -A "$LOG")"
has_description two.txt "second program's words" || fail "the second save is not in the log: $(cat -A "$LOG")"
[ "$(head -n 1 "$LOG")" = "$before" ] || fail "the colour line changed: $(head -n 1 "$LOG")"

# 2. While the first edits, the second changes the colours (F10), copies
# D:\THREE.TXT into C:\ (which appends its line to C's log), lists C:\
# again and saves a description of one.txt. The first then saves its own
# description of one.txt: the colours and the copied file's line stay, and
# one.txt takes the later save's words.
keys tolv F9
expect_on tolv "CTRL-ENTER=DONE" "the first editor again"
first_downs=$(downs_to one.txt)
keys two F10
wait_until '[ "$(head -n 1 "$LOG")" != "$before" ]' || fail "F10 did not write the colours"
coloured=$(head -n 1 "$LOG")
keys two F2
keys two -l 'D:\'
keys two Enter
expect_on two "DISK WRITE PROTECTED - PRESS ANY KEY" "the second listing D:"
keys two x
expect_on two "three.txt" "the second listing D:"
keys two t Space F3
expect_on two "COPY TO:" "the copy prompt"
keys two -l 'C:\'
keys two Enter
wait_until 'grep -qa "^three.txt " "$LOG"' || fail "the copy did not append its line: $(cat -A "$LOG")"
keys two F2
keys two -l 'C:\'
keys two Enter
expect_on two "one.txt" "the second listing C: again"
keys two F9
expect_on two "CTRL-ENTER=DONE" "the second editor again"
type_description two one.txt "second one"
has_description one.txt "second one" || fail "the second save is not in the log: $(cat -A "$LOG")"
type_description tolv one.txt "first again" "$first_downs"
has_description one.txt "first again" || fail "the later save did not win one.txt: $(cat -A "$LOG")"
has_description two.txt "second program's words" || fail "two.txt lost its words: $(cat -A "$LOG")"
grep -qa "^three.txt " "$LOG" || fail "the copied file's line is gone: $(cat -A "$LOG")"
[ "$(head -n 1 "$LOG")" = "$coloured" ] || fail "the colours of F10 are gone: $(head -n 1 "$LOG")"

# 3. The second copies C:\SRC\A.TXT and B.TXT, with their descriptions,
# into C:\; between the two the first saves a description, which replaces
# C's log: the line of the second file goes into the new log.
keys two F2
keys two -l 'C:\SRC'
keys two Enter
expect_on two "carried b" "the second listing C:\SRC"
# Alt-M marks every file but the log.
keys two M-m
expect_on two "MARKED FILE SIZE = 4" "two files marked"
keys tolv F9
expect_on tolv "CTRL-ENTER=DONE" "the first editor a third time"
first_downs=$(downs_to two.txt)
keys two F3
expect_on two "COPY TO:" "the copy prompt for two files"
keys two -l 'C:\'
keys two Enter
# The files go in the order they are listed, which is the directory's.
wait_until 'grep -qa "^[ab].txt .*carried [ab]" "$LOG"' || fail "the first copied file's line is not in the log: $(cat -A "$LOG")"
type_description tolv two.txt "during the copy" "$first_downs"
wait_until 'grep -qa "^a.txt .*carried a" "$LOG" && grep -qa "^b.txt .*carried b" "$LOG"' ||
  fail "a copied file's line is lost: $(cat -A "$LOG")"
has_description two.txt "during the copy" || fail "the save during the copy is lost: $(cat -A "$LOG")"
end_both
finish
