#!/usr/bin/env bash
# The viewer on the text files of a Linux machine: every kind of line end
# (CR LF, LF, CR, mixed) with every encoding (ASCII, UTF-8, UTF-8 with a byte
# order mark, code page 437), each checked for its screen, the percentage,
# the search and its highlight, horizontal scrolling and the printed bytes
# in a UTF-8 and in a plain locale. Then bad input: invalid UTF-8 shown byte
# for byte, NUL bytes, and single lines of several megabytes, all within a
# time limit.
set -euo pipefail
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }

# printf pads by bytes; this pads by characters.
fill() { printf '%s%s' "$1" "$(rep ' ' $(($2 - ${#1})))"; }
window() { printf '│%s│' "$(fill "$1" 78)"; }
status() {  # the view mode's status row for a percentage
  printf '%-49s%-10s%s' ' PAGE/ARROW UP/DN    F3=SEARCH    F7=PRINT' " $1%  " '         ESCAPE=DONE '
}
# Attributes of COUNT cells of row 3 from COLUMN: all exchanged ("70"), and
# the cell before them not.
expect_highlight() {  # what column count
  local line want
  line=$(row 28)
  want=$(rep 70 "$3")
  expect_eq "$1: highlight at column $2" "$want" "${line:$((($2 - 1) * 2)):$(($3 * 2))}"
  [ "${line:$((($2 - 2) * 2)):2}" != 70 ] || fail "$1: highlight starts before column $2"
}
# A run that takes longer than this has hung.
LIMIT=60
timed_run() {
  local rc=0
  (cd "$T/c" && TOLV_DRIVES="$DRIVES" TOLV_PRINTER="$T/lpt.prn" timeout "$LIMIT" "$REPLAY" "$@" >"$T/out" 2>"$T/err") ||
    rc=$?
  [ "$rc" == 0 ] || fail "tolv-replay ended with $rc (124: did not finish within ${LIMIT}s): $*"
}

# Thirty lines "line N WORD" where WORD is "cafe" in ASCII and "café" in
# the other encodings: in UTF-8 (two bytes for é), and in code page 437 (the
# single byte 130, which is not valid UTF-8 and so is shown as it is).
word_bytes() {
  case $1 in
    ascii) printf 'cafe' ;;
    utf8 | bom) printf 'caf\303\251' ;;
    cp437) printf 'caf\202' ;;
  esac
}
make_file() {  # line-ends encoding
  local i end
  [ "$2" != bom ] || printf '\357\273\277'
  for i in $(seq 1 30); do
    case $1 in
      crlf) end='\r\n' ;;
      lf) end='\n' ;;
      cr) end='\r' ;;
      mixed) if ((i % 2)); then end='\r\n'; else end='\n'; fi ;;
    esac
    printf "line %d %s$end" "$i" "$(word_bytes "$2")"
  done
}

for ends in crlf lf cr mixed; do
  for enc in ascii utf8 bom cp437; do
    case="$ends/$enc"
    new_tree "$ends-$enc"
    make_file "$ends" "$enc" > "$T/c/x.txt"
    [ "$enc" == ascii ] && word=cafe || word=café

    # The first page, then Down: thirty lines whatever their line ends.
    run 'x{Enter}'
    expect_eq "$case: line 1" "$(window "line 1 $word")" "$(row 3)"
    expect_eq "$case: line 21" "$(window "line 21 $word")" "$(row 23)"
    expect_eq "$case: percentage" "$(status 3)" "$(row 25)"
    run 'x{Enter}{Down}'
    expect_eq "$case: Down" "$(window "line 2 $word")" "$(row 3)"
    expect_eq "$case: percentage after Down" "$(status 73)" "$(row 25)"
    run 'x{Enter}{PgDn}'
    expect_eq "$case: PgDn" "$(window "line 22 $word")" "$(row 3)"
    expect_eq "$case: percentage after PgDn" "$(status 100)" "$(row 25)"

    # Scrolling moves by shown characters: é is one column.
    run 'x{Enter}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}'
    expect_eq "$case: scrolled" "$(window "${word:1}")" "$(row 3)"

    # The search for the word as typed (é arrives as its code page 437
    # code): found at column 8 of line 1, highlighted over four columns,
    # then again in line 2.
    run "x{Enter}{F3}$word{Enter}" --attrs
    expect_eq "$case: found" "$(window "line 1 $word")" "$(row 3)"
    expect_highlight "$case" 9 4
    run "x{Enter}{F3}$word{Enter}{F3}{Enter}"
    expect_eq "$case: found again" "$(window "line 2 $word")" "$(row 3)"
    run "x{Enter}{F3}9 $word{Enter}"
    expect_eq "$case: found further on" "$(window "line 9 $word")" "$(row 3)"

    # Printed: CR LF lines, the form feed and ESC "<"; characters above
    # 127 as UTF-8 in a UTF-8 locale, as code page 437 codes otherwise. The
    # byte order mark is not printed.
    for locale in C.UTF-8 C; do
      rm -f "$T/lpt.prn"
      (export LC_ALL=$locale && run 'x{Enter}{F7}x')
      if [ "$enc" == ascii ]; then
        shown=cafe
      elif [ "$locale" == C ]; then
        shown=$'caf\202'
      else
        shown=café
      fi
      for i in $(seq 1 30); do printf 'line %d %s\r\n' "$i" "$shown"; done > "$T/want"
      printf '\f\033<' >> "$T/want"
      cmp -s "$T/want" "$T/lpt.prn" || fail "$case: printed in $locale"
    done
  done
