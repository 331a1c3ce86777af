#!/usr/bin/env bash
# Renders the committed PNG icons from the hand-drawn app/gui/desktop/icons/norvane.svg, once
# after each change to the drawing. The build only installs the results.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh librsvg2-bin
icons=app/gui/desktop/icons
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" "$icons/norvane.svg" --output "$icons/norvane-$size.png"
done
