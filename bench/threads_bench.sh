#!/usr/bin/env bash
# Decryption's default thread count against one thread, cipher by cipher: decrypt-file on a
# file in /dev/shm with every variant taking turns, run after run, so that a shared machine's
# changing load falls on all of them alike. Medians of RUNS runs: wall seconds and peak
# resident memory. A variant is "LABEL=NORVANE-CLI [OPTIONS]".
#
# Usage: bench/threads_bench.sh [VARIANT...]
#   default variants: "default=build/release/cli/norvane-cli" "1T=build/release/cli/norvane-cli --threads 1"
# Environment: SIZE_MIB (512), CIPHERS (all six), RUNS (5)
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib=${SIZE_MIB:-512}
ciphers=${CIPHERS:-Blowfish Cast128 Gost Rijndael Misty1 IDEA}
runs=${RUNS:-5}
if [[ $# -eq 0 ]]; then
  set -- "default=build/release/cli/norvane-cli" "1T=build/release/cli/norvane-cli --threads 1"
fi
variants=("$@")

work=$(mktemp -d /dev/shm/norvane-threads-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'threads bench passphrase\n' >"$work/pw"
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read
head -c $((size_mib << 20)) /dev/urandom >"$work/plain"
first_cli=${variants[0]#*=}
first_cli=${first_cli%% *}

echo "decrypt-file of ${size_mib} MiB in /dev/shm; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg);" \
  "median of $runs, variants taking turns; $(date -u '+%F %H:%M UTC')"
header=$(printf '%-9s' cipher)
for v in "${variants[@]}"; do header+=$(printf ' | %-18s' "${v%%=*} s   MiB"); done
echo "$header"
for cipher in $ciphers; do
  "$first_cli" encrypt-file -q --force -c "$cipher" --passphrase-file "$work/pw" -o "$work/sealed" "$work/plain"
  for i in "${!variants[@]}"; do : >"$work/times.$i"; done
  for _ in $(seq "$runs"); do
    for i in "${!variants[@]}"; do
      # shellcheck disable=SC2086
      /usr/bin/time -f '%e %M' -o "$work/time" ${variants[$i]#*=} decrypt-file -q --force \
        -c "$cipher" --passphrase-file "$work/pw" -o "$work/back" "$work/sealed"
      cat "$work/time" >>"$work/times.$i"
      cmp -s "$work/plain" "$work/back" || { echo "${variants[$i]%%=*}: $cipher differs" >&2; exit 1; }
    done
  done
  line=$(printf '%-9s' "$cipher")
  for i in "${!variants[@]}"; do
    wall=$(sort -n -k1,1 "$work/times.$i" | awk -v r="$runs" 'NR == int((r + 1) / 2) { print $1 }')
    kib=$(sort -n -k2,2 "$work/times.$i" | awk -v r="$runs" 'NR == int((r + 1) / 2) { print $2 }')
    line+=$(awk -v w="$wall" -v k="$kib" 'BEGIN { printf " | %6s %11.1f", w, k / 1024 }')
  done
  echo "$line"
done
