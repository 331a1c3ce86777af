#!/usr/bin/env bash
# The text commands end to end against openssl's CFB-8 Base64 pipeline: norvane-cli
# encrypt-text and decrypt-text on a file of text lines in /dev/shm, with openssl enc
# -aes-256-cfb8 -a (and -d) on the same file as the peer. Each figure is the median of RUNS
# runs: wall seconds, user+system CPU seconds and peak resident memory (from /usr/bin/time).
# Every decryption is compared with the original lines.
#
# Usage: bench/text_bench.sh [NORVANE-CLI]   (default build/release/cli/norvane-cli)
# Environment: SIZE_MB (100), CIPHERS ("Rijndael Blowfish"), RUNS (3), RAW (set: --raw too)
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/release/cli/norvane-cli}")
size_mb=${SIZE_MB:-100}
ciphers=${CIPHERS:-Rijndael Blowfish}
runs=${RUNS:-3}

work=$(mktemp -d /dev/shm/norvane-text-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'text bench passphrase\n' >"$work/pw"
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read
# Printable lines of 20 to 120 characters, as text files hold them.
head -c $((size_mb * 1000 * 1000 * 3 / 4)) /dev/urandom | base64 -w 0 |
  awk -v n=$((size_mb * 1000 * 1000)) 'BEGIN { srand(7) } {
    for (i = 1; i <= length($0) && i <= n; ) { w = 20 + int(rand() * 101); print substr($0, i, w); i += w }
  }' >"$work/plain"

# Runs the command; appends "wall cpu rss_mib" to the file named by $1.
measure() {
  local into=$1
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@"
  awk '{ printf "%s %.2f %.1f\n", $1, $2 + $3, $4 / 1024 }' "$work/time" >>"$into"
}
# The median of each column of the file.
median() {
  sort -n -k1,1 "$1" | awk -v r="$runs" '{ w[NR] = $1 } END { printf "%s", w[int((NR + 1) / 2)] }'
  printf ' '
  sort -n -k2,2 "$1" | awk '{ c[NR] = $2 } END { printf "%s", c[int((NR + 1) / 2)] }'
  printf ' '
  sort -n -k3,3 "$1" | awk '{ m[NR] = $3 } END { printf "%s", m[int((NR + 1) / 2)] }'
}
row() { printf '%-26s %s\n' "$1" "$(median "$2" | awk '{ printf "%6s s  %6s s CPU  %7s MiB", $1, $2, $3 }')"; }

bytes=$(stat -c %s "$work/plain")
echo "text lines: $bytes bytes, $(wc -l <"$work/plain") lines, in /dev/shm; $(nproc) cores;" \
  "median of $runs; $(date -u '+%F %H:%M UTC')"
echo "                           wall         CPU          peak RSS"
# Runs an encryption and a decryption command RUNS times each, taking turns; checks the round
# trip and prints both rows. $1: label, $2: encryption, $3: decryption, $4: what $3 writes.
pair() {
  local label=$1 tag=${1// /_}
  for r in $(seq "$runs"); do
    measure "$work/enc-$tag" sh -c "$2"
    measure "$work/dec-$tag" sh -c "$3"
  done
  cmp -s "$work/plain" "$4" || { echo "$label: round trip differs" >&2; exit 1; }
  row "${5:-encrypt-text $label}" "$work/enc-$tag"
  row "${6:-decrypt-text $label}" "$work/dec-$tag"
}

pass=$(cat "$work/pw")
pair openssl \
  "openssl enc -aes-256-cfb8 -a -pbkdf2 -pass pass:'$pass' -in '$work/plain' -out '$work/ossl'" \
  "openssl enc -d -aes-256-cfb8 -a -pbkdf2 -pass pass:'$pass' -in '$work/ossl' -out '$work/ossl-back'" \
  "$work/ossl-back" "openssl enc -aes-256-cfb8 -a" "openssl enc -d (same)"
modes=("")
[[ -n "${RAW:-}" ]] && modes+=("--raw")
for cipher in $ciphers; do
  for mode in "${modes[@]}"; do
    pair "$cipher${mode:+ $mode}" \
      "'$cli' encrypt-text -c $cipher $mode --passphrase-file '$work/pw' '$work/plain' >'$work/sealed'" \
      "'$cli' decrypt-text -c $cipher $mode --passphrase-file '$work/pw' '$work/sealed' >'$work/back'" \
      "$work/back"
  done
done
