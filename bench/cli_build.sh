# Sourced by the bench scripts that drive norvane-cli: sets cli to the tool in BUILD_DIR (the
# script's first argument, default build/release) and builds it there, CLI only, if missing.
build=${1:-build/release}
cli=$build/cli/norvane-cli
if [ ! -x "$cli" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_BUILD_TESTS=OFF \
    -DNORVANE_BUILD_BENCH=OFF -DNORVANE_BUILD_GUI=OFF >/dev/null
  cmake --build "$build" --target norvane-cli
fi
