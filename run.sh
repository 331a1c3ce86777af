#!/usr/bin/env bash
# Builds Norvane and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the build's jobs on a shared machine.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"

echo "Built:"
for target in build/release/crypto/libnorvane_crypto.a build/release/cli/norvane-cli build/release/app/gui/norvane; do
  [ -e "$target" ] && echo "  $target"
done
if [ -x build/release/app/gui/norvane ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to show the window on; use build/release/cli/norvane-cli instead (--help lists its commands)."
    exit 0
  fi
  exec build/release/app/gui/norvane
fi
