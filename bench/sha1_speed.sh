#!/usr/bin/env bash
# SHA-1 speed: Norvane's paths (bench/sha1_bench: portable code, SHA instructions, and the hash
# component as its callers use it, 64 KiB at a time) beside `openssl speed -evp sha1` on the
# same buffer size, taking turns. Prints MB/s (10^6 bytes), the best of RUNS runs of each.
#
# Usage: bench/sha1_speed.sh [BUILD]   (default build/release)
# Environment: RUNS (3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-3}
bench="$build/bench/sha1_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target sha1_bench)" >&2; exit 1; }

declare -A best=()
keep() { awk -v a="${best[$1]:-0}" -v b="$2" 'BEGIN { print (b > a ? b : a) }'; }
for _ in $(seq "$runs"); do
  # Column 6 is bytes_per_second, in bytes.
  while read -r name rate; do
    best[$name]=$(keep "$name" "$rate")
  done < <("$bench" --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 && $6 != "" { gsub(/"/, "", $1); printf "%s %.0f\n", $1, $6 / 1e6 }')
  # openssl prints thousands of bytes per second for each buffer size.
  rate=$(openssl speed -seconds 1 -bytes 65536 -evp sha1 2>/dev/null | awk '/^sha1/ { sub(/k$/, "", $2); printf "%.0f", $2 / 1000 }')
  best[openssl]=$(keep openssl "$rate")
done
cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
sha=$(grep -qw sha_ni /proc/cpuinfo && echo "with" || echo "without")
echo "SHA-1, 64 KiB buffers, MB/s, best of $runs; ${cpu:-unknown CPU} ($sha SHA instructions)," \
  "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $(date -u '+%F %H:%M UTC')"
for name in Portable ShaInstructions Component openssl; do
  printf '%-16s %8s\n' "$name" "${best[$name]:-skipped}"
done
