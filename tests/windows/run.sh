#!/usr/bin/env bash
# norvane-cli.exe against the Linux build, under wine: the same bytes both ways, and the same
# safety at OUT.
#   tests/windows/run.sh NORVANE-CLI.EXE [LINUX-NORVANE-CLI]
# The Linux program defaults to $NORVANE_CLI, then build/release/cli/norvane-cli. The .exe is
# started by $NORVANE_EXE_LAUNCHER (default: wine); with it set empty, any program stands in.
# Prints one line per failed check and ends with status 1 if any failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(realpath "$1")
linux=$(realpath "${2:-${NORVANE_CLI:-$root/build/release/cli/norvane-cli}}")
read -r -a launcher <<<"${NORVANE_EXE_LAUNCHER-wine}"
export WINEDEBUG=${WINEDEBUG:--all}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
win() { "${launcher[@]}" "$exe" "$@"; }
# A file's bytes, or "missing".
digest() { if [ -e "$1" ]; then sha1sum <"$1" | cut -d' ' -f1; else echo missing; fi; }
same() {  # what, file, file
  cmp -s "$2" "$3" || fail "$1: $2 and $3 differ"
}
# The folder holds exactly these names (hidden temporaries included).
holds() {  # what, folder, names...
  local what=$1 folder=$2
  shift 2
  local want got
  want=$(printf '%s\n' "$@" | sort)
  got=$(ls -A "$folder" | sort)
  [ "$want" = "$got" ] || fail "$what: the folder holds '$(echo $got)', not '$(echo $want)'"
}

printf 'frozen fixture\n' >pass
printf 'not the passphrase\n' >wrong
chmod 600 pass wrong
cp "$root/tests/data/containers/plain.bin" plain.bin
head -c 1000000 /dev/urandom >large.bin
printf 'Grüße, café\r\nzweite Zeile\n\nlast line without end' >lines.txt
printf 'Grüße, café\nzweite Zeile\n\nlast line without end\n' >lines.back  # each line ends in LF
key=(--passphrase-file pass -q)

# 1. Containers and text lines: the .exe writes the Linux program's bytes, and each opens
# the other's, for every cipher.
mapfile -t ciphers < <("$linux" ciphers)
[ "${#ciphers[@]}" -eq 6 ] || fail "ciphers: ${#ciphers[@]} listed"
win ciphers >exe.list
"$linux" ciphers >linux.list
same "ciphers" exe.list linux.list
for cipher in "${ciphers[@]}"; do
  for input in plain.bin large.bin; do
    win encrypt-file "${key[@]}" -c "$cipher" -o "$input.exe~nrv" "$input" || fail "$cipher: .exe encrypt-file $input"
    "$linux" encrypt-file "${key[@]}" -c "$cipher" -o "$input.linux~nrv" "$input"
    same "$cipher container" "$input.exe~nrv" "$input.linux~nrv"
    win decrypt-file "${key[@]}" -o "$input.exe.out" "$input.linux~nrv" || fail "$cipher: .exe decrypt-file"
    same "$cipher .exe decryption" "$input" "$input.exe.out"
    "$linux" decrypt-file "${key[@]}" -o "$input.linux.out" "$input.exe~nrv"
    same "$cipher Linux decryption" "$input" "$input.linux.out"
    rm -f "$input".*
  done
  cipher_file=$(echo "$cipher" | tr '[:upper:]' '[:lower:]')
  win decrypt-file --passphrase-file pass -q -o frozen.out "$root/tests/data/containers/$cipher_file.nrv" ||
    fail "$cipher: .exe opens the frozen container"
  same "$cipher frozen container" plain.bin frozen.out
  rm -f frozen.out

  win encrypt-text "${key[@]}" -c "$cipher" lines.txt >exe.b64 || fail "$cipher: .exe encrypt-text"
  "$linux" encrypt-text "${key[@]}" -c "$cipher" lines.txt >linux.b64
  same "$cipher text lines" exe.b64 linux.b64
  win decrypt-text --passphrase-file pass -c "$cipher" <linux.b64 >exe.txt ||
    fail "$cipher: .exe decrypt-text"
  "$linux" decrypt-text --passphrase-file pass -c "$cipher" <linux.b64 >linux.txt
  same "$cipher lines back" exe.txt lines.back
  same "$cipher decrypted lines" exe.txt linux.txt
  # Standard input and output carry the bytes as they are (text mode would add CRs).
  win encrypt-file "${key[@]}" -c "$cipher" - <plain.bin >stream.exe~nrv || fail "$cipher: .exe stream"
  "$linux" encrypt-file "${key[@]}" -c "$cipher" - <plain.bin >stream.linux~nrv
  same "$cipher stream container" stream.exe~nrv stream.linux~nrv
  # Read from a pipe, the first bytes that tell a container from an age file are given back.
  cat stream.linux~nrv | win decrypt-file "${key[@]}" - >stream.out || fail "$cipher: .exe stream decryption"
  same "$cipher stream decryption" plain.bin stream.out
  rm -f exe.* linux.* stream.*
done

# 2. age files are salted, so each side opens the other's instead.
for armor in "" --armor; do
  win encrypt-file "${key[@]}" --format age $armor --work-factor 10 -o exe.age large.bin ||
    fail "age$armor: .exe encrypt-file"
  "$linux" decrypt-file "${key[@]}" -o linux.out exe.age
  same "age$armor: Linux opens the .exe's" large.bin linux.out
  "$linux" encrypt-file "${key[@]}" --format age $armor --work-factor 10 -o linux.age large.bin
  win decrypt-file "${key[@]}" -o exe.out linux.age || fail "age$armor: .exe decrypt-file"
  same "age$armor: the .exe opens Linux's" large.bin exe.out
  rm -f exe.* linux.*
