#!/usr/bin/env bash
# rekey end to end beside its peer: norvane-cli rekeys a Rijndael container of SIZE_MIB in
# /dev/shm under a new passphrase (it decrypts, encrypts anew, reads the new file back and
# compares plaintext digests), and openssl does the same work in a pipeline: decrypt
# AES-256-CBC, hash the plaintext and encrypt it under the new passphrase at once, then decrypt
# the new file and hash it. Each figure is the median wall time of RUNS alternating runs, with
# the CPU time (user + system) of that run; the ratio is Norvane's wall time over openssl's.
#
# Usage: bench/rekey_bench.sh [NORVANE-CLI]   (default build/release/cli/norvane-cli)
# Environment: SIZE_MIB (1024), RUNS (5), CIPHER (Rijndael).
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/release/cli/norvane-cli}")
size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-5}
cipher=${CIPHER:-Rijndael}

work=$(mktemp -d /dev/shm/norvane-rekey-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'rekey bench passphrase\n' >"$work/pw"
printf 'another rekey bench passphrase\n' >"$work/new-pw"
head -c $((size_mib << 20)) /dev/urandom >"$work/plain"
"$cli" encrypt-file --quiet -c "$cipher" --passphrase-file "$work/pw" -o "$work/sealed" "$work/plain"
openssl enc -aes-256-cbc -pbkdf2 -pass "file:$work/pw" -in "$work/plain" -out "$work/sealed.ossl"
rm "$work/plain"

# Each side turns the file back and forth between the two passphrases, so every run starts
# from a file of the same size under a known passphrase.
norvane_run() {
  local from=$1 to=$2
  "$cli" rekey --quiet --passphrase-file "$work/$from" --new-passphrase-file "$work/$to" \
    "$work/sealed"
}
openssl_run() {
  local from=$1 to=$2
  openssl enc -d -aes-256-cbc -pbkdf2 -pass "file:$work/$from" -in "$work/sealed.ossl" |
    tee >(sha1sum >"$work/digest.before") |
    openssl enc -aes-256-cbc -pbkdf2 -pass "file:$work/$to" -out "$work/sealed.new"
  openssl enc -d -aes-256-cbc -pbkdf2 -pass "file:$work/$to" -in "$work/sealed.new" |
    sha1sum >"$work/digest.after"
  # tee's hashing side may still be writing when the pipeline ends.
  for _ in $(seq 500); do [ -s "$work/digest.before" ] && break; sleep 0.01; done
  cmp -s "$work/digest.before" "$work/digest.after" || { echo "the digests differ" >&2; return 1; }
  mv "$work/sealed.new" "$work/sealed.ossl"
  rm "$work/digest.before" "$work/digest.after"
}
# Wall and CPU seconds of one call, appended to the side's list.
timed() {
  local list=$1
  shift
  /usr/bin/time -f '%e %U %S' -o "$work/time" bash -c "$(declare -f norvane_run openssl_run);
    work='$work' cli='$cli' $*"
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time" >>"$work/$list"
}
median() { sort -n -k1,1 "$work/$1" | awk -v r="$runs" 'NR == int((r + 1) / 2)'; }

: >"$work/norvane"
: >"$work/openssl"
passphrases=(pw new-pw)
for i in $(seq "$runs"); do
  from=${passphrases[$(((i + 1) % 2))]}
  to=${passphrases[$((i % 2))]}
  timed norvane "norvane_run $from $to"
  timed openssl "openssl_run $from $to"
done
read -r n_wall n_cpu <<<"$(median norvane)"
read -r o_wall o_cpu <<<"$(median openssl)"
echo "rekey of ${size_mib} MiB ($cipher) in /dev/shm; $(nproc) cores;" \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); median of $runs;" \
  "$(date -u '+%F %H:%M UTC')"
echo "norvane-cli rekey:   ${n_wall} s wall, ${n_cpu} s CPU"
echo "openssl pipeline:    ${o_wall} s wall, ${o_cpu} s CPU"
awk -v n="$n_wall" -v o="$o_wall" 'BEGIN { printf "ratio (wall):        %.2f\n", n / o }'
