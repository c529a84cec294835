#!/usr/bin/env bash
# Load report of the picture server; not part of CI.
#
# 1. The program: a program folder like the end-to-end fixture's, the program started headless
#    with the test pattern at 320 x 240 and its server on a free loopback port, against nginx
#    serving one vz.jpg the program served, with one worker per core: wrk loads /vz.jpg from
#    one address with 16 and with 100 connections, with keep-alive and with a new connection
#    per request, the program and nginx back to back. Each run's CPU time per answer is the
#    server's whole process CPU (nginx: master and workers) over the answers.
#    Goals: answers a second at least 1.0 times nginx's with keep-alive and 0.9 times with a
#    new connection per request, no errors, CPU per answer at most 2 times nginx's.
#    A sampler from 127.0.0.2 counts the distinct pictures served during the first run, i.e.
#    the frames the program composes meanwhile.
# 2. The server component alone (bench/http_component_server, one 1280 x 720 JPEG from memory)
#    against nginx serving the same file, back to back, with keep-alive and with a new
#    connection per request (64 connections).
#
# It fails when a load run sees socket errors or answers other than 200, or when a body is not
# a whole JPEG. wrk and nginx are installed when missing (Debian packages). The machine's load
# is printed with the figures.
#
# Usage: bench/http_load.sh [build folder]   (default: build; DURATION=10s by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
duration=${DURATION:-10s}
program=$build/app/vadoze
component=$build/bench/http_component_server
for built in "$program" "$component"; do
  [[ -x $built ]] || { echo "not built: $built" >&2; exit 2; }
done

missing=()
command -v wrk >/dev/null || missing+=(wrk)
command -v nginx >/dev/null || [[ -x /usr/sbin/nginx ]] || missing+=(nginx)
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
nginx=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d /tmp/vadoze-load.XXXXXX)
chmod 755 "$work"  # nginx's workers may run as another user
children=()
cleanup() {
  local pid
  for pid in "${children[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for() {  # url
  local i
  for i in $(seq 300); do
    curl -sf -o /dev/null "$1" && return 0
    sleep 0.1
  done
  echo "no answer from $1" >&2
  exit 1
}

# nginx on 127.0.0.1:<port> serving the folder <folder> with <workers> workers.
start_nginx() {  # folder port workers
  local conf=$work/nginx-$2
  mkdir -p "$conf"
  cat >"$conf/nginx.conf" <<EOF
worker_processes $3;
daemon off;
pid $conf/nginx.pid;
error_log $conf/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 1000000;
  client_body_temp_path $conf;
  proxy_temp_path $conf;
  fastcgi_temp_path $conf;
  uwsgi_temp_path $conf;
  scgi_temp_path $conf;
  types { image/jpeg jpg; }
  server {
    listen 127.0.0.1:$2;
    root $1;
  }
}
EOF
  "$nginx" -c "$conf/nginx.conf" -e "$conf/error.log" &
  children+=($!)
  wait_for "http://127.0.0.1:$2/vz.jpg"
}

# Every answer of a short run is a 200 whose body is a whole JPEG of its Content-Length.
cat >"$work/check.lua" <<'EOF'
bad = 0
local threads = {}
function setup(thread) table.insert(threads, thread) end
function response(status, headers, body)
  local length = tonumber(headers["Content-Length"] or headers["content-length"] or -1)
  if status ~= 200 or #body ~= length or body:sub(1, 2) ~= "\255\216"
      or body:sub(-2) ~= "\255\217" then
    bad = bad + 1
  end
end
function done()
  local total = 0
  for _, thread in ipairs(threads) do total = total + thread:get("bad") end
  io.write("answers that are not a whole JPEG: " .. total .. "\n")
end
EOF

failures=0
summary=()

# Process CPU time of processes so far, all their threads, in clock ticks.
cpu_ticks() {  # pid...
  local pid total=0 fields
  for pid in "$@"; do
    read -ra fields <"/proc/$pid/stat"
    # utime and stime: fields 14 and 15, after a command name without blanks
    total=$((total + fields[13] + fields[14]))
  done
  echo "$total"
}

