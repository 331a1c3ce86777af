#!/usr/bin/env bash
# Builds Norvane and runs every test twice: an optimised build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, which fails on any report.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

# On a shared machine CMAKE_BUILD_PARALLEL_LEVEL caps the build's jobs and CTEST_PARALLEL_LEVEL
# the tests run at once; each defaults to one per core.
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$build_jobs"
ctest --test-dir build/release --output-on-failure -j "$test_jobs"

# The browser edition, built with emscripten and tested in headless Chromium against the
# norvane-cli just built; its WebAssembly libraries are built once per build folder.
NORVANE_CLI=build/release/cli/norvane-cli scripts/build-web.sh

# One clang build serves the sanitizers' run of the suite and the fuzz targets below, so a
# machine with two cores compiles the tree three times, not four.
cmake -S . -B build/sanitize-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DNORVANE_FUZZ=ON
cmake --build build/sanitize-fuzz -j "$build_jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize-fuzz --output-on-failure -j "$test_jobs"

# The Windows build, cross-compiled with mingw-w64, and its tests under wine.
scripts/build-windows.sh

# Every fuzz target for a short bounded time, under AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding fails the run.
NORVANE_FUZZ_BUILD=build/sanitize-fuzz fuzz/run.sh 20
