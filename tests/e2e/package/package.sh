#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package, built as a sysop or a distribution would build it and then taken apart,
# never installed: dpkg-buildpackage in a temporary copy of the tree, lintian on the result, the
# package extracted with dpkg-deb -x and its programs run from there (versions, a bulletin from
# the example configuration, a frame and an animation from the stripped promoscreen, a message
# written with set --to), its systemd units verified, and the build dependencies compared with
# .ci/debian-packages. Skips (77) with the reason when a packaging tool is missing.
#
#   tests/e2e/package/package.sh [JOBS]
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$tree/tests/e2e/lib.sh"
jobs=${1:-$(nproc)}

for tool in dpkg-buildpackage dh dpkg-deb lintian systemd-analyze readelf faketime; do
  command -v "$tool" >/dev/null || { echo "SKIP: package: $tool is missing"; exit 77; }
done
temporary_folder work

# One list of build dependencies: debian/control names the [build] group of .ci/debian-packages
# (less build-essential, which every Debian build has) and debhelper.
listed=$(awk '/^\[/ { group = $0; next } group == "[build]" && NF && !/^#/ && $1 != "build-essential" { print $1 }' \
           "$tree/.ci/debian-packages" | sort)
declared=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$tree/debian/control" | sed 's/^Build-Depends://; /^[A-Z]/d' |
             tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | grep -v '^debhelper-compat$' | sort)
[ "$listed" = "$declared" ] ||
  fail "debian/control's Build-Depends and the [build] group differ: $(diff <(echo "$listed") <(echo "$declared") | tr '\n' ' ')"

# A copy of the tree without build folders, so the build never writes beside the checkout.
mkdir "$work/src"
tar -C "$tree" --exclude='./build*' --exclude='./.git' --exclude='./obj-*' --exclude='./debian/.debhelper' \
  -cf - . | tar -C "$work/src" -xf -
(cd "$work/src" && dpkg-checkbuilddeps) >"$work/deps.log" 2>&1 ||
  { echo "SKIP: package: build dependencies missing: $(cat "$work/deps.log")"; exit 77; }
