#!/usr/bin/env bash
# Checks a built Norvane .deb from the outside: unpacks it into a scratch root with dpkg -x,
# validates its desktop data, runs the unpacked norvane-cli on an encrypt/decrypt round trip,
# and checks that the programs link only what the package declares.
# Usage: check-package.sh NORVANE.deb
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Unpacked where dpkg-shlibdeps expects a package's files: debian/<package> of a source tree.
mkdir -p "$scratch/debian"
printf 'Source: norvane\n\nPackage: norvane\nArchitecture: any\n' >"$scratch/debian/control"
root=$scratch/debian/norvane
dpkg -x "$deb" "$root"
mkdir "$root/DEBIAN"  # how dpkg-shlibdeps finds the package root

version=$(dpkg-deb -f "$deb" Version)
failed=0
passed_steps=0
failed_steps=0
failed_before=0
fail() {
  echo "FAILED: $*" >&2
  failed=$((failed + 1))
}
# Closes the step before, counting it as passed when it failed nothing.
end_step() {
  if [ "$failed" -eq "$failed_before" ]; then
    passed_steps=$((passed_steps + 1))
  else
    failed_steps=$((failed_steps + 1))
  fi
  failed_before=$failed
}
step() {
  [ -z "${current_step:-}" ] || end_step
  current_step=$1
  echo "== $1" >&2
}

step "files in place"
for path in usr/bin/norvane usr/bin/norvane-cli \
  usr/share/man/man1/norvane.1.gz usr/share/man/man1/norvane-cli.1.gz \
  usr/share/applications/norvane.desktop usr/share/metainfo/org.example.Norvane.metainfo.xml \
  usr/share/mime/packages/norvane.xml usr/share/icons/hicolor/scalable/apps/norvane.svg \
  usr/share/icons/hicolor/48x48/apps/norvane.png usr/share/icons/hicolor/256x256/apps/norvane.png \
  usr/share/doc/norvane/README.md.gz usr/share/doc/norvane/changelog.gz \
  usr/share/doc/norvane/copyright; do
  [ -e "$root/$path" ] || fail "no /$path"
done

step "desktop data"
desktop-file-validate "$root/usr/share/applications/norvane.desktop" || fail "desktop file"
# The window takes every argument after -- as a file name, so a file named like a Qt option
# is opened, not obeyed.
grep -q '^Exec=norvane -- %f$' "$root/usr/share/applications/norvane.desktop" || fail "Exec takes no file"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.Norvane.metainfo.xml" >&2 ||
  fail "metainfo"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.example.Norvane.metainfo.xml" ||
  fail "metainfo does not list release $version"
mkdir -p "$scratch/mime/packages"
cp "$root/usr/share/mime/packages/norvane.xml" "$scratch/mime/packages/" 2>/dev/null || true
XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime" >&2 || fail "update-mime-database"
grep -q ':application/x-norvane-container:\*~nrv$' "$scratch/mime/globs2" 2>/dev/null ||
  fail "containers are not matched by *~nrv"
for page in norvane norvane-cli; do
  grep -q "$version" <(zcat "$root/usr/share/man/man1/$page.1.gz") ||
    fail "the $page man page does not name version $version"
done

step "norvane-cli round trip"
cli=$root/usr/bin/norvane-cli
"$cli" --version | grep -qF "$version" || fail "norvane-cli --version is not $version"
work=$scratch/work
mkdir "$work"
printf 'correct horse battery staple\n' >"$work/passphrase"
head -c 100000 /dev/urandom >"$work/plain.bin"
for cipher in blowfish rijndael; do
  "$cli" encrypt-file -c "$cipher" --passphrase-file "$work/passphrase" --quiet \
    -o "$work/plain.bin~nrv" -f "$work/plain.bin" || fail "encrypt with $cipher"
  cmp -s "$work/plain.bin" "$work/plain.bin~nrv" && fail "$cipher left the data readable"
  "$cli" decrypt-file -c "$cipher" --passphrase-file "$work/passphrase" --quiet \
    -o "$work/back.bin" -f "$work/plain.bin~nrv" || fail "decrypt with $cipher"
  cmp -s "$work/plain.bin" "$work/back.bin" || fail "$cipher round trip changed the data"
done

step "the window starts"
# Still running after a few seconds is a start; a missing library or a crash ends it earlier.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/norvane" >"$scratch/window.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$scratch/window.log" >&2; fail "the window ended with status $status"; }

step "libraries against the package's dependencies"
# The names in a dependency field, one a line, without versions.
package_names() { sed 's/([^)]*)//g; s/[,|]/\n/g' <<<"$1" | tr -d ' ' | sed '/^$/d' | sort -u; }
declared=$(package_names "$(dpkg-deb -f "$deb" Depends)")
for program in norvane norvane-cli; do
  if ! needed=$(cd "$scratch" && dpkg-shlibdeps -O -edebian/norvane/usr/bin/"$program" 2>"$scratch/shlibs.err"); then
    cat "$scratch/shlibs.err" >&2
    fail "dpkg-shlibdeps on $program"
    continue
  fi
  # A warning names a library the program links but does not use, or one no package provides.
  if [ -s "$scratch/shlibs.err" ]; then
    cat "$scratch/shlibs.err" >&2
    fail "dpkg-shlibdeps warns about $program"
  fi
  undeclared=$(comm -23 <(package_names "${needed#shlibs:Depends=}") <(echo "$declared"))
  [ -z "$undeclared" ] || fail "$program links what the package does not declare:" $undeclared
done

step "hardening"
"$here/tests/packaging/check_hardening.sh" readelf --fortify "$root/usr/bin/norvane" \
  "$root/usr/bin/norvane-cli" || fail "hardening"
# A second opinion from devscripts. Its control-flow check wants the x86 IBT/SHSTK note, which
# the linker drops because Debian 12's C start files lack it, although our code has the
# endbr64 landing pads.
hardening-check --quiet --nocfprotection "$root/usr/bin/norvane" "$root/usr/bin/norvane-cli" >&2 ||
  fail "hardening-check"

end_step
echo "package checks: $passed_steps passed, $failed_steps failed" >&2
[ "$failed" -eq 0 ]
