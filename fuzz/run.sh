#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs each for SECONDS (default 60),
# as many at once as there are cores. Each target starts from its committed seeds in
# fuzz/corpus/<target>/ and keeps what it finds in fuzz/out/<target>/ (not committed); a
# finding's input is saved there as crash-*, leak-* or timeout-*. Exits non-zero on any
# finding. Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
root=$PWD

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DNORVANE_FUZZ=ON \
  -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF -DNORVANE_BUILD_GUI=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)"

# The largest input each target gets: the file targets cross the 8192-byte chunks.
declare -A max_len=(
  [age_reader_fuzz]=140000
  [arguments_fuzz]=1024
  [base64_fuzz]=4096
  [charset_fuzz]=4096
  [file_container_fuzz]=20000
  [modes_fuzz]=8192
  [text_file_fuzz]=20000
  [text_lines_fuzz]=4096
)
mapfile -t targets < <(printf '%s\n' "${!max_len[@]}" | sort)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Reports name functions and lines when a symbolizer is installed (package llvm-14).
for symbolizer in llvm-symbolizer llvm-symbolizer-14; do
  if command -v "$symbolizer" >/dev/null; then
    export ASAN_SYMBOLIZER_PATH=$(command -v "$symbolizer")
    break
  fi
done

run_one() {
  local target=$1 out=$root/fuzz/out/$1
  mkdir -p "$out/corpus"
  local extra=()
  [ -f "$root/fuzz/$target.dict" ] && extra+=("-dict=$root/fuzz/$target.dict")
  local code=0
  (cd "$out" && "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" \
    -max_len="${max_len[$target]}" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    "${extra[@]}" corpus "$root/fuzz/corpus/$target" >"$out/log" 2>&1) || code=$?
  echo "$code" >"$out/status"
}

rm -f fuzz/out/*/status
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  run_one "$target" &
done
wait

status=0
passed=0
failed=0
printf '%-22s %14s  %s\n' target executions result
for target in "${targets[@]}"; do
  log=fuzz/out/$target/log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ "$(cat "fuzz/out/$target/status" 2>/dev/null)" != 0 ] ||
     grep -qE '^==[0-9]+==ERROR|property failed|SUMMARY: ' "$log"; then
    result="FINDING, see $log"
    status=1
    failed=$((failed + 1))
  else
    result=ok
    passed=$((passed + 1))
  fi
  printf '%-22s %14s  %s\n' "$target" "${runs:-?}" "$result"
  [ "$result" = ok ] || grep -m3 -E 'property failed|ERROR|SUMMARY' "$log" | sed 's/^/    /'
done
echo "fuzz: $passed passed, $failed failed"
exit "$status"
