#!/usr/bin/env bash
# Installs what the browser tests drive Chromium with: puppeteer-core and axe-core from the npm
# registry, at the versions tests/web/package-lock.json pins, into tests/web/node_modules.
# Node.js and npm come from Debian through install-deps.sh where they are missing. Does
# nothing when the installed packages match the lockfile.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  NORVANE_INSTALLING_TESTKIT=1 scripts/install-deps.sh nodejs npm
fi
cd tests/web
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "Installing the browser tests' tools (puppeteer-core, axe-core)"
  npm ci --no-audit --no-fund
fi
