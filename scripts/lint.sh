#!/usr/bin/env bash
# Fails when a changed C++ file is not laid out as .clang-format says.
#
# "Changed" means the files that differ from where this branch left main (the merge base
# with origin/main, or with a local main when there is no remote one), plus uncommitted and
# untracked files. On main itself, as in CI's fresh clone of it, that is the last commit's
# files; with no parent commit at hand (a first commit or a clone of depth 1) every file. CI
# (.ci/run) checks every file.
# Untouched files are never checked, so a branch is not held up by a file it did not change.
# LINT_BASE=<commit> picks the base by hand; LINT_ALL=1 checks every file.
# Fix what it reports with: clang-format -i <file>...
set -euo pipefail
cd "$(dirname "$0")/.."

changed_files() {
  if [[ ${LINT_ALL:-} == 1 ]]; then
    git ls-files
    return
  fi
  local base=${LINT_BASE:-}
  if [[ -z $base ]]; then
    local upstream
    for upstream in origin/main main; do
      if git rev-parse -q --verify "$upstream^{commit}" >/dev/null; then
        base=$(git merge-base HEAD "$upstream")
        break
      fi
    done
  fi
  if [[ -z $base || $base == "$(git rev-parse HEAD)" ]]; then
    base=$(git rev-parse -q --verify HEAD~1^{commit} || true)
  fi
  if [[ -z $base ]]; then
    git ls-files
    return
  fi
  git diff --name-only --diff-filter=ACMR "$base"
  git ls-files --others --exclude-standard
}

mapfile -t files < <(changed_files | grep -E '\.(cpp|h)$' | sort -u | while read -r f; do
  [[ -f $f ]] && echo "$f"
done)
# clang-format names each file it would change in its warnings.
((${#files[@]})) || { echo "lint: no changed C++ files"; exit 0; }
command -v clang-format >/dev/null || { echo "lint: clang-format is missing" >&2; exit 1; }
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -r -n 20 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if ((${#unformatted[@]})); then
  echo "Not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "lint: ${#files[@]} changed C++ files formatted"
