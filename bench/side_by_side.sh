# Sourced by bench/rekey_bench.sh and bench/migrate_bench.sh: each runs norvane_run and
# openssl_run (its own functions, which see $work and $cli) RUNS times in turn, then reports.

# Wall and CPU (user + system) seconds of one call of a bench function, appended to
# $work/LIST.
timed() {
  local list=$1
  shift
  /usr/bin/time -f '%e %U %S' -o "$work/time" bash -c "$(declare -f);
    work='$work' cli='$cli' $*"
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time" >>"$work/$list"
}
median() { sort -n -k1,1 "$work/$1" | awk -v r="$runs" 'NR == int((r + 1) / 2)'; }

# Runs both sides, alternating; norvane_args and openssl_args give each call's arguments by
# run number (none when not defined). Prints the medians under the title, and the ratio.
side_by_side() {
  local title=$1 norvane_label=$2 peer_label=$3
  : >"$work/norvane"
  : >"$work/openssl"
  for i in $(seq "$runs"); do
    timed norvane "norvane_run $(declare -F run_args >/dev/null && run_args "$i")"
    timed openssl "openssl_run $(declare -F run_args >/dev/null && run_args "$i")"
  done
  local n_wall n_cpu o_wall o_cpu
  read -r n_wall n_cpu <<<"$(median norvane)"
  read -r o_wall o_cpu <<<"$(median openssl)"
  echo "$title; $(nproc) cores;" \
    "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); median of $runs;" \
    "$(date -u '+%F %H:%M UTC')"
  printf '%-26s %s s wall, %s s CPU\n' "$norvane_label:" "$n_wall" "$n_cpu"
  printf '%-26s %s s wall, %s s CPU\n' "$peer_label:" "$o_wall" "$o_cpu"
  awk -v n="$n_wall" -v o="$o_wall" 'BEGIN { printf "%-26s %.2f\n", "ratio (wall):", n / o }'
}
