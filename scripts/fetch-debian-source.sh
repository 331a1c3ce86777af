#!/usr/bin/env bash
# Fetches and unpacks Debian's source package PACKAGE into FOLDER/src, for the builds that
# compile a library for another target than the host (the browser, Windows).
#   scripts/fetch-debian-source.sh PACKAGE FOLDER
# apt needs a deb-src line for that; this adds one for the same archive as the binary packages.
set -euo pipefail
package=$1 into=$2

sources=/etc/apt/sources.list.d/norvane-deb-src.sources
if ! apt-get source --print-uris "$package" >/dev/null 2>&1; then
  if [ ! -f "$sources" ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    sed -n 's/^Types: deb$/Types: deb-src/; p' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee "$sources" >/dev/null
    "${as_root[@]}" apt-get update
  fi
fi
mkdir -p "$into"
(cd "$into" && apt-get source --download-only "$package" >/dev/null 2>&1) || true
# Debian's changes on top when they came too; the upstream tarball alone otherwise (a mirror
# may lack the .debian part), which is all these builds use.
if ! (cd "$into" && dpkg-source -x --no-check ./*.dsc src >/dev/null 2>&1); then
  rm -rf "$into/src" && mkdir -p "$into/src"
  tar -xf "$(ls "$into"/*.orig.tar.*)" -C "$into/src" --strip-components=1
fi
