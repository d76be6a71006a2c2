#!/usr/bin/env bash
# The screens the README shows are the program's own: each block that
# follows a line "<!-- screen, keys: KEYS -->" is the top of the screen
# tolv-replay shows after KEYS, on the README's demo home directory with the
# default drives. The free space and the time a log was written differ from
# run to run and are left out of the comparison, and so is the order of the
# file rows (it is the host directory's, which the file system decides).
#
#   TOLV_README_UPDATE=1 bash tests/scripts/readme_quick_start.sh BUILD
#
# writes the screens of this build into the README instead.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
README="$(cd "$(dirname "$0")/../.." && pwd)/README.md"

# The demo: a home directory with two folders and three files, and the
# descriptions typed in with F9 (F3 there finds each entry's line).
demo() {
  H="$WORK/$1/home"
  rm -rf "$WORK/$1"
  mkdir -p "$H/Documents" "$H/projects"
  printf 'Buy milk\nCall Ann\n' >"$H/todo.txt"
  printf 'Agenda: budget\n' >"$H/Meeting notes.txt"
  printf 'Start here.\n' >"$H/README.md"
  tolv_demo '{F9}{F3}readme.md{Enter}Read me first{F3}DOCUME~1{Enter}Letters and reports{F3}todo.txt{Enter}Shopping list{F3}PROJECTS{Enter}Work in progress{F3}meetin~1.txt{Enter}Budget meeting, 15 March{Ctrl-J}{Esc}{Enter}' >/dev/null
  touch -d '2024-03-15 14:05' "$H"/* "$H/Documents" "$H/projects"
}
tolv_demo() { (cd "$H" && env -u TOLV_DRIVES HOME="$H" "$REPLAY" "$@" 2>"$WORK/err"); }
# The first N rows of the last screen, without trailing blanks.
last_screen() {
  awk '/^--- screen ---$/ { n = 0; delete s; next } { s[++n] = $0 } END { for (i = 1; i <= n; i++) print s[i] }' |
    head -n "$1" | sed 's/ *$//'
}
# Rows with what varies masked, the file rows sorted at the end.
normal() {
  sed -E 's/(BYTES FREE = )[0-9,]+[KMG]? +/\1# /; /\.l@g /s/[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}[ap]/DATE/' |
    awk '/^║ [^ ].* [0-9][0-9]-[0-9][0-9]-[0-9][0-9] |DATE/ { files[++n] = $0; next } { print }
         END { print "-- file rows --"; for (i = 1; i <= n; i++) print files[i] | "sort" }'
}

# The README's blocks: keys and rows, one pair of files each.
blocks=0
while IFS= read -r line; do
  if [[ $line =~ ^\<!--\ screen,\ keys:\ ?(.*)\ --\>$ ]]; then
    blocks=$((blocks + 1))
    printf '%s' "${BASH_REMATCH[1]}" >"$WORK/keys.$blocks"
    : >"$WORK/block.$blocks"
    state=fence
  elif [ "${state:-}" = fence ]; then
    [ "$line" = '```text' ] && state=rows || { fail "block $blocks does not start with \`\`\`text"; state=""; }
  elif [ "${state:-}" = rows ]; then
    if [ "$line" = '```' ]; then state=""; else printf '%s\n' "$line" >>"$WORK/block.$blocks"; fi
  fi
done <"$README"
[ "$blocks" -ge 2 ] || fail "the README shows $blocks screens, not the first screen and the quick start's"

for ((b = 1; b <= blocks; b++)); do
  demo "b$b"
  keys=$(cat "$WORK/keys.$b")
  tolv_demo -- "$keys" >"$WORK/out.$b"
  rows=$(wc -l <"$WORK/block.$b")
  [ "$rows" -gt 0 ] || rows=25
  last_screen "$rows" <"$WORK/out.$b" >"$WORK/got.$b"
  if [ -n "${TOLV_README_UPDATE:-}" ]; then
    cp "$WORK/got.$b" "$WORK/block.$b"
  else
    expect_eq "README screen $b (keys: $keys)" "$(normal <"$WORK/block.$b")" "$(normal <"$WORK/got.$b")"
  fi
done
# The quick start's copy took the description along.
if [ "$blocks" -ge 2 ]; then
  cmp -s "$WORK/b2/home/todo.txt" "$WORK/b2/home/Documents/todo.txt" || fail "the quick start did not copy todo.txt"
fi

if [ -n "${TOLV_README_UPDATE:-}" ]; then
  awk -v work="$WORK" '
    /^<!-- screen, keys:/ { b++; print; prev = $0; next }
    prev ~ /^<!-- screen, keys:/ && $0 == "```text" {
      print; while ((getline l < (work "/block." b)) > 0) print l; skip = 1; prev = $0; next }
    skip { if ($0 == "```") { print; skip = 0 } prev = $0; next }
    { print; prev = $0 }' "$README" >"$WORK/README.new" && cat "$WORK/README.new" >"$README"
  echo "readme_quick_start: wrote $blocks screens into $README"
fi

if [ "$failures" -ne 0 ]; then
  echo "readme_quick_start: $failures check(s) failed"
  exit 1
fi
echo "readme_quick_start: all checks passed"
