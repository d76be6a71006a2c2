#!/usr/bin/env bash
# No log inside a version-control directory: listing .git, a directory below
# it, .hg and .svn writes none and shows no descriptions; a copy into .git
# carries no log line; F9 there is refused with the error tone and F10 saves
# no colours. The directory that holds them keeps its log.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
new_tree vcs
C="$T/c"
mkdir -p "$C/REPO/.git/objects" "$C/REPO/.hg/store" "$C/REPO/.svn" "$C/REPO/src"
echo hi >"$C/REPO/a.txt"
START="$C/REPO"
DRIVES="C=$C"

run '{F2}C:\REPO\GIT~1{Enter}{F2}OBJECTS{Enter}{F2}C:\REPO\HG~1\STORE{Enter}{F2}C:\REPO\SVN~1{Enter}{F2}C:\REPO\SRC{Enter}'
logs=$(cd "$C" && find . -name '*.l@g' | sort | tr '\n' ' ')
[ "$logs" == "./REPO/REPO.l@g ./REPO/src/SRC.l@g " ] || fail "logs written: [$logs]"

run '{End}{Space}{F3}C:\REPO\GIT~1{Enter}{F2}GIT~1{Enter}{Snap}{F9}{F10}'
[ -f "$C/REPO/.git/a.txt" ] || fail "the copy into .git was not made"
logs=$(cd "$C/REPO/.git" && find . -name '*.l@g')
[ -z "$logs" ] || fail "a log inside .git: $logs"
grep -q '^tone 500 3$' "$T/err" || fail "F9 inside .git was not refused with the error tone"
# The listing of .git shows no description column: "a.txt" and its size
# and date, then blanks.
grep -q 'a\.txt  .*[0-9][ap]  *║$' "$T/out" || fail "descriptions shown inside .git"
grep -q -- '--------' <(sed -n '/DIRECTORY:  C:.REPO.GIT~1/,$p' "$T/out" | head -10) && fail "default descriptions shown inside .git"

finish replay_version_control
