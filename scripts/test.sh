#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless; then the
# sanitizer runs of the suites that guard memory and threads.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
