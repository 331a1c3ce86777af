#!/usr/bin/env bash
# Cross-builds Norvane for 64-bit Windows with Debian's mingw-w64 and runs the Windows tests
# under wine. The cross-built libraries are made once per build folder (build/windows/deps).
#   scripts/build-windows.sh            build, then test under wine
#   scripts/build-windows.sh --no-test  build only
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
fi
