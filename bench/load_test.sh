#!/usr/bin/env bash
# Load test of the quarn tool: 2,000 small images and a few 4096x4096 ones
# through `quarn compress -j 2`. Checks that every output exists, that every
# output is byte for byte the one of a `-j 1` run, and that the peak memory
# of the `-j 2` run stays below 3 x the largest source image (decoded, 4
# bytes per pixel) per job; prints the figures.
#
#   bench/load_test.sh [QUARN_BINARY] [SMALL_COUNT] [LARGE_COUNT]
#
# Without a binary the tool is built in build-bench/. The inputs are noise
# (the encoder's slowest case) written as uncompressed TGA into a scratch
# folder, plus the test images of tests/data/images; everything is removed at
# the end. Exit status 1 when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
quarn=${1:-}
small=${2:-2000}
large=${3:-3}
format=${FORMAT:-dxt1}

if [ -z "$quarn" ]; then
  scripts/install-deps.sh time
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_BUILD_TESTS=OFF >/dev/null
  cmake --build build-bench -j"$(nproc)" --target quarn_cli >/dev/null
  quarn=build-bench/cli/quarn
fi
[ -x /usr/bin/time ] || scripts/install-deps.sh time

work=$(mktemp -d /tmp/quarn-load-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/j1" "$work/j2"

# An uncompressed 32-bit TGA of the given sides with random pixels.
noise_tga() {
  local width=$1 height=$2 path=$3
  printf '\0\0\2\0\0\0\0\0\0\0\0\0%b%b%b%b\40\50' \
    "\\x$(printf %02x $((width & 255)))" "\\x$(printf %02x $((width >> 8)))" \
    "\\x$(printf %02x $((height & 255)))" "\\x$(printf %02x $((height >> 8)))" >"$path"
  head -c $((width * height * 4)) /dev/urandom >>"$path"
}

echo "writing $small small and $large large inputs to $work/in"
# Power-of-two sides, which every format takes.
widths=(16 32 64 64 128 128 8)
heights=(16 32 32 64 64 128 128)
for ((i = 0; i < small; i++)); do
  k=$((i % ${#widths[@]}))
  noise_tga "${widths[$k]}" "${heights[$k]}" "$(printf '%s/in/small_%04d.tga' "$work" "$i")"
done
for ((i = 0; i < large; i++)); do noise_tga 4096 4096 "$work/in/large_$i.tga"; done
cp tests/data/images/*.png "$work/in/" 2>/dev/null || true
inputs=("$work"/in/*)
largest=$((4096 * 4096 * 4))

# Runs one batch; prints "seconds peak_kilobytes".
run() {
  local jobs=$1 out=$2
  /usr/bin/time -f '%e %M' -o "$work/time_$jobs" "$quarn" compress "${inputs[@]}" -f "$format" --out-dir "$out" \
    -j "$jobs" >"$work/log_$jobs" 2>&1 || { tail -5 "$work/log_$jobs" >&2; echo "the -j $jobs run failed" >&2; exit 1; }
  cat "$work/time_$jobs"
}

read -r seconds1 peak1 < <(run 1 "$work/j1")
read -r seconds2 peak2 < <(run 2 "$work/j2")

status=0
outputs1=$(find "$work/j1" -type f | wc -l)
outputs2=$(find "$work/j2" -type f | wc -l)
if [ "$outputs1" -ne "${#inputs[@]}" ] || [ "$outputs2" -ne "${#inputs[@]}" ]; then
  echo "FAIL: ${#inputs[@]} inputs, but $outputs1 outputs with -j 1 and $outputs2 with -j 2"
  status=1
fi
if ! diff -rq "$work/j1" "$work/j2" >/dev/null; then
  echo "FAIL: outputs of -j 1 and -j 2 differ:"
  diff -rq "$work/j1" "$work/j2" | head -5
  status=1
fi
limit_kb=$((3 * largest * 2 / 1024))
if [ "$peak2" -ge "$limit_kb" ]; then
  echo "FAIL: peak memory of -j 2 is $peak2 KiB, not below $limit_kb KiB (3 x the largest image per job)"
  status=1
fi
printf '%s inputs (%d small noise TGA, %d of 4096x4096, %d test images), format %s\n' \
  "${#inputs[@]}" "$small" "$large" $(( ${#inputs[@]} - small - large )) "$format"
printf '  -j 1: %6.1f s, peak %7d KiB\n' "$seconds1" "$peak1"
printf '  -j 2: %6.1f s, peak %7d KiB (limit %d KiB: 3 x %d KiB per job)\n' "$seconds2" "$peak2" "$limit_kb" \
  $((largest / 1024))
[ $status -eq 0 ] && echo "all outputs present and byte-identical between -j 1 and -j 2"
exit $status
