#!/usr/bin/env bash
# The file commands end to end: norvane-cli on a 1 GiB file in /dev/shm, a tmpfs, so the
# cipher and I/O path are measured rather than the disk. For every cipher: encryption, and
# decryption on one thread and on four, each with its wall time and peak resident memory
# (from /usr/bin/time); every result is compared with the original. The final flush to disk,
# which tmpfs does not have, is measured once on its own: the same decryption into a folder
# on disk, minus the time it takes in /dev/shm.
#
# Usage: bench/file_bench.sh [NORVANE-CLI]   (default build/release/cli/norvane-cli)
# Environment: SIZE_MIB (1024), CIPHERS (all six), THREADS ("1 4"; "default" runs without
# --threads), RUNS (1: each figure the median of that many runs), DISK_DIR (build, on disk;
# empty to skip the flush measurement).
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/release/cli/norvane-cli}")
size_mib=${SIZE_MIB:-1024}
ciphers=${CIPHERS:-Blowfish Cast128 Gost Rijndael Misty1 IDEA}
threads=${THREADS:-1 4}
runs=${RUNS:-1}
disk_dir=${DISK_DIR-build}

work=$(mktemp -d /dev/shm/norvane-file-bench.XXXXXX)
disk_work=""
cleanup() { rm -rf "$work" ${disk_work:+"$disk_work"}; }
trap cleanup EXIT
printf 'file bench passphrase\n' >"$work/pw"
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read
head -c $((size_mib << 20)) /dev/urandom >"$work/plain"

# Runs norvane-cli with the arguments RUNS times; sets seconds and rss_mib to the medians.
measure() {
  : >"$work/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/time" \
      "$cli" "$@" --quiet --force --passphrase-file "$work/pw"
    cat "$work/time" >>"$work/times"
  done
  local kib
  seconds=$(sort -n -k1,1 "$work/times" | awk -v r="$runs" 'NR == int((r + 1) / 2) { print $1 }')
  kib=$(sort -n -k2,2 "$work/times" | awk -v r="$runs" 'NR == int((r + 1) / 2) { print $2 }')
  rss_mib=$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')
}
# The --threads option for a THREADS entry.
threads_option() { [[ $1 == default ]] || echo "--threads $1"; }
rate() { awk -v s="$1" -v m="$size_mib" 'BEGIN { printf "%.0f", (s > 0 ? m * 1.048576 / s : 0) }'; }

echo "norvane-cli on a ${size_mib} MiB file in /dev/shm; $(nproc) cores; median of $runs;" \
  "$(date -u '+%F %H:%M UTC')"
header="cipher     encrypt s (MB/s)  RSS MiB"
for t in $threads; do header+=" | decrypt ${t}T s (MB/s)  RSS MiB"; done
first=${threads%% *}
last=${threads##* }
echo "$header | ${last}T speed-up"
for cipher in $ciphers; do
  measure encrypt-file -c "$cipher" -o "$work/sealed" "$work/plain"
  line=$(printf '%-10s %9s (%5s)  %7s' "$cipher" "$seconds" "$(rate "$seconds")" "$rss_mib")
  declare -A took=()
  for t in $threads; do
    # shellcheck disable=SC2046
    measure decrypt-file -c "$cipher" $(threads_option "$t") -o "$work/back" "$work/sealed"
    cmp -s "$work/plain" "$work/back" || { echo "$cipher: decryption with $t threads differs" >&2; exit 1; }
    took[$t]=$seconds
    line+=$(printf ' | %11s (%5s)  %7s' "$seconds" "$(rate "$seconds")" "$rss_mib")
  done
  speedup=$(awk -v a="${took[$first]}" -v b="${took[$last]}" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }')
  echo "$line | $speedup"
  rm -f "$work/back"
done

if [[ -n "$disk_dir" ]]; then
  cipher=${ciphers##* }
  disk_work=$(mktemp -d "$(realpath "$disk_dir")/norvane-file-bench.XXXXXX")
  # shellcheck disable=SC2046
  measure decrypt-file -c "$cipher" $(threads_option "$last") -o "$work/back" "$work/sealed"
  in_memory=$seconds
  # shellcheck disable=SC2046
  measure decrypt-file -c "$cipher" $(threads_option "$last") -o "$disk_work/back" "$work/sealed"
  echo "final flush to disk ($disk_dir, $cipher, ${last}T): $(awk -v d="$seconds" -v m="$in_memory" \
    'BEGIN { printf "%.2f s (%.2f s to disk, %.2f s in /dev/shm)", d - m, d, m }')"
fi
