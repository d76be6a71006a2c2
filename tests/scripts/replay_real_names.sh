#!/usr/bin/env bash
# Journey: the real names of files listed under aliases. An aliased file
# without a description of its own shows its host name in the description
# column, in the info colour (the log keeps the dashes); a name longer than
# the column keeps its start and its end; UTF-8 names show as the viewer
# shows UTF-8 text. Files of 8.3 names and described files show what they
# always showed.
# Usage: bash replay_real_names.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: replay_real_names.sh BUILD_DIR}" && pwd)
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

new_tree names
P="$T/c/P"
mkdir -p "$P"
long="a-very-long-file-name-that-does-not-fit-the-column-2024.tar.gz"
for f in README.TXT .bashrc "Holiday in Spain 2024.jpg" "日本語.txt" "$long" "described one.txt"; do
  printf 'x' >"$P/$f"
done
dashes=$(rep - 38)
colours='15            63            116           15            11            14            15            31 '
described=$(printf '%-37s %-40s\t%s' "descri~1.txt" "my own words" "described one.txt")
printf ' %s\r\n%s\r\n' "$colours" "$described" >"$P/P.l@g"
START=$P run --attrs "{F6}"
# Padded to 38 characters (printf pads bytes).
padc() { printf '%s%s' "$1" "$(rep ' ' $((38 - ${#1})))"; }

# alias | what its description column shows (38 characters)
cases=(
  "readme.txt|$dashes"
  "bashrc~1|.bashrc"
  "holida~1.jpg|Holiday in Spain 2024.jpg"
  "~1.txt|■■■.txt"
  "a-very~1.gz|a-very-long-file-n~-column-2024.tar.gz"
  "descri~1.txt|my own words"
)
for c in "${cases[@]}"; do
  IFS='|' read -r alias shown <<<"$c"
  r=""
  for n in $(seq 4 22); do
    line=$(row "$n")
    [ "${line:2:12}" == "$(pad "$alias" 12)" ] && { r=$n; break; }
  done
  [ -n "$r" ] || { fail "$alias is not listed"; continue; }
  line=$(row "$r")
  expect_eq "$alias: the description column" "$(padc "$shown")" "${line:40:38}"
  # Columns 41-78 in the info colour (yellow, 0B) where a host name shows.
  attrs=$(row $((r + 25)))
  want=0F
  [ "$shown" != "$dashes" ] && [ "$shown" != "my own words" ] && want=0B
  expect_eq "$alias: the colour of column 41" "$want" "${attrs:80:2}"
done
# The screen only: the log keeps the dashes for every undescribed file.
log=$(tr -d '\r' <"$P/P.l@g")
line=$(grep -a '^bashrc~1' <<<"$log")
expect_eq "the log's description of .bashrc" "$dashes" "${line:38:38}"
expect_eq "the log's host name of .bashrc" "$(printf '\t.bashrc')" "${line:78}"
grep -aq "my own words" <<<"$log" || fail "the description left the log"

# A program listed under an alias runs by its host name, blanks and all.
new_tree run
printf '#!/bin/sh\necho "ran $*" >"$(dirname "$0")/ran.txt"\n' >"$T/c/my script.sh"
chmod +x "$T/c/my script.sh"
run "{F6}m{Enter}one two{Enter}x"
expect_eq "the program of a long name" "ran one two" "$(cat "$T/c/ran.txt" 2>&1)"

# F2 makes a directory under the name as typed where the host can hold it,
# and lists it under its alias.
# typed | host directory made ("" none) | the title, or the message
cases=(
  "projects2027|projects2027|DIRECTORY:  C:\\PROJEC~1\\*.*"
  "new folder|new folder|DIRECTORY:  C:\\NEWFOL~1\\*.*"
  "Notes.2027.d|Notes.2027.d|DIRECTORY:  C:\\NOTES2~1.D\\*.*"
  "Docs|Docs|DIRECTORY:  C:\\DOCS\\*.*"
  "bad*name||CAN'T MAKE C:\\BAD*NAME"
)
for c in "${cases[@]}"; do
  IFS='|' read -r typed made shown <<<"$c"
  new_tree "mkdir-${typed// /_}"
  run "{F2}{End}{Bksp}{Bksp}{Bksp}$typed{Enter}"
  if [ -n "$made" ]; then
    [ -d "$T/c/$made" ] || fail "F2 $typed: no directory '$made' ($(ls "$T/c" | paste -sd' '))"
  else
    [ -z "$(find "$T/c" -mindepth 1 -type d)" ] || fail "F2 $typed: a directory was made"
  fi
  grep -qF "$shown" "$T/out" || fail "F2 $typed: the screen does not show '$shown'"
done
exit $((failures > 0))
