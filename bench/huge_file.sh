#!/usr/bin/env bash
# Encrypts and decrypts a sparse file of 5 GiB with norvane-cli and checks that the round trip
# gives the file back and that the container is exactly 32 bytes longer, so no 32-bit offset or
# length is left in the file path. Random bytes sit around the 4 GiB mark and at the end, where
# a wrapped offset would put them elsewhere. Not part of CI: it writes 10 GiB.
#
# Usage: bench/huge_file.sh [BUILD_DIR]      (default build/release, built if missing)
# Environment: NORVANE_HUGE_DIR  folder for the files (default $TMPDIR or /tmp)
#              NORVANE_HUGE_BYTES size of the input (default 5 GiB + 13 bytes)
#              NORVANE_CIPHER     cipher to use (default Blowfish)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/cli_build.sh
# A size that is no multiple of any block, so the final-piece rule runs at the very end.
size=${NORVANE_HUGE_BYTES:-$((5 * 1024 * 1024 * 1024 + 13))}
cipher=${NORVANE_CIPHER:-Blowfish}

dir=$(mktemp -d "${NORVANE_HUGE_DIR:-${TMPDIR:-/tmp}}/norvane-huge-XXXXXX")
trap 'rm -rf "$dir"' EXIT
available=$(df --output=avail -B1 "$dir" | tail -1)
if [ "$available" -lt $((2 * size + (64 << 20))) ]; then
  echo "huge_file: $dir has $available bytes free; the container and the result need $((2 * size))" >&2
  exit 1
fi

truncate -s "$size" "$dir/huge"
four_gib=$((1 << 32))
for offset in $((four_gib - 4096)) $((size - 4096)); do
  head -c 4096 /dev/urandom | dd of="$dir/huge" bs=4096 seek="$offset" oflag=seek_bytes \
    conv=notrunc status=none
done
printf 'a passphrase for a huge file\n' >"$dir/pw"
chmod 600 "$dir/pw"  # norvane-cli warns about a passphrase file others can read

now() { date +%s.%N; }
rate() { awk -v bytes="$size" -v s="$1" -v e="$2" \
  'BEGIN { printf "%.1f s, %.0f MB/s", e - s, bytes / (e - s) / 1e6 }'; }

echo "huge_file: $size bytes, $cipher, in $dir"
start=$(now)
"$cli" encrypt-file -q -c "$cipher" --passphrase-file "$dir/pw" -o "$dir/huge~nrv" "$dir/huge"
middle=$(now)
echo "  encrypt-file: $(rate "$start" "$middle")"
container=$(stat -c %s "$dir/huge~nrv")
if [ "$container" -ne $((size + 32)) ]; then
  echo "huge_file: FAILED: the container has $container bytes, not $((size + 32))" >&2
  exit 1
fi
"$cli" decrypt-file -q -c "$cipher" --passphrase-file "$dir/pw" -o "$dir/back" "$dir/huge~nrv"
end=$(now)
echo "  decrypt-file: $(rate "$middle" "$end")"
if ! cmp "$dir/huge" "$dir/back"; then
  echo "huge_file: FAILED: the decrypted file differs from the input" >&2
  exit 1
fi
echo "huge_file: round trip and container length (n + 32) correct"