done

# 3. An existing OUT is refused without -f, with the Linux program's message and status, and
# replaced with it.
printf 'keep me' >taken
win encrypt-file "${key[@]}" -o taken plain.bin 2>exe.err
exe_status=$?
"$linux" encrypt-file "${key[@]}" -o taken plain.bin 2>linux.err
linux_status=$?
[ "$exe_status" = "$linux_status" ] && [ "$exe_status" = 2 ] ||
  fail "existing OUT: status $exe_status from the .exe, $linux_status from Linux"
same "existing OUT: message" exe.err linux.err
[ "$(cat taken)" = "keep me" ] || fail "existing OUT: changed without -f"
win encrypt-file "${key[@]}" -f -o taken plain.bin || fail "existing OUT: -f refused"
"$linux" encrypt-file "${key[@]}" -o linux~nrv plain.bin
same "existing OUT: replaced with -f" taken linux~nrv
rm -f taken linux~nrv exe.err linux.err

# 4. A wrong passphrase leaves nothing, and says so as the Linux program does.
mkdir wrong-run
"$linux" encrypt-file "${key[@]}" -o wrong-run/data~nrv plain.bin
(cd wrong-run && win decrypt-file --passphrase-file ../wrong -q -o data data~nrv 2>../exe.err)
exe_status=$?
(cd wrong-run && "$linux" decrypt-file --passphrase-file ../wrong -q -o data data~nrv 2>../linux.err)
linux_status=$?
[ "$exe_status" = 3 ] && [ "$linux_status" = 3 ] ||
  fail "wrong passphrase: status $exe_status from the .exe, $linux_status from Linux"
same "wrong passphrase: message" exe.err linux.err
holds "wrong passphrase" wrong-run 'data~nrv'
rm -rf wrong-run exe.err linux.err

# 5. A name outside ASCII, given on the command line and made from it.
name='Ünïcødé 文件.bin'
cp plain.bin "$name"
win encrypt-file "${key[@]}" "$name" || fail "non-ASCII name: .exe encrypt-file"
"$linux" encrypt-file "${key[@]}" -o linux~nrv "$name"
same "non-ASCII name: container" "$name~nrv" linux~nrv
rm -f "$name"
win decrypt-file "${key[@]}" "$name~nrv" || fail "non-ASCII name: .exe decrypt-file"
same "non-ASCII name: decrypted" plain.bin "$name"
rm -f "$name" "$name~nrv" linux~nrv

# 6. A run killed half way leaves no OUT and no temporary file: the input waits on a pipe
# until the kill.
mkdir killed
mkfifo feed
(head -c 100000 /dev/urandom && exec sleep 60) >feed &
feeder=$!
# Started directly, not through win: wine's launcher execs into the program, so this is the
# program's own process.
(cd killed && exec "${launcher[@]}" "$exe" encrypt-file --passphrase-file ../pass -q -o out~nrv - \
  <../feed) &
victim=$!
# Killed while it waits for the rest of its input, its temporary file open (hidden on Windows,
# unnamed on Linux).
sleep 3
kill -0 "$victim" 2>/dev/null || fail "killed run: the run ended before the kill"
{
  kill -KILL "$victim"
  wait "$victim"
} 2>/dev/null  # bash's own notice of the kill
kill "$feeder" 2>/dev/null
wait "$feeder" 2>/dev/null
# The system closes the dead process's handles, and the temporary file goes with the last.
for _ in $(seq 50); do
  [ -z "$(ls -A killed)" ] && break
  sleep 0.1
done
holds "killed run" killed
rm -rf killed feed

# 7. Ctrl-C half way (SIGINT, which wine hands to the program as the console's Ctrl-C): the
# Linux program's status and message, and nothing left.
head -c 300000000 /dev/zero >zeros.bin
for side in exe linux; do
  mkdir interrupted
  if [ "$side" = exe ]; then run=("${launcher[@]}" "$exe"); else run=("$linux"); fi
  (cd interrupted && exec "${run[@]}" encrypt-file --passphrase-file ../pass -q -c IDEA --threads 1 \
    -o out~nrv ../zeros.bin 2>"../$side.err") &
  victim=$!
  sleep 1
  kill -INT "$victim"
  wait "$victim"
  echo $? >"$side.status"
  sleep 0.5
  holds "Ctrl-C ($side)" interrupted
  rm -rf interrupted
done
same "Ctrl-C: status" exe.status linux.status
[ "$(cat exe.status)" = 130 ] || fail "Ctrl-C: status $(cat exe.status), not 130"
same "Ctrl-C: message" exe.err linux.err
rm -f zeros.bin exe.* linux.*

# 8. The passphrase typed at the console prompt (a pseudo-terminal, which wine makes the
# program's console): not shown, and read as UTF-8 whatever the console's code page.
printf 'café\n' >cafe
chmod 600 cafe
"$linux" encrypt-file --passphrase-file cafe -q -o linux~nrv plain.bin
"$root/tests/windows/console.py" --type café --type café "${launcher[@]}" "$exe" encrypt-file -q \
  -o exe~nrv plain.bin >shown || fail "console prompt: encrypt-file failed: $(cat shown)"
same "console prompt: container" exe~nrv linux~nrv
grep -q 'Passphrase:' shown || fail "console prompt: no prompt shown"
! grep -q 'caf' shown || fail "console prompt: the passphrase was shown"
rm -f cafe shown exe~nrv linux~nrv

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "norvane-cli.exe: every check passed"