# Runs wrk; prints its report and keeps one summary line with the CPU per answer of the
# server's processes. Extra arguments go to wrk.
load() {  # label url connections "server pids" [wrk arguments]
  local label=$1 url=$2 connections=$3 pids=$4 out before after
  shift 4
  # shellcheck disable=SC2086
  before=$(cpu_ticks $pids)
  out=$(wrk -t4 -c"$connections" -d"$duration" --latency "$@" "$url")
  # shellcheck disable=SC2086
  after=$(cpu_ticks $pids)
  echo "== $label"
  echo "$out"
  if grep -qE "Socket errors|Non-2xx" <<<"$out"; then
    echo "FAILED: socket errors or answers other than 200" >&2
    failures=$((failures + 1))
  fi
  summary+=("$(awk -v label="$label" -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" '
    $1 == "99%" { p99 = $2 } $1 == "50%" { p50 = $2 } $1 == "Requests/sec:" { rate = $2 }
    $2 == "requests" && $3 == "in" { answers = $1 }
    /Socket errors/ { errors = $0; sub(/^ *Socket errors: */, "", errors) }
    /Non-2xx/ { non2xx = $NF }
    END {
      printf "%-40s %9.0f /s  p50 %-8s p99 %-8s cpu %6.1f us/answer  errors %s",
        label, rate, p50, p99, answers ? ticks * 1e6 / hz / answers : 0,
        errors == "" && non2xx == "" ? "none" : errors " non-2xx " non2xx + 0
    }' <<<"$out")")
}

# Short runs whose every answer must be a 200 whose body is a whole JPEG.
check_bodies() {  # label url connections [wrk arguments]
  local label=$1 url=$2 connections=$3 checked
  shift 3
  checked=$(wrk -t2 -c"$connections" -d2s -s "$work/check.lua" "$@" "$url" | tail -n 1)
  echo "$label: $checked"
  if [[ $checked != *": 0" ]]; then
    echo "FAILED: $checked" >&2
    failures=$((failures + 1))
  fi
}

# A figure of a summary line: the word before Unit.
figure_of() {  # label unit
  local line
  for line in "${summary[@]}"; do
    if [[ $line == "$1 "* ]]; then
      awk -v unit="$2" '{ for (i = 1; i <= NF; ++i) if ($i == unit) print $(i - 1) }' <<<"$line"
    fi
  done
}

# Counts the distinct pictures served at /vz.jpg for the given seconds from 127.0.0.2, so that
# it does not take one of the 16 connections 127.0.0.1 may hold.
sample_frames() {  # port seconds
  python3 - "$1" "$2" <<'EOF'
import hashlib, http.client, sys, time
port, seconds = int(sys.argv[1]), float(sys.argv[2])
seen, fetches = set(), 0
connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10, source_address=("127.0.0.2", 0))
end = time.monotonic() + seconds
while time.monotonic() < end:
    connection.request("GET", "/vz.jpg")
    seen.add(hashlib.sha1(connection.getresponse().read()).digest())
    fetches += 1
print(f"{len(seen) / seconds:.1f} composed frames/s ({fetches} fetches)")
EOF
}

