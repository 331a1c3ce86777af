#!/usr/bin/env bash
# The browser tests: run.sh PAGE NORVANE-CLI. Installs puppeteer-core and axe-core from the
# lockfile when they are missing or the lockfile changed, then runs every *.test.mjs here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$(realpath "$1")
cli=$(realpath "$2")
cd "$here"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
# The engine for the tests that load it in node sits beside the page.
NORVANE_PAGE=$page NORVANE_CLI=$cli NORVANE_ENGINE=$(dirname "$page")/norvane_engine.js \
  node --test --test-concurrency=1 ./*.test.mjs
