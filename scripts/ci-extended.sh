#!/usr/bin/env bash
# The slower CI lanes, after the everyday test command:
#   1. the native suite under AddressSanitizer and UndefinedBehaviorSanitizer,
#   2. the Windows cross-builds (32-bit: the deliverables and quarn.exe,
#      their export and import tables, the zip; 64-bit: the same tables),
#   3. the whole GoogleTest suite of the 64-bit Windows build under Wine,
#      the library's and the quarn tool's,
#   4. the fuzz targets built with clang: every seed and every kept crash
#      replayed under the sanitizers, then each target fuzzed for a short
#      fixed time (the whole lane within 10 minutes).
# 32-bit Windows programs cannot run here (the kernel runs no 32-bit code),
# so the 32-bit build is compiled, linked and its tables checked only.
# Usage: scripts/ci-extended.sh [sanitize|win32|win64|fuzz|all]   (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
lane=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n=== %s (%s)\n' "$1" "$(date +%H:%M:%S)"; }

sanitize() {
  step "native suite with AddressSanitizer and UndefinedBehaviorSanitizer"
  scripts/install-deps.sh
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_SANITIZE=ON -DQUARN_BUILD_BENCH=OFF
  cmake --build build-sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
}

# Checks the PE tables of everything a Windows build produced.
check_tables() {
  local dir=$1 objdump=$2
  cmake -DLIBRARY="$dir/codec/Quarn.dll" -DHEADER=include/quarn/quarn.h -DOBJDUMP="$objdump" \
    -P cmake/check_pe_tables.cmake
  if [ -f "$dir/codec/Vorel.dll" ]; then
    cmake -DLIBRARY="$dir/codec/Vorel.dll" -DEXPECT_NAMES=_bmpresize -DOBJDUMP="$objdump" -P cmake/check_pe_tables.cmake
  fi
  local program
  for name in Kelvane.exe quarn.exe; do
    program=$(find "$dir" -name "$name" -not -path '*/package/*' -print -quit)
    [ -n "$program" ] || { echo "$dir: $name was not built" >&2; return 1; }
    cmake -DLIBRARY="$program" -DEXPECT_NAMES= -DOBJDUMP="$objdump" -P cmake/check_pe_tables.cmake
  done
}

# The release zip holds Kelvane.exe and quarn.exe, and the DLLs under Data.
check_zip() {
  local zip listing
  zip=$(find "$1" -maxdepth 1 -name 'Quarn-*.zip' -print -quit)
  listing=$(cmake -E tar tf "$zip")
  for entry in Kelvane.exe quarn.exe Data/Quarn.dll Data/Vorel.dll; do
    grep -q "/$entry\$" <<<"$listing" || { echo "$zip: $entry is missing" >&2; return 1; }
  done
  echo "$zip: $(tr '\n' ' ' <<<"$listing")"
}

win32() {
  step "32-bit Windows build (compiled, linked and checked; not run)"
  scripts/install-deps.sh g++-mingw-w64-i686 libz-mingw-w64-dev dpkg-dev
  cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release -DQUARN_BUILD_TESTS=OFF
  cmake --build build-win32 -j"$jobs"
  check_tables build-win32 i686-w64-mingw32-objdump
  cmake --build build-win32 --target package_zip
  check_zip build-win32
}

win64() {
  step "64-bit Windows build and its test suite under Wine"
  scripts/install-deps.sh g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev wine64 googletest
  local prefix
  prefix=$(mktemp -d /tmp/quarn-wine-XXXXXX)
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64
  cmake --build build-win64 -j"$jobs"
  check_tables build-win64 x86_64-w64-mingw32-objdump
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
  local status=0
  ctest --test-dir build-win64 --output-on-failure -j"$jobs" || status=$?
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
  return $status
}

fuzz() {
  step "fuzz targets: seeds and kept crashes replayed, then ${FUZZ_SECONDS:-20} s of fuzzing each"
  scripts/fuzz.sh build
  local target failed=0
  for target in $(scripts/fuzz.sh list); do
    scripts/fuzz.sh replay "$target" || failed=1
  done
  for target in $(scripts/fuzz.sh list); do
    scripts/fuzz.sh "$target" "${FUZZ_SECONDS:-20}" || failed=1
  done
  return $failed
}

case $lane in
  sanitize) sanitize ;;
  win32) win32 ;;
  win64) win64 ;;
  fuzz) fuzz ;;
  all) sanitize; win32; win64; fuzz ;;
  *) echo "usage: $0 [sanitize|win32|win64|fuzz|all]" >&2; exit 2 ;;
esac
