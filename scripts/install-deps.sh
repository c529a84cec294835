#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need.
# Does nothing when they are all present.
set -euo pipefail
packages=(
  build-essential cmake ccache pkg-config clang-format lld
  clang libclang-rt-14-dev
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libgtest-dev libbenchmark-dev
  libjpeg62-turbo-dev libmicrohttpd-dev libcurl4-openssl-dev libsqlite3-dev
  libv4l-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libasound2-dev libxcb1-dev libglib2.0-dev
  python3-pyftpdlib python3-aiosmtpd poppler-utils
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth xdotool x11-apps netpbm openbox trayer curl ffmpeg iproute2
  chromium-headless-shell
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
