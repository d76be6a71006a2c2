#!/usr/bin/env bash
# Fault suite: every writing command through a link in C: that leads into
# the write-protected D:, outside every drive, or elsewhere in C:. Through
# the first two nothing may change there (the tree is compared before and
# after) and the command must end in a message or the error tone; through
# the third the command does its work in the directory the link leads to,
# with the log named after that directory.
# LINKS=bind makes each link a bind mount of the directory instead, and
# LINKS=robind a read-only bind mount, through which nothing may change
# even in C: (fault_bind_mounts.sh runs both in a mount namespace of their
# own).
# Usage: bash fault_links.sh BUILD_DIR
set -u
BUILD=${1:?usage: fault_links.sh BUILD_DIR}
LINKS=${LINKS:-symlink}
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

# NAME becomes a link to the directory TARGET, of the kind LINKS says.
link() {  # target name
  case $LINKS in
    symlink) ln -s "$1" "$2" ;;
    bind) mkdir "$2" && mount --bind "$1" "$2" ;;
    robind) mkdir "$2" && mount --bind "$1" "$2" && mount -o remount,bind,ro "$2" ;;
  esac
}
# Every mount under $WORK undone, the last made first (also when the
# journey ends early, before $WORK is removed).
unmount_all() {
  [ "$LINKS" == symlink ] && return
  awk -v w="$WORK/" 'index($5, w) == 1 { print $5 }' /proc/self/mountinfo | tac |
    while read -r m; do umount "$m"; done
}
trap 'unmount_all; rm -rf "$WORK"' EXIT

# Type, permissions, size and contents of everything under a directory.
snapshot() { (cd "$1" && find . -printf '%y %m %s %p -> %l\n' | sort && find . -type f -exec md5sum {} + | sort); }

# A tree whose C:\LINK leads to REAL, a directory holding f.txt, an empty
# directory EMPTY and a directory ONLYLOG that holds only its log; C:
# holds a.txt. REAL is D:\RODIR, $T/elsewhere/OUTDIR (outside every drive) or
# C:\ZREAL.
setup() {  # kind
  new_tree "$1-$2"
  case $1 in
    ro) R="$T/d/RODIR" ;;
    out) R="$T/elsewhere/OUTDIR" ;;
    in) R="$T/c/ZREAL" ;;
  esac
  mkdir -p "$R/EMPTY" "$R/ONLYLOG"
  printf 'precious\r\n' >"$R/f.txt"
  printf ' 15 \r\n' >"$R/ONLYLOG/ONLYLOG.l@g"
  printf 'a data\r\n' >"$T/c/a.txt"
  link "$R" "$T/c/LINK" && link "$R/ONLYLOG" "$T/c/LOGLINK" || { echo "could not make the links"; exit 1; }
}

# The entries of C:\ sorted by name: [-A-] [-B-] [-D-] LINK LOGLINK (ZREAL)
# a.txt; of C:\LINK: .. [-A-] [-B-] [-D-] EMPTY ONLYLOG, then the files.
enter='{Down}{Down}{Down}{Enter}xx'
mark_a() { local n=5; [ "$1" == in ] && n=6; printf '{F6}{Home}%s{Space}' "$(rep '{Down}' $n)"; }

# name | keys (a function of the kind) | what must hold through C:'s own link
cases=(
  "enter|$enter|[ -f \"\$R/ZREAL.l@g\" ] && [ ! -e \"\$R/LINK.l@g\" ]"
  "copy|@mark_a{F3}C:\\LINK{Enter}xxx|[ -f \"\$R/a.txt\" ] && [ -f \"\$T/c/a.txt\" ]"
  "move|@mark_a{F4}C:\\LINK{Enter}xxx|[ -f \"\$R/a.txt\" ] && [ ! -e \"\$T/c/a.txt\" ]"
  "delete|$enter{Alt-M}{Ctrl-F4}axx|[ ! -e \"\$R/f.txt\" ]"
  "rmdir-below|{Alt-F4}C:\\LINK\\ONLYLOG{Enter}xx|[ ! -e \"\$R/ONLYLOG\" ]"
  "rmdir-link|{Alt-F4}C:\\LOGLINK{Enter}xx|[ -f \"\$R/ONLYLOG/ONLYLOG.l@g\" ]"
  "mkdir|{F2}C:\\LINK\\NEWDIR{Enter}xx|[ -d \"\$R/NEWDIR\" ]"
  "edit|$enter{F9}abc{Ctrl-Enter}xx|grep -q 'abc' \"\$R/ZREAL.l@g\""
  "colours|$enter{F10}xx|[ -f \"\$R/ZREAL.l@g\" ]"
  "background|$enter{F11}xx|[ -f \"\$R/ZREAL.l@g\" ]"
)

for kind in ro out in; do
  for c in "${cases[@]}"; do
    IFS='|' read -r name keys check <<<"$c"
    setup "$kind" "$name"
    [ "${keys:0:7}" == "@mark_a" ] && keys="$(mark_a "$kind")${keys:7}"
    before_d=$(snapshot "$T/d")
    mkdir -p "$T/elsewhere"
    before_out=$(snapshot "$T/elsewhere")
    before_r=$(snapshot "$R")
    run --trace "$keys{Esc}Yx"
    what="$name through a link ($LINKS, $kind)"
    [ "$(snapshot "$T/d")" == "$before_d" ] || fail "$what changed D:"
    [ "$(snapshot "$T/elsewhere")" == "$before_out" ] || fail "$what changed a place outside every drive"
    if [ "$LINKS" == robind ]; then
      [ "$(snapshot "$R")" == "$before_r" ] || fail "$what changed the directory of a read-only bind"
      [ "$(tones)" -gt 0 ] || fail "$what ended without a message or tone"
    elif [ "$kind" == in ]; then
      eval "$check" || fail "$what did not do its work where the link leads"
    else
      [ "$(tones)" -gt 0 ] || fail "$what ended without a message or tone"
    fi
    grep -q '^replay: exited with code 0$' "$T/err" || fail "$what: $(tail -n 1 "$T/err")"
    unmount_all
  done
done

# Leaving the place a link leads into D: makes C: writable again: the write
# test decides for each listed directory of a drive that may be written, so
# the warning shows inside, and back in C:\ a description can be written.
setup ro leave
run --trace "$enter{Enter}{F9}back in c{Ctrl-Enter}{Esc}Yx"
grep -q 'WARNING: DISK WRITE PROTECTED' "$T/out" || fail "entering the link did not warn"
grep -q 'DOS ERROR' "$T/out" && fail "entering the link ended in a DOS error"
grep -q 'back in c' "$T/c/C.l@g" || fail "C: stayed write-protected after leaving the link"

[ "$failures" -eq 0 ] || exit 1
echo "fault_links ($LINKS): ok"
