#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: first the
# sanitizer runs of the suites that guard memory and threads, then everything.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries keyed relative to the checkout, so a fresh clone reuses them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

# VADOZE_CI=1 (as .ci/run sets it): the trees are built to be tested once, so they carry no debug
# information but the line tables that name file and line in a sanitizer report, and a compiler
# warning fails the full build. The sanitizer and fuzz trees compile the same sources and keep
# their instrumentation's own notes as warnings; their libraries are unity builds (several
# sources per compiler run, so shared headers are read once). The full tree, whose tests are
# the program's own, is compiled file by file.
full_tree=(-DVADOZE_WERROR=OFF -DVADOZE_DEBUG_LEVEL=)
checked_tree=(-DVADOZE_DEBUG_LEVEL= -DCMAKE_UNITY_BUILD=OFF)
if [[ -n ${VADOZE_CI:-} ]]; then
  full_tree=(-DVADOZE_WERROR=ON -DVADOZE_DEBUG_LEVEL=0)
  checked_tree=(-DVADOZE_DEBUG_LEVEL=1 -DCMAKE_UNITY_BUILD=ON)
fi

# build_checked <tree> <target>...: a unity build only saves time. When two sources of a library
# do not compile together (say, private helpers of one name in both), the tree is built again
# file by file and the run goes on; the message names the tree, the compiler's the sources.
build_checked() {
  local tree=$1
  shift
  cmake --build "$tree" -j "$(nproc)" --target "$@" && return
  grep -q '^CMAKE_UNITY_BUILD:[A-Z]*=ON' "$tree/CMakeCache.txt" || return 1
  echo "scripts/test.sh: $tree does not build as a unity build; building it file by file" >&2
  cmake -S . -B "$tree" -DCMAKE_UNITY_BUILD=OFF >/dev/null
  cmake --build "$tree" -j "$(nproc)" --target "$@"
}

# Every target first, so that a warning stops the run early.
scripts/build.sh "${full_tree[@]}"

# AddressSanitizer runs of the suites that guard memory: each entry is a test program
# and the tests of it to run.
asan_runs=(
  "pipeline_tests Compositor*:Watermark*:HttpConnection*"
  "inspector_tests *"
  "imaging_tests *"
  "controls_tests *"
  "platform_tests Capture*:RemoteAccess*:AviStill*:PictureFile*:SoundDevice*:MediaPlayer*"
  "framework_tests Canvas*:Bitmap*:Picture*:Region*:Clipboard*:Key*:Focus*:Hooks*:Edit*:MaskEdit*:ListBox*:SpeedButton*:HintWindow*:Grid*:Mouse*"
  "pipeline_tests Capture*"
  "pipeline_tests FolderSource*"
  "pipeline_tests Relay*"
  "album_tests AlbumMovie*"
)
cmake -S . -B build-asan -DVADOZE_SANITIZE=address "${checked_tree[@]}" >/dev/null
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
for run in "${asan_runs[@]}"; do
  read -r program tests <<<"$run"
  build_checked build-asan "$program"
  "$(find build-asan -name "$program" -type f -executable | head -n 1)" --gtest_filter="$tests" --gtest_brief=1
done

# The settings store is read from server threads, frames are captured, sounds played and dial-up
# states reported, and network transfers run on threads of their own: those suites also run under
# ThreadSanitizer.
cmake -S . -B build-tsan -DVADOZE_SANITIZE=thread "${checked_tree[@]}" >/dev/null
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt"
build_checked build-tsan inspector_tests platform_tests pipeline_tests
# Only suites that run no GUI: those run inside Qt, which is not built for the sanitizer and
# shows up as false reports from its thread pool.
build-tsan/inspector/inspector_tests --gtest_filter="wwInspectorThreadTest.*:wwInspectorTreeTest.*" --gtest_brief=1
build-tsan/platform/platform_tests --gtest_filter="Capture*:RemoteAccess*:SoundDevice*:Registry*:IniFile*:IdFTP*:IdHTTP*:IdSMTP*" --gtest_brief=1
build-tsan/shell/pipeline_tests --gtest_filter="CurrentFrame*" --gtest_brief=1

# Every reader of outside data under libFuzzer from its sample inputs, for a fixed time each,
# so the run stays bounded. A crash, leak, time-out or memory blow-up fails the run and shows
# the input as base64.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVADOZE_FUZZ=ON "${checked_tree[@]}" >/dev/null
fuzzers=()
for corpus in tests/fuzz/corpus/*/; do fuzzers+=("fuzz_$(basename "$corpus")"); done
build_checked build-fuzz "${fuzzers[@]}"
for fuzzer in "${fuzzers[@]}"; do
  scripts/fuzz.sh "build-fuzz/tests/fuzz/$fuzzer" "tests/fuzz/corpus/${fuzzer#fuzz_}" 20
done

# The whole suite last, so its summary closes the run.
ctest --test-dir build --output-on-failure -j "$(nproc)"
