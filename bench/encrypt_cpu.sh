#!/usr/bin/env bash
# Processor time of file encryption against openssl: encrypt-file -c Rijndael on a file in
# /dev/shm, and openssl enc -aes-256-cbc on the same file, taking turns run after run. Medians
# of RUNS runs of wall seconds and of user + system seconds (user and system shown apart).
# A variant is "LABEL=NORVANE-CLI".
#
# Usage: bench/encrypt_cpu.sh [VARIANT...]   (default "norvane=build/release/cli/norvane-cli")
# Environment: SIZE_MIB (1024), RUNS (5), CIPHER (Rijndael)
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-5}
cipher=${CIPHER:-Rijndael}
[[ $# -eq 0 ]] && set -- "norvane=build/release/cli/norvane-cli"

work=$(mktemp -d /dev/shm/norvane-encrypt-cpu.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'cpu bench passphrase\n' >"$work/pw"
head -c $((size_mib << 20)) /dev/urandom >"$work/plain"
key=$(printf '%064d' 0)
iv=$(printf '%032d' 0)

labels=(openssl)
commands=("openssl enc -aes-256-cbc -K $key -iv $iv -in $work/plain -out $work/out")
for v in "$@"; do
  labels+=("${v%%=*}")
  commands+=("${v#*=} encrypt-file -q --force -c $cipher --passphrase-file $work/pw -o $work/out $work/plain")
done
for i in "${!labels[@]}"; do : >"$work/times.$i"; done
for _ in $(seq "$runs"); do
  for i in "${!labels[@]}"; do
    # shellcheck disable=SC2086
    /usr/bin/time -f '%e %U %S' -o "$work/time" ${commands[$i]}
    cat "$work/time" >>"$work/times.$i"
  done
done
echo "encrypting ${size_mib} MiB in /dev/shm ($cipher; openssl: AES-256-CBC); $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg); median of $runs, taking turns; $(date -u '+%F %H:%M UTC')"
printf '%-10s %8s %8s %8s %8s\n' "" wall user sys "CPU"
for i in "${!labels[@]}"; do
  awk '{ print $1, $2, $3, $2 + $3 }' "$work/times.$i" >"$work/cols"
  printf '%-10s' "${labels[$i]}"
  for col in 1 2 3 4; do
    sort -n -k$col,$col "$work/cols" | awk -v c=$col -v r="$runs" 'NR == int((r + 1) / 2) { printf " %8.2f", $c }'
  done
  echo
done
