#!/usr/bin/env bash
# Installs the public age test kit (the npm package cctv-age, a pinned version) into
# build/age-testkit/ and writes each of its vectors there as a file of its own, the way the kit
# keeps them: key lines, an empty line, the age file. The few that the kit stores compressed
# are written inflated, without their "compressed" line, so that the tests need no zlib.
# install-deps.sh runs it; it does nothing when the vectors of this version are in place.
set -euo pipefail
cd "$(dirname "$0")/.."

version=0.2.0
dir=build/age-testkit
[ -f "$dir/vectors/.version" ] && [ "$(cat "$dir/vectors/.version")" = "$version" ] && exit 0

if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  NORVANE_INSTALLING_TESTKIT=1 scripts/install-deps.sh nodejs npm
fi

mkdir -p "$dir"
echo "Installing the age test kit (cctv-age $version)"
npm install --prefix "$dir" --no-save --no-audit --no-fund --ignore-scripts \
  "cctv-age@$version" >&2

rm -rf "$dir/vectors.new"
mkdir -p "$dir/vectors.new"
(cd "$dir" && node --input-type=module - vectors.new) <<'END'
import * as kit from 'cctv-age';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const out = process.argv[2];
const vectors = kit.default ?? kit;
let count = 0;
for (const [name, bytes] of Object.entries(vectors)) {
  if (name === 'default') continue;
  const all = Buffer.from(bytes);
  const split = all.indexOf('\n\n');
  if (split < 0) throw new Error(`${name}: no empty line after the key lines`);
  const lines = all.subarray(0, split).toString('utf8').split('\n');
  let body = all.subarray(split + 2);
  if (lines.includes('compressed: zlib')) body = zlib.inflateSync(body);
  const kept = lines.filter((line) => !line.startsWith('compressed: '));
  const head = Buffer.from(kept.join('\n') + '\n\n', 'utf8');
  fs.writeFileSync(path.join(out, name), Buffer.concat([head, body]));
  ++count;
}
if (count === 0) throw new Error('the kit holds no vectors');
console.error(`${count} vectors`);
END
echo "$version" >"$dir/vectors.new/.version"
rm -rf "$dir/vectors"
mv "$dir/vectors.new" "$dir/vectors"
