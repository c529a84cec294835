#!/usr/bin/env bash
# Load report of the picture server; not part of CI.
#
# 1. The program: a program folder like the end-to-end fixture's, the program started headless
#    with the test pattern at 640 x 480 and its server on a free loopback port; wrk loads
#    /vz.jpg with 16 connections (the server's limit for one address) while a sampler counts
#    the distinct pictures it is served, i.e. the frames the program composes meanwhile. Then
#    nginx serves one vz.jpg the program served, under the same load.
#    Goals: at least 1500 answers a second with the 99th percentile at most 50 ms.
# 2. The server component alone (bench/http_component_server, one 1280 x 720 JPEG from memory)
#    against nginx serving the same file with one worker per core, back to back, with
#    keep-alive and with a new connection per request.
#    Goal: at least 0.8 times nginx's answers a second in both.
#
# It fails only when a load run sees socket errors or answers other than 200, or when a body
# is not a whole JPEG. wrk and nginx are installed when missing (Debian packages).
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

# Runs wrk; prints its report and keeps one summary line. Extra arguments go to wrk.
load() {  # label url connections [wrk arguments]
  local label=$1 url=$2 connections=$3 out
  shift 3
  out=$(wrk -t2 -c"$connections" -d"$duration" --latency "$@" "$url")
  echo "== $label"
  echo "$out"
  if grep -qE "Socket errors|Non-2xx" <<<"$out"; then
    echo "FAILED: socket errors or answers other than 200" >&2
    failures=$((failures + 1))
  fi
  local checked
  checked=$(wrk -t2 -c"$connections" -d2s -s "$work/check.lua" "$@" "$url" | tail -n 1)
  echo "$checked"
  if [[ $checked != *": 0" ]]; then
    echo "FAILED: $checked" >&2
    failures=$((failures + 1))
  fi
  summary+=("$(awk -v label="$label" '
    $1 == "99%" { p99 = $2 } $1 == "50%" { p50 = $2 } $1 == "Requests/sec:" { rate = $2 }
    END { printf "%-44s %10.0f /s   p50 %-9s p99 %s", label, rate, p50, p99 }' <<<"$out")")
}

rate_of() {  # label
  local line
  for line in "${summary[@]}"; do
    if [[ $line == "$1 "* ]]; then
      awk '{ for (i = 1; i <= NF; ++i) if ($i == "/s") print $(i - 1) }' <<<"$line"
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
echo "# The program serving its live picture"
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
Video Window Size=640 x 480
Enable HTTP Server=True
HTTP Server Port=$port
HTTP Temp Address=http://127.0.0.1:$port/
Show VadOze icon in system tray=False
EOF
(cd "$work" && exec env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$folder/vadoze" 2>"$work/program.err") &
children+=($!)
wait_for "http://127.0.0.1:$port/vz.jpg"
echo "idle: $(sample_frames "$port" 3)"
sample_frames "$port" "${duration%s}" >"$work/frames" &
load "program, live 640x480, 16 connections" "http://127.0.0.1:$port/vz.jpg" 16
wait $!
echo "under load: $(cat "$work/frames")"
frames_under_load=$(cat "$work/frames")

mkdir -p "$work/served"
chmod 755 "$work/served"
curl -sf -o "$work/served/vz.jpg" "http://127.0.0.1:$port/vz.jpg"
chmod 644 "$work/served/vz.jpg"
nginx_port=$(free_port)
start_nginx "$work/served" "$nginx_port" "$cores"
load "nginx $cores workers, that vz.jpg, 16 connections" "http://127.0.0.1:$nginx_port/vz.jpg" 16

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
for mode in keep-alive close; do
  headers=()
  [[ $mode == close ]] && headers=(-H "Connection: close")
  load "component, $mode, 64 connections" "http://127.0.0.1:$component_port/vz.jpg" 64 "${headers[@]}"
  load "nginx $cores workers, $mode, 64 connections" "http://127.0.0.1:$fixed_port/vz.jpg" 64 \
    "${headers[@]}"
done

echo
echo "# Summary (duration $duration, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%s\n' "${summary[@]}"
echo "program's composed frames while loaded: $frames_under_load"
for mode in keep-alive close; do
  component_rate=$(rate_of "component, $mode,")
  nginx_rate=$(rate_of "nginx $cores workers, $mode,")
  awk -v a="$component_rate" -v b="$nginx_rate" -v m="$mode" \
    'BEGIN { printf "component / nginx, %s: %.2f (goal >= 0.8)\n", m, a / b }'
done
exit $((failures > 0))
