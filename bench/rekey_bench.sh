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
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read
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
# The passphrases of run i: the file goes back and forth between the two.
run_args() {
  local passphrases=(pw new-pw)
  echo "${passphrases[$((($1 + 1) % 2))]} ${passphrases[$(($1 % 2))]}"
}
# shellcheck source=bench/side_by_side.sh
source bench/side_by_side.sh
side_by_side "rekey of ${size_mib} MiB ($cipher) in /dev/shm" "norvane-cli rekey" \
  "openssl pipeline"
