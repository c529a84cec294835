#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), passing extra arguments to CMake;
# BUILD_TARGET builds one target (and what it needs) instead of everything.
#
# The program's tree is configured here, one way for every command that builds it, so that
# the README's two commands (scripts/run.sh, then scripts/test.sh) compile each source once and
# a compiler cache filled by one serves the other: compiler warnings as errors, no debug
# information (the tree is built to be run and tested, not stepped through), the test programs'
# own sources at -Og (their time is spent in the program's code), and lld where there is one
# (the test programs are big and bfd takes a while over them).
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries keyed relative to the checkout, so a fresh clone reuses them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
build_dir=${BUILD_DIR:-build}
program_tree=(-DVADOZE_WERROR=ON -DVADOZE_DEBUG_LEVEL=0 -DVADOZE_TEST_OPTIMIZE=g)
if command -v ld.lld >/dev/null; then
  program_tree+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi
cmake -S . -B "$build_dir" "${program_tree[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${BUILD_TARGET:-all}"
