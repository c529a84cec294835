#!/usr/bin/env bash
# Runs one libFuzzer program for a bounded time from a folder of sample inputs (left untouched) and prints
# how many inputs it tried. On a crash, leak, time-out or memory blow-up it prints the end of
# the log and each input that failed as base64, and fails.
# Usage: scripts/fuzz.sh <fuzzer> <sample inputs folder> <seconds>
set -euo pipefail
fuzzer=$1 samples=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$samples" >"$work/log" 2>&1; then
  tail -n 40 "$work/log"
  for input in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$input" ] && echo "$(basename "$fuzzer") failed on input (base64): $(base64 -w0 "$input")"
  done
  exit 1
fi
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
echo "$(basename "$fuzzer"): ${executions:-0} executions in ${seconds} s"
