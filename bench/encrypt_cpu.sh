#!/usr/bin/env bash
# File encryption beside its peers: encrypt-file -c Rijndael on a file in /dev/shm,
# openssl enc -aes-256-cbc, and Debian's age client (passphrase, so its time includes one
# scrypt at work factor 18, driven by expect since age reads passphrases only from a
# terminal), on the same file, taking turns run after run. Medians of RUNS runs of wall
# seconds and of user + system seconds (user and system shown apart), then each variant's
# wall and CPU as a share of openssl's and its wall as a share of age's.
# A variant is "LABEL=NORVANE-CLI".
#
# Usage: bench/encrypt_cpu.sh [VARIANT...]   (default "norvane=build/release/cli/norvane-cli")
# Environment: SIZE_MIB (1024), RUNS (5), CIPHER (Rijndael), AGE (1; 0 leaves the client out)
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-5}
cipher=${CIPHER:-Rijndael}
with_age=${AGE:-1}
[[ $# -eq 0 ]] && set -- "norvane=build/release/cli/norvane-cli"
if [ "$with_age" = 1 ] && ! { command -v age && command -v expect; } >/dev/null; then
  echo "no age or expect (scripts/install-deps.sh age expect): leaving the age client out" >&2
  with_age=0
fi

work=$(mktemp -d /dev/shm/norvane-encrypt-cpu.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'cpu bench passphrase\n' >"$work/pw"
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read
head -c $((size_mib << 20)) /dev/urandom >"$work/plain"
key=$(printf '%064d' 0)
iv=$(printf '%032d' 0)
timing=(/usr/bin/time -f '%e %U %S' -o "$work/time")

labels=(openssl)
commands=("openssl enc -aes-256-cbc -K $key -iv $iv -in $work/plain -out $work/out")
if [ "$with_age" = 1 ]; then
  labels+=(age)
  commands+=("age -p -o $work/out.age $work/plain")
fi
for v in "$@"; do
  labels+=("${v%%=*}")
  commands+=("${v#*=} encrypt-file -q --force -c $cipher --passphrase-file $work/pw -o $work/out $work/plain")
done

# Runs one command under time, into $work/time; age answers its two prompts through expect.
run_timed() {
  if [ "$1" = age ]; then
    rm -f "$work/out.age"
    expect -c "
      set timeout 600
      spawn -noecho /usr/bin/time -f {%e %U %S} -o $work/time $2
      expect {
        -re {passphrase[^:]*: } { send \"bench\\r\"; exp_continue }
        eof
      }
      lassign [wait] pid spawnid os_error status
      exit \$status" >/dev/null
  else
    # shellcheck disable=SC2086
    "${timing[@]}" $2
  fi
}

for i in "${!labels[@]}"; do : >"$work/times.$i"; done
for _ in $(seq "$runs"); do
  for i in "${!labels[@]}"; do
    run_timed "${labels[$i]}" "${commands[$i]}"
    cat "$work/time" >>"$work/times.$i"
  done
done

median() {  # column of $work/cols
  sort -n -k"$1","$1" "$work/cols" | awk -v c="$1" -v r="$runs" 'NR == int((r + 1) / 2) { print $c }'
}
echo "encrypting ${size_mib} MiB in /dev/shm ($cipher; openssl: AES-256-CBC); $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg); median of $runs, taking turns; $(date -u '+%F %H:%M UTC')"
printf '%-10s %8s %8s %8s %8s %14s %14s %12s\n' "" wall user sys "CPU" "wall/openssl" "CPU/openssl" "wall/age"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
declare -A wall cpu user sys
for i in "${!labels[@]}"; do
  awk '{ print $1, $2, $3, $2 + $3 }' "$work/times.$i" >"$work/cols"
  label=${labels[$i]}
  wall[$label]=$(median 1)
  user[$label]=$(median 2)
  sys[$label]=$(median 3)
  cpu[$label]=$(median 4)
done
for label in "${labels[@]}"; do
  of_age=-
  [ "$with_age" = 1 ] && of_age=$(ratio "${wall[$label]}" "${wall[age]}")
  printf '%-10s %8.2f %8.2f %8.2f %8.2f %14s %14s %12s\n' "$label" "${wall[$label]}" \
    "${user[$label]}" "${sys[$label]}" "${cpu[$label]}" \
    "$(ratio "${wall[$label]}" "${wall[openssl]}")" "$(ratio "${cpu[$label]}" "${cpu[openssl]}")" \
    "$of_age"
done
