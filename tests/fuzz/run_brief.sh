#!/bin/sh
# Runs a fuzz target briefly for ctest: from its seeds alone, with the new
# inputs it finds kept in a temporary directory that is removed afterwards,
# so that every run tries the same inputs.
# Usage: run_brief.sh PROGRAM SEED_DIR [LIBFUZZER OPTIONS...]
program=$1
seeds=$2
shift 2
found=$(mktemp -d) || exit 1
trap 'rm -rf "$found"' EXIT
"$program" "$@" "$found" "$seeds"
