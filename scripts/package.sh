#!/usr/bin/env bash
# Builds a Debian package of the working tree as it is (uncommitted changes included) into
# build/package/, checks it with lintian and scripts/check-package.sh, and prints the path of
# the .deb as its last line. The package's version is the CMake project's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The package's build dependencies from debian/control (debhelper-compat comes with
# debhelper), and the tools that build and check it.
build_depends=$(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
                     on && /^[A-Za-z-]+:/ && !/^Build-Depends:/ { on = 0 }
                     on' debian/control |
  sed 's/([^)]*)//g; s/,/\n/g' | tr -d ' \t' | sed '/^$/d; /^debhelper-compat$/d')
# shellcheck disable=SC2086
scripts/install-deps.sh $build_depends debhelper dpkg-dev fakeroot lintian appstream \
  desktop-file-utils shared-mime-info devscripts binutils >&2

version=$(sed -n 's/^project(Norvane VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }

out=$root/build/package
rm -rf "$out"
src=$out/norvane-$version
mkdir -p "$src"
# A copy of the tree without build output, so the package builds from nothing the tests built.
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./fuzz/out -cf - . | tar -C "$src" -xf -

# The changelog's one entry carries the project's version; its date is the last commit's, so
# the same commit builds the same package.
date=$(git -C "$root" log -1 --format=%aD 2>/dev/null || date -R)
cat >"$src/debian/changelog" <<END
norvane ($version) unstable; urgency=medium

  * Norvane $version.

 -- The Norvane developers <norvane@example.org>  $date
END

echo "Building the package (log: $out/build.log)" >&2
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the package build's jobs as it does run.sh's.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b --no-sign) \
  >"$out/build.log" 2>&1; then
  tail -n 25 "$out/build.log" | cut -c1-400 >&2
  exit 1
fi
deb=$out/norvane_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[ -f "$deb" ] || { echo "dpkg-buildpackage made no $deb" >&2; exit 1; }

# Errors fail the build; warnings and the rest are listed.
echo "lintian:" >&2
lintian --fail-on error --info "$deb" >&2

scripts/check-package.sh "$deb" >&2
echo "$deb"
