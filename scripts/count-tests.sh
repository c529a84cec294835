#!/usr/bin/env bash
# Prints how many tests a GoogleTest filter selects in a test program, and fails, naming the
# program and the filter, when it selects none: a run whose filter names no test (a suite
# renamed since the filter was written) would otherwise pass having checked nothing.
# Usage: scripts/count-tests.sh <test program> <gtest filter>
set -euo pipefail
program=$1
filter=$2
listing=$("$program" --gtest_list_tests --gtest_filter="$filter")
count=$(grep -c '^ ' <<<"$listing" || true)
if ((count == 0)); then
  echo "scripts/count-tests.sh: $(basename "$program") selects no test with the filter '$filter'" >&2
  exit 1
fi
echo "$count"
