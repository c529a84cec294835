#!/usr/bin/env bash
# Runs a command on an X display of its own with a window manager, as a user's desktop has
# them: Xvfb on the first free display and openbox on it. The command's windows are then
# placed, framed and activated by the window manager, and its input finds them only where the
# server shows them. Answers the command's exit status.
# Usage: scripts/on-desktop.sh <command> [arguments]...
set -euo pipefail

work=$(mktemp -d)
xvfb=
manager=
finish() {
  local pid
  for pid in $manager $xvfb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT

# Xvfb writes the display number it took, so that concurrent runs never share one. It must not
# reset when its last client leaves: a client connecting meanwhile (the window manager, while a
# readiness probe below disconnects) is refused and gives up.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do
  grep -q . "$work/display" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$work/display" 2>/dev/null || true)
if [[ -z $display ]]; then
  echo "scripts/on-desktop.sh: Xvfb reported no display" >&2
  exit 1
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

openbox >"$work/openbox.log" 2>&1 &
manager=$!
# The window manager has taken the display once it acts on a request (here: to have one
# desktop); announcing its desktops it may still be taking over, and a window mapped then may
# stay unmapped.
manager_ready() {
  xdotool get_num_desktops >/dev/null 2>&1 || return 1
  xdotool set_num_desktops 1 >/dev/null 2>&1
  [[ $(xdotool get_num_desktops 2>/dev/null) == 1 ]]
}
for _ in $(seq 300); do
  manager_ready && break
  kill -0 "$manager" 2>/dev/null || break
  sleep 0.1
done
if ! manager_ready; then
  echo "scripts/on-desktop.sh: openbox did not take the display" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
