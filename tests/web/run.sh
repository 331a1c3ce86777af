#!/usr/bin/env bash
# The browser tests: run.sh PAGE NORVANE-CLI. Has scripts/install-web-test-tools.sh install
# puppeteer-core and axe-core where they are missing, then runs every *.test.mjs here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$(realpath "$1")
cli=$(realpath "$2")
"$here/../../scripts/install-web-test-tools.sh"
cd "$here"
# The engine for the tests that load it in node sits beside the page.
NORVANE_PAGE=$page NORVANE_CLI=$cli NORVANE_ENGINE=$(dirname "$page")/norvane_engine.js \
  node --test --test-concurrency=1 ./*.test.mjs
