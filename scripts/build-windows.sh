#!/usr/bin/env bash
# Cross-builds norvane-cli.exe for 64-bit Windows with Debian's mingw-w64, runs the Windows
# tests under wine, and packs the zip users download; its path is the last line printed. The
# cross-built libraries are made once per build folder (build/windows/deps).
#   scripts/build-windows.sh            build, test under wine, pack
#   scripts/build-windows.sh --no-test  build and pack only
# The tests compare the .exe with the Linux build's norvane-cli: $NORVANE_CLI, or
# build/release/cli/norvane-cli, which is built when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=1
[ "${1:-}" = "--no-test" ] && run_tests=0

scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 \
  dpkg-dev autoconf automake libtool zip

build=build/windows
deps=$PWD/$build/deps
toolchain=$PWD/cmake/toolchain-mingw-w64.cmake
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# wine keeps its own prefix in the build folder, made once and kept quiet.
export WINEPREFIX=$PWD/$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
fi

# GoogleTest from Debian's source in /usr/src/googletest, built with the cross compiler.
if [ ! -f "$deps/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$build/deps-build/googletest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$build/deps-build/googletest" -j "$jobs" >/dev/null
  cmake --install "$build/deps-build/googletest" >/dev/null
fi

# libsodium (age files) from Debian's source package, as a static library for the one .exe.
if [ ! -f "$deps/lib/libsodium.a" ]; then
  echo "Building libsodium for Windows (once per build folder)"
  rm -rf "$build/deps-build/libsodium"
  scripts/fetch-debian-source.sh libsodium "$build/deps-build/libsodium"
  (cd "$build/deps-build/libsodium/src" && autoreconf -fi >/dev/null 2>&1 &&
    ./configure --prefix="$deps" --host=x86_64-w64-mingw32 --disable-shared --enable-static \
      CC=x86_64-w64-mingw32-gcc-posix >/dev/null &&
    make -j "$jobs" >/dev/null && make install >/dev/null)
fi

# zxcvbn, the C port with its dictionaries built in as in Debian's libzxcvbn: the dictionary
# table comes from the package's own tool run on this machine, the library from the cross
# compiler.
if [ ! -f "$deps/lib/libzxcvbn.a" ]; then
  echo "Building zxcvbn for Windows (once per build folder)"
  rm -rf "$build/deps-build/zxcvbn"
  scripts/fetch-debian-source.sh zxcvbn-c "$build/deps-build/zxcvbn"
  # Its Windows branch includes a Visual Studio precompiled header, which has nothing in it.
  (cd "$build/deps-build/zxcvbn/src" && make dict-src.h dict-crc.h >/dev/null &&
    mkdir -p no-pch && : >no-pch/stdafx.h &&
    x86_64-w64-mingw32-gcc-posix -O2 -I. -Ino-pch -c zxcvbn.c -o zxcvbn.o &&
    x86_64-w64-mingw32-ar rcs libzxcvbn.a zxcvbn.o)
  mkdir -p "$deps/lib" "$deps/include"
  cp "$build/deps-build/zxcvbn/src/libzxcvbn.a" "$deps/lib/"
  cp "$build/deps-build/zxcvbn/src/zxcvbn.h" "$deps/include/"
fi

# pkg-config answers for the cross-built libraries only.
export PKG_CONFIG_LIBDIR=$deps/lib/pkgconfig

cmake -S . -B "$build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DNORVANE_WINDOWS_DEPS="$deps" \
  -DCMAKE_PREFIX_PATH="$deps" -DNORVANE_BUILD_GUI=OFF -DNORVANE_BUILD_BENCH=OFF
cmake --build "$build/release" -j "$jobs"

if [ "$run_tests" -eq 1 ]; then
  # One wine server for every test program (a start takes 0.05 s instead of 0.5), its services
  # started here with their output away from ctest's pipes, which ctest would otherwise wait
  # on for good. The server goes when the script ends.
  wineserver -p 2>/dev/null || true  # one may be running already
  trap 'wineserver -k 2>/dev/null || true' EXIT
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1
  ctest --test-dir "$build/release" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$jobs}"

  cli=${NORVANE_CLI:-$PWD/build/release/cli/norvane-cli}
  if [ ! -x "$cli" ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release -j "$jobs" --target norvane-cli
  fi
  tests/windows/run.sh "$build/release/cli/norvane-cli.exe" "$cli"
fi

# One self-contained program: it may load only Windows' own DLLs.
foreign=$(x86_64-w64-mingw32-objdump -p "$build/release/cli/norvane-cli.exe" |
  sed -n 's/^\s*DLL Name: //p' | grep -viE '^(kernel32|advapi32|bcrypt|msvcrt|user32|ntdll)\.dll$' || true)
if [ -n "$foreign" ]; then
  echo "norvane-cli.exe needs DLLs that Windows does not have: $foreign" >&2
  exit 1
fi

# The download: the program (without its symbols), the licence and how to run it, with the
# line ends Notepad shows.
version=$(sed -n 's/^project(Norvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=norvane-cli-$version-windows-x64
rm -rf "$build/package" && mkdir -p "$build/package/$name"
x86_64-w64-mingw32-strip -o "$build/package/$name/norvane-cli.exe" "$build/release/cli/norvane-cli.exe"
sed 's/$/\r/' LICENSE >"$build/package/$name/LICENSE.txt"
sed 's/$/\r/' packaging/windows/README-windows.txt >"$build/package/$name/README-windows.txt"
(cd "$build/package" && zip -q -r -X "$name.zip" "$name")
echo "$PWD/$build/package/$name.zip"
