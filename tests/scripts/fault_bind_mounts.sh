#!/usr/bin/env bash
# Fault suite: bind mounts are links. Every writing command of fault_links.sh
# through a bind mount in C: of a directory of the write-protected D:, of
# one outside every drive and of one elsewhere in C:, read-write and
# read-only: rights follow where the mounted directory itself lies. Runs in
# a mount namespace of its own, so that no mount outlives it; skipped where
# this user may not make one.
# Usage: bash fault_bind_mounts.sh BUILD_DIR
set -u
BUILD=${1:?usage: fault_bind_mounts.sh BUILD_DIR}
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
probe=$(mktemp -d) || exit 1
mkdir "$probe/a" "$probe/b"
if ! unshare --mount --propagation private sh -c 'mount --bind "$1/a" "$1/b"' sh "$probe" 2>/dev/null; then
  rm -rf "$probe"
  echo "SKIP: bind mounts are not permitted here (unshare --mount and mount --bind need root)"
  exit 77
fi
rm -rf "$probe"
rc=0
for links in bind robind; do
  LINKS=$links unshare --mount --propagation private bash "$(dirname "$0")/fault_links.sh" "$BUILD" || rc=1
done

# A whole-tree delete (ALT-F4, Y) never goes down into a bind mount inside
# the tree, even one of a directory of the same file system: it stops with
# CAN'T DELETE (when counting, before anything is removed) and the mounted
# directory's files stay.
tree=$(mktemp -d) || exit 1
mkdir -p "$tree/c/X/MNT" "$tree/c/SRC" "$tree/d"
echo keep >"$tree/c/SRC/keep.txt"
echo one >"$tree/c/X/one.txt"
unshare --mount --propagation private sh -c '
  mount --bind "$1/c/SRC" "$1/c/X/MNT" &&
  cd "$1/c" && TOLV_DRIVES="C=$1/c;D:ro=$1/d" "$2/tolv-replay" "{Alt-F4}X{Enter}{Snap}Y{Snap}x" >"$1/out" 2>&1' \
  sh "$tree" "$(cd "$BUILD" && pwd)"
if [ ! -f "$tree/c/SRC/keep.txt" ]; then
  echo "FAIL: the tree delete went into a bind mount and removed the mounted directory's file"
  rc=1
elif ! grep -q "CAN'T DELETE" "$tree/out"; then
  echo "FAIL: the tree delete stopped at the bind mount without saying CAN'T DELETE"
  rc=1
fi
rm -rf "$tree"
exit $rc
