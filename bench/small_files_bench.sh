#!/usr/bin/env bash
# Many small files, end to end: norvane-cli encrypt-file -r against ccrypt -r (its peer for
# a folder walk; ccrypt is installed as a Debian package, by scripts/install-deps.sh ccrypt)
# on COUNT files of SIZE bytes in one folder, on a tmpfs and, as root, on an ext4 file system
# in a loop image. On ext4 each timed run ends with `sync -f` on the folder, so a tool that
# leaves its data for the kernel to write later pays for it too. Prints wall, user and system
# seconds, medians of RUNS runs, the two tools taking turns.
#
# Usage: bench/small_files_bench.sh [NORVANE-CLI...]   (default build/release/cli/norvane-cli;
#        several CLIs, e.g. a build before and after a change, are measured side by side)
# Environment: COUNT (20000), SIZE (4096), RUNS (5), THREADS (empty: the default),
#              TMPFS (1) and EXT4 (1): 0 skips that file system
set -euo pipefail
cd "$(dirname "$0")/.."
clis=()
for cli in "${@:-build/release/cli/norvane-cli}"; do clis+=("$(realpath "$cli")"); done
count=${COUNT:-20000}
size=${SIZE:-4096}
runs=${RUNS:-5}
threads=${THREADS:-}
ext4=${EXT4:-1}
tmpfs=${TMPFS:-1}
command -v ccrypt >/dev/null || { echo "ccrypt is missing: scripts/install-deps.sh ccrypt" >&2; exit 1; }

work=$(mktemp -d /dev/shm/norvane-small-files.XXXXXX)
mounted=""
cleanup() {
  if [[ -n $mounted ]]; then umount "$mounted" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
printf 'small files passphrase\n' >"$work/pw"
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read
printf 'small files passphrase' >"$work/key"
head -c $((count * size)) /dev/urandom >"$work/bytes"

# Fills folder $1 with the files afresh: every run starts from the same plaintext.
fill() {
  rm -rf "$1" && mkdir -p "$1"
  (cd "$1" && split -a 6 -d -b "$size" "$work/bytes" f)
}

# Runs the command RUNS times on a fresh folder $2 (flushing with sync -f when $1 is 1) and
# appends "name wall user sys" of each run to the results file.
measure() {
  local sync=$1 folder=$2 name=$3
  shift 3
  fill "$folder"
  sync -f "$folder"
  /usr/bin/time -f '%e %U %S' -o "$work/time" bash -c \
    '"${@:3}" 2>>"$0" || exit; if [[ $1 == 1 ]]; then sync -f "$2"; fi' "$work/log" "$sync" "$folder" "$@"
  echo "$name $(cat "$work/time")" >>"$work/results"
  rm -rf "$folder"
}

# The median of column $2 of the lines of tool $1 in the results file.
median() {
  grep "^$1 " "$work/results" | awk -v c="$2" '{ print $c }' | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

report() {
  printf '%-10s %-12s %8s %8s %8s\n' "$1" tool wall user sys
  awk '{ print $1 }' "$work/results" | sort -u | while read -r name; do
    printf '%-10s %-12s %8.2f %8.2f %8.2f\n' "$1" "$name" "$(median "$name" 2)" \
      "$(median "$name" 3)" "$(median "$name" 4)"
  done
}

run_on() {
  local where=$1 base=$2 sync=$3
  : >"$work/results"
  for _ in $(seq "$runs"); do
    local i=0
    for cli in "${clis[@]}"; do
      i=$((i + 1))
      measure "$sync" "$base/n" "norvane-$i" "$cli" encrypt-file -r -q \
        ${threads:+--threads "$threads"} --passphrase-file "$work/pw" "$base/n"
    done
    measure "$sync" "$base/c" ccrypt ccrypt -r -e -f -k "$work/key" "$base/c"
  done
  report "$where"
}

echo "encrypt-file -r vs ccrypt -r: $count files of $size bytes; $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); median of $runs;" \
  "$(date -u '+%F %H:%M UTC')"
for i in "${!clis[@]}"; do echo "norvane-$((i + 1)): ${clis[$i]}"; done
if [[ $tmpfs == 1 ]]; then run_on tmpfs "$work/tmpfs" 0; fi

if [[ $ext4 == 1 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "ext4: skipped: mounting a loop image needs root"
    exit 0
  fi
  image=$(mktemp -p "${TMPDIR:-/var/tmp}" norvane-small-files.XXXXXX.img)
  truncate -s $((count * size * 4 + (256 << 20))) "$image"
  mkfs.ext4 -q -F -N $((count * 3 + 10000)) "$image"
  mkdir -p "$work/ext4"
  mount -o loop "$image" "$work/ext4"
  mounted="$work/ext4"
  rm -f "$image"  # the mount keeps it until it is unmounted
  run_on "ext4+sync" "$work/ext4" 1
fi