(cd "$work/src" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage failed"; }
version=$(cd "$tree" && dpkg-parsechangelog -S Version)
deb=$(ls "$work"/bbs-door-kit_"$version"_*.deb)
dbgsym=$(ls "$work"/bbs-door-kit-dbgsym_"$version"_*.deb)

# lintian: no errors and no warnings.
lintian --fail-on error,warning "$work"/bbs-door-kit_"$version"_*.changes >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin" doc="$root/usr/share/doc/bbs-door-kit"
for program in kalendix bulletin-view promoscreen promoscreen-message promoscreen-render; do
  [ "$("$bin/$program" --version | head -n 1)" = "$program (bbs-door-kit) $version" ] ||
    fail "$program --version: $("$bin/$program" --version)"
  [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
  readelf -SW "$bin/$program" | grep -q ' \.symtab ' && fail "$program was not stripped"
done
dpkg-deb -c "$dbgsym" >"$work/dbgsym.txt"
grep -q '/usr/lib/debug/.build-id/.*\.debug$' "$work/dbgsym.txt" || fail "the debug symbols package is empty"
[ -f "$doc/examples/kalendix.cfg" ] && [ -f "$doc/README.md.gz" ] && [ -f "$doc/copyright" ] ||
  fail "the README, the example or the copyright is missing: $(ls -R "$doc")"

# kalendix on the example, at the date the expected bulletin is for.
mkdir -p "$work/board/build/example"
cp "$doc/examples/kalendix.cfg" "$work/board/"
(cd "$work/board" && faketime '1998-01-05 12:00:00' "$bin/kalendix" kalendix.cfg >"$work/report" 2>&1) ||
  fail "kalendix on the example: $(cat "$work/report")"
cmp "$work/board/build/example/TODAY.TXT" "$tree/tests/e2e/kalendix/german_example.txt" ||
  fail "the example bulletin differs"

# The stripped promoscreen passes its check (it gets as far as looking for a display), renders
# its frames and loads its video module.
expect_starts() {  # expect_starts PROGRAM
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] && [ "$(tr -d '\n' <"$work/stderr")" = "No VGACard detected ..." ] ||
    fail "$1 does not start: exit code $rc, $(cat "$work/stderr")"
}
expect_starts "$bin/promoscreen"
"$bin/promoscreen-render" --frames 400 --out "$work/frames" >/dev/null || fail "promoscreen-render"
[ -s "$work/frames/frame-00400.png" ] || fail "no frame rendered"
if command -v compare >/dev/null; then
  differing=$(compare -metric AE "$work/frames/frame-00400.png" "$tree/docs/intro-frame.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "frame 400 differs from the README's picture in $differing pixels"
fi
"$bin/promoscreen-render" --frames 0-1 --video "$work/two.apng" >/dev/null || fail "the video module was not found"
[ -s "$work/two.apng" ] || fail "no animation written"

# The message of a packaged install: set refuses the packaged program, set --to writes a copy
# that starts and shows it. dpkg's database is a copy that lists the extracted files.
source "$tree/tests/e2e/package/dpkg_database.sh"
mkdir -p "$work/local"
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|; s|/$||' | sed "s|^|$root|" |
  dpkg_database "$work/admin" bbs-door-kit
printf 'Our board, our message.   \n' >"$work/msg.txt"
export DPKG_ADMINDIR="$work/admin"
rc=0
"$bin/promoscreen-message" set "$work/msg.txt" 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] && grep -qF -- "--to" "$work/err" || fail "set on the packaged program: exit code $rc, $(cat "$work/err")"
"$bin/promoscreen-message" set "$work/msg.txt" --to "$work/local/promoscreen" || fail "set --to"
[ "$("$bin/promoscreen-message" show "$work/local/promoscreen")" = "Our board, our message.   " ] ||
  fail "show on the copy"
[ "$("$bin/promoscreen-message" show)" != "Our board, our message.   " ] || fail "the packaged program changed"
expect_starts "$work/local/promoscreen"
"$bin/promoscreen-render" --exe "$work/local/promoscreen" --frames 400 --out "$work/copy-frames" >/dev/null ||
  fail "render --exe on the copy"
unset DPKG_ADMINDIR

# The units: installed, not enabled, and valid for a board's instance. systemd-analyze checks
# them inside the extracted tree, with the system's targets beside them.
units="$root/lib/systemd/system"
[ -f "$units/kalendix@.service" ] && [ -f "$units/kalendix@.timer" ] || fail "the units are missing"
[ ! -e "$root/etc/systemd" ] || fail "the package enables units itself"
grep -qx 'ExecStart=/usr/bin/kalendix kalendix.cfg' "$units/kalendix@.service" || fail "ExecStart: $(grep ExecStart "$units/kalendix@.service")"
grep -qx 'Persistent=true' "$units/kalendix@.timer" && grep -qx 'OnCalendar=\*-\*-\* 00:01:00' "$units/kalendix@.timer" ||
  fail "the timer is not daily at 00:01 with Persistent=true"
cp /lib/systemd/system/*.target "$units/"
cp "$units/kalendix@.service" "$units/kalendix@srv-bbs.service"
cp "$units/kalendix@.timer" "$units/kalendix@srv-bbs.timer"
systemd-analyze verify --man=no --root="$root" "$units/kalendix@srv-bbs.service" "$units/kalendix@srv-bbs.timer" \
  >"$work/verify.log" 2>&1 || fail "systemd-analyze verify: $(cat "$work/verify.log")"
[ ! -s "$work/verify.log" ] || fail "systemd-analyze verify: $(cat "$work/verify.log")"
echo "ok: package $(basename "$deb") built, lintian clean, extracted and run"
