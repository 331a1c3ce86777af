#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs each for SECONDS, as many at
# once as there are cores, then prints a table: executions, executions per second, and the
# final coverage (cov: edges reached, ft: features) of every target.
#
#   fuzz/run.sh [SECONDS]       a short run (default 60 s): each target starts from its
#                               committed seeds in fuzz/corpus/<target>/ alone, so the run
#                               takes the same time however often it has been made
#   fuzz/run.sh --long SECONDS  a long run: each target also starts from, and adds to, what
#                               earlier long runs kept in fuzz/out/<target>/corpus/
#
# A finding's input is saved in fuzz/out/<target>/ as crash-*, leak-* or timeout-*, next to
# the target's log. Exits non-zero on any finding or on a target that did not finish.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: fuzz/run.sh [SECONDS] | fuzz/run.sh --long SECONDS"
long=0
if [ "${1:-}" = --long ]; then
  long=1
  shift
  [ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
fi
[ $# -le 1 ] || { echo "$usage" >&2; exit 2; }
seconds=${1:-60}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
root=$PWD

# NORVANE_FUZZ_BUILD names a build folder already configured with clang and NORVANE_FUZZ=ON
# (./test.sh's sanitizer build is one), so the targets are not compiled a second time.
fuzz_build=${NORVANE_FUZZ_BUILD:-build/fuzz}
if [ -z "${NORVANE_FUZZ_BUILD:-}" ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DNORVANE_FUZZ=ON \
    -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF -DNORVANE_BUILD_GUI=OFF >/dev/null
fi
cmake --build "$fuzz_build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The largest input each target gets. The container target's reaches past three 8 KiB
# chunks and a final piece (its inputs carry four bytes of choices and may leave out the
# 32-byte check block); the threaded path cuts the same bodies into chunks of ranges.
# The age targets' reach past two 64 KiB chunks; the stream target's, like the container
# target's, past three 8 KiB chunks; the passphrase line's, past the most its reader reads.
declare -A max_len=(
  [age_reader_fuzz]=140000
  [age_round_trip_fuzz]=140000
  [arguments_fuzz]=1024
  [base64_fuzz]=4096
  [charset_fuzz]=4096
  [container_stream_fuzz]=26000
  [file_container_fuzz]=26000
  [instruction_paths_fuzz]=8192
  [modes_fuzz]=8192
  [parallel_decryption_fuzz]=8192
  [passphrase_line_fuzz]=512
  [sha1_paths_fuzz]=4096
  [text_file_fuzz]=20000
  [text_lines_fuzz]=4096
  [tree_names_fuzz]=512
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
  local corpus=$out/corpus
  # The short run's corpus is thrown away each time, so its start-up stays that of the seeds.
  [ "$long" = 1 ] || corpus=$out/short-corpus
  [ "$long" = 1 ] || rm -rf "$corpus"
  mkdir -p "$corpus"
  local extra=()
  [ -f "$root/fuzz/$target.dict" ] && extra+=("-dict=$root/fuzz/$target.dict")
  local code=0
  # libFuzzer stops itself after SECONDS; the outer limit only catches a target that hangs
  # before its loop or while reading its corpus. Each corpus folder has one writer, the target
  # itself, so it is not read again every second for inputs from other processes (-reload=0).
  (cd "$out" && timeout --kill-after=10 $((seconds + 120)) \
    "$root/$fuzz_build/fuzz/$target" -max_total_time="$seconds" \
    -max_len="${max_len[$target]}" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 -reload=0 \
    "${extra[@]}" "$corpus" "$root/fuzz/corpus/$target" >"$out/log" 2>&1) || code=$?
  echo "$code" >"$out/status"
}

rm -f fuzz/out/*/status
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  run_one "$target" &
done
wait

# The value of a "stat::NAME: VALUE" line of libFuzzer's final statistics.
final_stat() {
  grep -o "stat::$1: *[0-9]*" "$2" | grep -o '[0-9]*$' | tail -1 || true
}
# The value after "NAME: " on libFuzzer's last status line (DONE when the run ended normally).
last_status() {
  grep -E '^#[0-9]+' "$2" | grep -o " $1: [0-9]*" | grep -o '[0-9]*$' | tail -1 || true
}

status=0
passed=0
failed=0
printf '%-26s %12s %8s %7s %8s  %s\n' target executions exec/s cov ft result
for target in "${targets[@]}"; do
  log=fuzz/out/$target/log
  if [ "$(cat "fuzz/out/$target/status" 2>/dev/null)" != 0 ] ||
     grep -qE '^==[0-9]+==ERROR|property failed|SUMMARY: ' "$log"; then
    result="FINDING, see $log"
    status=1
    failed=$((failed + 1))
  else
    result=ok
    passed=$((passed + 1))
  fi
  runs=$(final_stat number_of_executed_units "$log")
  rate=$(final_stat average_exec_per_sec "$log")
  cov=$(last_status cov "$log")
  ft=$(last_status ft "$log")
  printf '%-26s %12s %8s %7s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "${cov:-?}" \
    "${ft:-?}" "$result"
  [ "$result" = ok ] || grep -m3 -E 'property failed|ERROR|SUMMARY|No such' "$log" |
    sed 's/^/    /' || true
done
echo "fuzz: $passed passed, $failed failed"
exit "$status"
