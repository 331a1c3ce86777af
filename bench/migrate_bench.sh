#!/usr/bin/env bash
# migrate end to end beside its peer: norvane-cli migrates a Rijndael container of SIZE_MIB in
# /dev/shm to an age file (it decrypts, seals, reads the new file back and compares plaintext
# digests), and the peer does the same work with openssl and Debian's age client: openssl
# decrypts AES-256-CBC into `age -p` while the plaintext is hashed on the way, then `age -d`
# reads the new file back into sha1sum. Both sides use scrypt work factor 18, age's own. age
# reads passphrases only from a terminal, so expect answers it. Each figure is the median wall
# time of RUNS alternating runs, with the CPU time (user + system) of that run.
#
# Usage: bench/migrate_bench.sh [NORVANE-CLI]   (default build/release/cli/norvane-cli)
# Environment: SIZE_MIB (1024), RUNS (5).
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/release/cli/norvane-cli}")
size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-5}
command -v age >/dev/null && command -v expect >/dev/null ||
  { echo "needs age and expect (scripts/install-deps.sh expect)" >&2; exit 1; }

work=$(mktemp -d /dev/shm/norvane-migrate-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'migrate bench passphrase\n' >"$work/pw"
chmod 600 "$work/pw"  # norvane-cli warns about a passphrase file others can read
head -c $((size_mib << 20)) /dev/urandom >"$work/plain"
"$cli" encrypt-file --quiet -c Rijndael --passphrase-file "$work/pw" -o "$work/sealed~nrv" \
  "$work/plain"
openssl enc -aes-256-cbc -pbkdf2 -pass "file:$work/pw" -in "$work/plain" -out "$work/sealed.ossl"
rm "$work/plain"

norvane_run() {
  "$cli" migrate --quiet --force --work-factor 18 --passphrase-file "$work/pw" \
    -o "$work/norvane.age" "$work/sealed~nrv"
}
# age -p encrypts what the command in the pipeline gives; expect drives its prompts.
openssl_run() {
  expect -c "
    set timeout 600
    spawn -noecho bash -c {openssl enc -d -aes-256-cbc -pbkdf2 -pass file:$work/pw \
      -in $work/sealed.ossl | tee >(sha1sum >$work/digest.before) | age -p -o $work/peer.age}
    expect {
      -re {passphrase[^:]*: } { send \"bench\\r\"; exp_continue }
      eof
    }
    lassign [wait] pid spawnid os_error status
    exit \$status" >/dev/null
  expect -c "
    set timeout 600
    spawn -noecho bash -c {age -d $work/peer.age | sha1sum >$work/digest.after}
    expect {
      -re {passphrase[^:]*: } { send \"bench\\r\"; exp_continue }
      eof
    }
    lassign [wait] pid spawnid os_error status
    exit \$status" >/dev/null
  # tee's hashing side may still be writing when the pipeline ends.
  for _ in $(seq 500); do [ -s "$work/digest.before" ] && break; sleep 0.01; done
  cmp -s "$work/digest.before" "$work/digest.after" || { echo "the digests differ" >&2; return 1; }
  rm "$work/digest.before" "$work/digest.after" "$work/peer.age"
}
# shellcheck source=bench/side_by_side.sh
source bench/side_by_side.sh
side_by_side "migrate of ${size_mib} MiB (Rijndael) in /dev/shm, work factor 18" \
  "norvane-cli migrate" "openssl into age pipeline"
