#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Norvane. Runs apt-get only
# for packages that are missing; as root directly, otherwise through sudo, otherwise it prints
# the command to run and stops. Extra package names on the command line join the list (the
# benchmark comparison adds its peer libraries this way). Then the age test kit from the npm
# registry (scripts/install-age-testkit.sh), which the age tests read.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-liberation xvfb xauth
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libzxcvbn-dev python3
  clang libclang-rt-14-dev
  libsodium-dev age
  zsh fish
  acl
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
install_testkit() {
  # The kit's script comes back here for Node.js itself where it is missing.
  [ -n "${NORVANE_INSTALLING_TESTKIT:-}" ] && return 0
  NORVANE_INSTALLING_TESTKIT=1 "$(dirname "$0")/install-age-testkit.sh"
}
if [ ${#missing[@]} -eq 0 ]; then
  install_testkit
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "Norvane needs these packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
install_testkit
