#!/usr/bin/env bash
# Streams 5 GiB through norvane-cli's standard input and output, encrypting and then
# decrypting in one pipeline, and reports each process's peak resident memory
# (/usr/bin/time -v). The bytes that come out must be those that went in (compared by
# checksum, nothing is stored). Memory should stay flat whatever the length: a few MiB.
# Not part of CI: it pushes 10 GiB through the cipher.
#
# Usage: bench/stream_memory.sh [BUILD_DIR]   (default build/release, built if missing)
# Environment: NORVANE_STREAM_BYTES  length of the stream (default 5 GiB + 13 bytes)
#              NORVANE_CIPHER        cipher to use (default Blowfish)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/cli_build.sh
[ -x /usr/bin/time ] || { echo "stream_memory: needs /usr/bin/time (Debian package time)" >&2; exit 1; }
size=${NORVANE_STREAM_BYTES:-$((5 * 1024 * 1024 * 1024 + 13))}
cipher=${NORVANE_CIPHER:-Blowfish}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo "stream memory" > "$dir/pw"
chmod 600 "$dir/pw"  # norvane-cli warns about a passphrase file others can read

# A reproducible stream of any length that is no multiple of a block.
source_stream() { (yes 'Norvane stream, a line of 37 bytes..' || true) | head -c "$size"; }

expected=$(source_stream | sha256sum)
start=$(date +%s.%N)
got=$(source_stream |
  /usr/bin/time -v -o "$dir/encrypt.time" "$cli" encrypt-file -q -c "$cipher" --passphrase-file "$dir/pw" - |
  /usr/bin/time -v -o "$dir/decrypt.time" "$cli" decrypt-file -q -c "$cipher" --passphrase-file "$dir/pw" - |
  sha256sum)
end=$(date +%s.%N)
peak() { awk -F': ' '/Maximum resident set size/ {print $2}' "$1"; }
echo "stream of $size bytes, $cipher: encrypt peak RSS $(peak "$dir/encrypt.time") KiB," \
  "decrypt peak RSS $(peak "$dir/decrypt.time") KiB, $(awk "BEGIN {print $end - $start}") s for both"
if [ "$got" != "$expected" ]; then
  echo "stream_memory: the stream came back different" >&2
  exit 1
fi
echo "stream_memory: round trip identical"
