#!/usr/bin/env bash
# CPU per file over runs of many small files: norvane-cli encrypt-file on COUNT files of 16
# bytes in /dev/shm, with -q (no progress bar) and with a progress bar on a pseudo-terminal.
# Prints user and system seconds for the whole run and microseconds of CPU per file; a flat
# last column means the cost per file does not grow with the run. Median of RUNS runs.
#
# Usage: bench/many_files.sh [NORVANE-CLI]   (default build/release/cli/norvane-cli)
# Environment: COUNTS ("5000 20000 50000 100000"), RUNS (3), CIPHER (Rijndael)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/release/cli/norvane-cli}")
counts=${COUNTS:-5000 20000 50000 100000}
runs=${RUNS:-3}
cipher=${CIPHER:-Rijndael}

work=$(mktemp -d /dev/shm/norvane-many-files.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'many files passphrase\n' >"$work/pw"
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read

echo "norvane-cli encrypt-file -c $cipher on files of 16 bytes in /dev/shm; $(nproc) cores;" \
  "median of $runs; $(date -u '+%F %H:%M UTC')"
printf '%8s  %-9s %8s %8s %8s %10s\n' files progress wall user sys "CPU us/file"
for count in $counts; do
  rm -rf "$work/d" && mkdir "$work/d"
  (cd "$work/d" && seq -f 'f%07g' "$count" | while read -r name; do printf '0123456789abcdef' >"$name"; done)
  for mode in quiet bar; do
    : >"$work/times"
    for r in $(seq "$runs"); do
      find "$work/d" -name '*~nrv' -delete
      if [[ $mode == quiet ]]; then
        (cd "$work/d" && /usr/bin/time -f '%e %U %S' -o "$work/time" \
          "$cli" encrypt-file -q -c "$cipher" --passphrase-file ../pw f*)
      else
        # script(1) gives the tool a terminal on standard error, so the bar is drawn.
        (cd "$work/d" && /usr/bin/time -f '%e %U %S' -o "$work/time" \
          script -qec "'$cli' encrypt-file -c $cipher --passphrase-file ../pw f*" /dev/null >/dev/null)
      fi
      cat "$work/time" >>"$work/times"
    done
    sort -n -k2,2 "$work/times" | awk -v n="$count" -v m="$mode" -v r="$runs" \
      'NR == int((r + 1) / 2) { printf "%8d  %-9s %8.2f %8.2f %8.2f %10.1f\n", n, m, $1, $2, $3, ($2 + $3) * 1e6 / n }'
  done
done
