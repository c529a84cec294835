#!/usr/bin/env bash
# The selection of scripts/test.sh's sanitizer runs: a filter naming no test fails with a message
# naming the program and the filter; a filter naming tests answers how many it selects.
# Usage: tests/scripts/count-tests-test.sh <a GoogleTest program>
set -uo pipefail
count_tests=$(dirname "$0")/../../scripts/count-tests.sh
program=$1
fail() {
  echo "count-tests-test: $*" >&2
  exit 1
}

if message=$("$count_tests" "$program" 'NoSuchSuite*:AnotherMissing.*' 2>&1 >/dev/null); then
  fail "a filter naming no test passed"
fi
expected="$(basename "$program") selects no test with the filter 'NoSuchSuite*:AnotherMissing.*'"
[[ $message == *"$expected"* ]] || fail "the message does not name the run: $message"

listed=$("$program" --gtest_list_tests --gtest_filter='*' | grep -c '^ ')
count=$("$count_tests" "$program" '*') || fail "a filter selecting every test failed"
[[ $count == "$listed" ]] || fail "counted $count of $listed tests"
count=$("$count_tests" "$program" "*:-*") && fail "a filter excluding every test passed ($count)"
echo "count-tests-test: passed"
