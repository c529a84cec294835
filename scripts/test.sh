#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: first the
# sanitizer runs of the suites that guard memory and threads, then everything.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries keyed relative to the checkout, so a fresh clone reuses them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

# The program's tree (build/) is configured by scripts/build.sh, as scripts/run.sh configures it,
# so that whichever of the two runs first, the other compiles nothing it built. The sanitizer and
# fuzz trees compile the same sources, with only the line tables that name file and line in a
# sanitizer report, and keep their instrumentation's own notes as warnings; their libraries are
# unity builds (several sources per compiler run, so shared headers are read once), optimised at
# -O1 as sanitizers are usually run, their test sources at -Og.
# CI (.ci/run) runs this script as it stands, so these are the trees it proves.
checked_tree=(-DVADOZE_DEBUG_LEVEL=1 -DCMAKE_UNITY_BUILD=ON -DVADOZE_OPTIMIZE=1
              -DVADOZE_TEST_OPTIMIZE=g)
# Linked with lld where there is one: the test programs are big and bfd takes a while over them.
if command -v ld.lld >/dev/null; then
  checked_tree+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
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
scripts/build.sh

# runs_sources <program> <gtest filter>...: the test sources of a program's folder that a
# sanitizer tree builds for those runs: the files defining a suite (or an instantiation prefix)
# a filter's pattern names, and the files with no tests (helpers). A whole-program filter keeps
# every file.
runs_sources() {
  local program=$1 file names patterns pattern name
  local -
  set -f  # the patterns are matched against names, not expanded to files
  shift
  # pipeline_core_tests are the tests in tests/pipeline/core.
  local folder=${program%_tests}
  for file in $(find "tests/${folder//_//}" -name '*.cpp' | sort); do
    names=$(perl -0777 -ne 'print "$1\n" while /\b(?:TYPED_)?TEST(?:_F|_P)?\(\s*(\w+)/g;
      print "$1\n" while /INSTANTIATE_(?:TYPED_)?TEST_SUITE_P\(\s*(\w+)/g' "$file")
    [[ -z $names ]] && { echo "$file"; continue; }
    for patterns in "$@"; do
      for pattern in ${patterns//:/ }; do
        pattern=${pattern%%.*}
        for name in $names; do
          [[ $name == $pattern ]] && { echo "$file"; continue 4; }
        done
      done
    done
  done
}

# programs_of <runs>...: the programs the runs use, each once.
programs_of() {
  local run program tests programs=()
  for run in "$@"; do
    read -r program tests <<<"$run"
    [[ " ${programs[*]} " == *" $program "* ]] || programs+=("$program")
  done
  echo "${programs[@]}"
}

# sources_of <runs>...: the test sources of every run's program, ;-separated for CMake.
sources_of() {
  local run program
  for program in $(programs_of "$@"); do
    local filters=()
    for run in "$@"; do
      [[ $run == "$program "* ]] && filters+=("${run#* }")
    done
    runs_sources "$program" "${filters[@]}"
  done | paste -sd ';'
}

# run_checked <tree> <program> <gtest filter>: runs a sanitizer tree's program, after making
# sure its filter selects tests at all and the program holds every test the full tree's program
# selects, so a renamed suite or a source the choice above left out fails the run instead of
# passing with fewer tests.
run_checked() {
  local tree=$1 program=$2 tests=$3 built full full_count
  built=$(find "$tree" -name "$program" -type f -executable | head -n 1)
  full=$(find build -name "$program" -type f -executable | head -n 1)
  full_count=$(scripts/count-tests.sh "$full" "$tests") || return 1
  if [[ $(scripts/count-tests.sh "$built" "$tests") != "$full_count" ]]; then
    echo "scripts/test.sh: $tree's $program lacks tests of $tests; see runs_sources" >&2
    return 1
  fi
  "$built" --gtest_filter="$tests" --gtest_brief=1
}

# checked_runs <tree> <sanitizer> <runs>...: configures the tree with the sanitizer and the test
# sources the runs need, builds their programs and makes each run.
checked_runs() {
  local tree=$1 sanitizer=$2 run program tests programs
  shift 2
  cmake -S . -B "$tree" -DVADOZE_SANITIZE="$sanitizer" "${checked_tree[@]}" \
    -DVADOZE_TEST_SOURCES="$(sources_of "$@")" >/dev/null
  read -ra programs <<<"$(programs_of "$@")"
  build_checked "$tree" "${programs[@]}"
  for run in "$@"; do
    read -r program tests <<<"$run"
    run_checked "$tree" "$program" "$tests"
  done
}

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
  "db_tests *"
  "dataaccess_tests *"
  "grid_tests *"
  "framework_tests InputHold*"
)
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
checked_runs build-asan address "${asan_runs[@]}"

# The settings store is read from server threads, frames are captured, sounds played and dial-up
# states reported, and network transfers run on threads of their own: those suites also run under
# ThreadSanitizer.
# Only suites that run no GUI: those run inside Qt, which is not built for the sanitizer and
# shows up as false reports from its thread pool.
tsan_runs=(
  "inspector_tests wwInspectorThreadTest.*:wwInspectorTreeTest.*"
  "platform_tests Capture*:RemoteAccess*:SoundDevice*:Registry*:IniFile*:IdFTP*:IdHTTP*:IdSMTP*"
  "pipeline_core_tests CurrentFrame*:FrameEncoder*"
)
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt"
checked_runs build-tsan thread "${tsan_runs[@]}"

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
