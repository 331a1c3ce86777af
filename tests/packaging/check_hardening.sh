#!/usr/bin/env bash
# Checks that executables carry the hardening the build promises: position independence, full
# RELRO with immediate binding, stack protection and, with --fortify, fortified libc calls.
# Usage: check_hardening.sh READELF [--fortify] BINARY...
set -euo pipefail
readelf=$1
shift
fortify=false
if [ "${1:-}" = --fortify ]; then
  fortify=true
  shift
fi
failed=0
fail() {
  echo "$1: $2" >&2
  failed=1
}
for binary in "$@"; do
  header=$("$readelf" -hW "$binary")
  dynamic=$("$readelf" -dW "$binary")
  segments=$("$readelf" -lW "$binary")
  symbols=$("$readelf" -sW --dyn-syms "$binary")
  grep -Eq 'Type:[[:space:]]+DYN' <<<"$header" || fail "$binary" "not position-independent"
  grep -Eq '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "$binary" "no PIE flag"
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$binary" "no immediate binding"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$binary" "no RELRO segment"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$binary" "no stack protection"
  if $fortify; then
    grep -Eq '__[a-z0-9_]+_chk@' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
      fail "$binary" "no fortified calls"
  fi
done
exit $failed