done

# Invalid UTF-8 anywhere keeps the whole file byte for byte, each byte as its
# code page 437 glyph: overlong forms, surrogates, code points above
# U+10FFFF, a lone continuation byte, a sequence cut short by a line end.
new_tree bad
while IFS='|' read -r what bytes shown; do
  printf "$bytes" > "$T/c/x.txt"
  run 'x{Enter}'
  expect_eq "invalid: $what" "$(window "$shown")" "$(row 3)"
  expect_eq "invalid: $what, its valid line" "$(window '├⌐ ok')" "$(row 4)"
done <<'EOF'
overlong slash|a\300\257b\n\303\251 ok\n|a└»b
overlong in three bytes|\340\200\257\n\303\251 ok\n|αÇ»
surrogate|\355\240\200\n\303\251 ok\n|φáÇ
above U+10FFFF|\364\220\200\200\n\303\251 ok\n|⌠ÉÇÇ
lone continuation|x\251\n\303\251 ok\n|x⌐
cut by a line end|ab\342\200\n\303\251 ok\n|abΓÇ
EOF

# A lone CR ends a line; NUL bytes are dropped, also inside a character.
printf 'one\rtwo\000s\r\ncaf\303\000\251\n' > "$T/c/x.txt"
run 'x{Enter}'
expect_eq "lone CR" "$(window one)" "$(row 3)"
expect_eq "NUL dropped" "$(window twos)" "$(row 4)"
expect_eq "NUL inside a character" "$(window café)" "$(row 5)"
expect_eq "three lines" "$(window '')" "$(row 6)"

# Long single lines, within the time limit: one of 3.9 million characters
# (7.8 MB of UTF-8, under the memory limit) is shown, scrolled, searched to
# its end and printed; a 10 MB line is shown as well.
new_tree long
{ printf 'start '; head -c 3900000 /dev/zero | tr '\0' 'x' | sed 's/x/é/g'; printf ' END'; } > "$T/c/x.txt"
timed_run 'x{Enter}{Right}{Right}{Right}{Right}{Right}{Right}'
expect_eq "long line: scrolled" "$(window "$(rep é 78)")" "$(row 3)"
expect_eq "long line: one line" "$(status 100)" "$(row 25)"
timed_run 'x{Enter}{F3}END{Enter}' --attrs
expect_eq "long line: found at its end" "$(window END)" "$(row 3)"
expect_highlight "long line" 2 3
rm -f "$T/lpt.prn"
timed_run 'x{Enter}{F7}x'
{ cat "$T/c/x.txt"; printf '\r\n\f\033<'; } > "$T/want"
cmp -s "$T/want" "$T/lpt.prn" || fail "long line: printed"
head -c $((10 * 1024 * 1024)) /dev/zero | tr '\0' 'y' > "$T/c/x.txt"
timed_run 'x{Enter}'
expect_eq "10 MB line: no error tone" 0 "$(tones)"
expect_eq "10 MB line: shown" "$(window "$(rep y 78)")" "$(row 3)"

[ "$failures" == 0 ] || { echo "$failures failures"; exit 1; }
echo "all viewer text kinds passed"
