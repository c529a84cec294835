#!/usr/bin/env bash
# Starts the built program many times in a row, each time in a program folder of its own,
# waits until its window is mapped and its loop runs, then ends it with SIGTERM. Keeps each
# run's standard error and, when a run aborts, its core dump. Not part of every test run:
# run it on a loaded machine (for example beside a parallel build) to catch rare aborts.
#
#   tests/e2e/startup-loop.sh [program] [runs] [folder]
set -uo pipefail
program=$(realpath "${1:-build/app/vadoze}")
runs=${2:-200}
out=$(realpath -m "${3:-/tmp/vadoze-startup-loop}")
mkdir -p "$out"
ulimit -c unlimited
export QT_QPA_PLATFORM=offscreen

# The SIGTERM bit of /proc/<pid>/status's caught-signal mask: the loop is running.
catches_sigterm() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [[ -n $mask ]] && (( (16#$mask >> 14) & 1 ))
}

failed=0
for ((run = 1; run <= runs; run++)); do
  folder="$out/run-$run"
  rm -rf "$folder" && mkdir -p "$folder/VadOze"
  cp "$program" "$folder/VadOze/vadoze"
  (cd "$folder" && exec ./VadOze/vadoze) 2>"$folder/stderr.txt" >/dev/null &
  pid=$!
  started=0
  for ((tick = 0; tick < 3000; tick++)); do
    if catches_sigterm "$pid"; then started=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  if ((started)); then kill -TERM "$pid"; fi
  for ((tick = 0; tick < 3000 && started; tick++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  wait "$pid"
  status=$?
  if ((status != 0 || !started)); then
    failed=$((failed + 1))
    echo "run $run: status $status, started $started (see $folder)"
  else
    rm -rf "$folder"
  fi
done
echo "$((runs - failed)) of $runs runs started and ended cleanly"
((failed == 0))
