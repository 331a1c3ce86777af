#!/usr/bin/env bash
# The age client's speed beside Norvane's: Debian's age encrypting and decrypting a file in
# /dev/shm, driven by expect since it reads passphrases only from a terminal, then Norvane's
# age_bench on the same size. The client always uses scrypt work factor 18; its scrypt time is
# measured on an empty file and taken off, so that both sides show the payload's speed
# (age_bench measures its payload at a low factor and its scrypt at 18 on their own).
#
# Usage: bench/age_client_bench.sh [BUILD]   (default build/release)
# Environment: SIZE_MIB (512: large enough that the scrypt time, taken off, is small beside
# the payload), RUNS (3).
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build/release}")
size_mib=${SIZE_MIB:-512}
runs=${RUNS:-3}
command -v age >/dev/null && command -v expect >/dev/null ||
  { echo "needs age and expect (scripts/install-deps.sh expect)" >&2; exit 1; }

work=$(mktemp -d /dev/shm/norvane-age-client-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
head -c $((size_mib << 20)) /dev/urandom >"$work/plain"
: >"$work/empty"

# Runs age with the arguments under expect, answering every passphrase prompt; prints the
# wall time in seconds, or fails when age does.
timed_age() {
  local start end
  start=$(date +%s.%N)
  expect -c "
    set timeout 600
    spawn -noecho age $*
    expect {
      -re {passphrase[^:]*: } { send \"bench\\r\"; exp_continue }
      eof
    }
    lassign [wait] pid spawnid os_error status
    exit \$status" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
# The fastest of RUNS runs.
best() { for _ in $(seq "$runs"); do timed_age "$@"; done | sort -n | head -1; }
rate() { awk -v s="$1" -v m="$size_mib" 'BEGIN { printf "%.0f", (s > 0 ? m * 1.048576 / s : 0) }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

echo "age client $(age --version), ${size_mib} MiB in /dev/shm, $(nproc) cores, $(date -u '+%F %H:%M UTC')"
enc_empty=$(best -p -o "$work/empty.age" "$work/empty")
enc=$(best -p -o "$work/plain.age" "$work/plain")
dec_empty=$(best -d -o "$work/empty.back" "$work/empty.age")
dec=$(best -d -o "$work/plain.back" "$work/plain.age")
cmp "$work/plain" "$work/plain.back"
enc_payload=$(minus "$enc" "$enc_empty")
dec_payload=$(minus "$dec" "$dec_empty")
echo "client scrypt (empty file): encrypt ${enc_empty} s, decrypt ${dec_empty} s"
echo "client encrypt: ${enc} s, payload ${enc_payload} s = $(rate "$enc_payload") MB/s"
echo "client decrypt: ${dec} s, payload ${dec_payload} s = $(rate "$dec_payload") MB/s"
echo
echo "Norvane (age_bench, in process, bytes_per_second is the payload's speed):"
"$build/bench/age_bench" --benchmark_min_time=1
