#!/usr/bin/env bash
# Fuzzing the readers of untrusted bytes with libFuzzer (clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer):
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer option ...]   run one target
#   scripts/fuzz.sh build                                   build every target
#   scripts/fuzz.sh replay TARGET                           run its seeds and crashes once
#   scripts/fuzz.sh list                                    name the targets
#
# The binaries live in build-fuzz/. A run starts from the target's seed
# corpus (fuzz/corpus/TARGET, copied to build-fuzz/corpus/TARGET, which keeps
# what the runs add) with its dictionary (fuzz/dict/TARGET.dict) where there
# is one. A crashing input is written to build-fuzz/crashes/TARGET/: keep it
# as fuzz/crashes/TARGET/<what-it-hit>, and the test suite replays it from
# then on. The last line says how many inputs the run executed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)

usage() {
  sed -n '2,16p' "$0" >&2
  exit 2
}

targets() { sed -n 's/^ *quarn_fuzz_target(\([a-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt; }

build_targets() {
  scripts/install-deps.sh clang libclang-rt-14-dev
  cmake -S . -B "$build" -DQUARN_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_INSTALLER=OFF \
    >/dev/null
  # shellcheck disable=SC2046
  cmake --build "$build" -j"$jobs" --target "$@"
}

check_target() {
  targets | grep -qx "$1" || { echo "unknown fuzz target '$1'; one of: $(targets | tr '\n' ' ')" >&2; exit 2; }
}

# The target's seeds and kept crashes, each run once.
replay() {
  local target=$1 inputs=()
  for dir in "fuzz/corpus/$target" "fuzz/crashes/$target"; do
    [ -d "$dir" ] && inputs+=("$dir"/*)
  done
  ((${#inputs[@]})) || { echo "$target: no seeds to replay" >&2; return 1; }
  "$build/fuzz/$target" -runs=1 "${inputs[@]}" >"$build/replay-$target.log" 2>&1 ||
    { tail -40 "$build/replay-$target.log" >&2; echo "$target: a seed or a kept crash fails" >&2; return 1; }
  echo "$target: ${#inputs[@]} seeds and crashes replayed"
}

run() {
  local target=$1 seconds=$2
  shift 2
  local corpus=$build/corpus/$target crashes=$build/crashes/$target options=()
  mkdir -p "$corpus" "$crashes"
  cp -n "fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  [ -f "fuzz/dict/$target.dict" ] && options+=("-dict=fuzz/dict/$target.dict")
  local log=$build/run-$target.log status=0
  # Targets that read files by path write each input to one; memory is
  # faster than a disk for that.
  [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
  "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "${options[@]}" "$@" >"$log" 2>&1 || status=$?
  local executed
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if ((status != 0)); then
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -20 >&2
    echo "$target: FOUND A CRASH after ${executed:-?} executions; the input is in $crashes/" >&2
    return 1
  fi
  echo "$target: ${executed:-0} executions in $seconds s"
}

case ${1:-} in
  list) targets ;;
  build) build_targets $(targets) ;;
  replay)
    [ $# -eq 2 ] || usage
    check_target "$2"
    build_targets "$2"
    replay "$2"
    ;;
  ''|-h|--help) usage ;;
  *)
    [ $# -ge 2 ] || usage
    check_target "$1"
    build_targets "$1"
    run "$@"
    ;;
esac