cores=$(nproc)
echo "# The program serving its live picture against nginx serving one it served"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
folder=$work/VadOze
mkdir -p "$folder" "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
ln "$program" "$folder/vadoze" 2>/dev/null || cp "$program" "$folder/vadoze"
cp "$build/app/vzCam.htm" "$folder/" 2>/dev/null || true
port=$(free_port)
cat >"$folder/vz.ini" <<EOF
[Options]
Error history=True
Log File=vz.log
Select driver=Test Pattern 1.0
Video Window Size=320 x 240
Enable HTTP Server=True
HTTP Server Port=$port
HTTP Temp Address=http://127.0.0.1:$port/
Show VadOze icon in system tray=False
EOF
(cd "$work" && exec env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$folder/vadoze" 2>"$work/program.err") &
program_pid=$!
children+=($program_pid)
wait_for "http://127.0.0.1:$port/vz.jpg"

mkdir -p "$work/served"
chmod 755 "$work/served"
curl -sf -o "$work/served/vz.jpg" "http://127.0.0.1:$port/vz.jpg"
chmod 644 "$work/served/vz.jpg"
nginx_port=$(free_port)
start_nginx "$work/served" "$nginx_port" "$cores"
nginx_pids="${children[-1]} $(pgrep -d' ' -P "${children[-1]}")"

echo "idle: $(sample_frames "$port" 3)"
check_bodies "program, keep-alive" "http://127.0.0.1:$port/vz.jpg" 16
check_bodies "program, close" "http://127.0.0.1:$port/vz.jpg" 16 -H "Connection: close"
sample_frames "$port" "${duration%s}" >"$work/frames" &
sampler=$!
for connections in 16 100; do
  for mode in keep-alive close; do
    headers=()
    [[ $mode == close ]] && headers=(-H "Connection: close")
    load "program, $mode, $connections" "http://127.0.0.1:$port/vz.jpg" "$connections" \
      "$program_pid" "${headers[@]}"
    wait "$sampler" 2>/dev/null || true
    load "nginx $cores workers, $mode, $connections" "http://127.0.0.1:$nginx_port/vz.jpg" \
      "$connections" "$nginx_pids" "${headers[@]}"
  done
done
frames_under_load=$(cat "$work/frames")

echo
echo "# The server component against nginx, one 1280x720 JPEG"
mkdir -p "$work/fixed"
chmod 755 "$work/fixed"
component_port=$(free_port)
"$component" "$component_port" "$work/fixed/vz.jpg" &
children+=($!)
wait_for "http://127.0.0.1:$component_port/vz.jpg"
chmod 644 "$work/fixed/vz.jpg"
fixed_port=$(free_port)
start_nginx "$work/fixed" "$fixed_port" "$cores"
component_pid=${children[-2]}
fixed_nginx_pids="${children[-1]} $(pgrep -d' ' -P "${children[-1]}")"
for mode in keep-alive close; do
  headers=()
  [[ $mode == close ]] && headers=(-H "Connection: close")
  load "component, $mode, 64" "http://127.0.0.1:$component_port/vz.jpg" 64 "$component_pid" \
    "${headers[@]}"
  load "nginx $cores workers, component's, $mode, 64" "http://127.0.0.1:$fixed_port/vz.jpg" 64 \
    "$fixed_nginx_pids" "${headers[@]}"
done

echo
echo "# Summary (duration $duration, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%s\n' "${summary[@]}"
echo "program's composed frames during the first run: $frames_under_load"
ratio() {  # what ours theirs goal
  awk -v what="$1" -v a="$2" -v b="$3" -v goal="$4" \
    'BEGIN { printf "%-52s %5.2f (goal %s)\n", what, b ? a / b : 0, goal }'
}
for connections in 16 100; do
  for mode in keep-alive close; do
    goal=">= 1.0"
    [[ $mode == close ]] && goal=">= 0.9"
    ratio "program / nginx answers, $mode, $connections:" \
      "$(figure_of "program, $mode, $connections" /s)" \
      "$(figure_of "nginx $cores workers, $mode, $connections" /s)" "$goal"
    ratio "program / nginx CPU per answer, $mode, $connections:" \
      "$(figure_of "program, $mode, $connections" us/answer)" \
      "$(figure_of "nginx $cores workers, $mode, $connections" us/answer)" "<= 2.0"
  done
done
for mode in keep-alive close; do
  ratio "component / nginx answers, $mode, 64:" "$(figure_of "component, $mode, 64" /s)" \
    "$(figure_of "nginx $cores workers, component's, $mode, 64" /s)" "a report"
done
exit $((failures > 0))
