#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The packages from a clean room: a Debian 12 chroot made with debootstrap from the package
# source that apt on this machine uses, build-essential and the Build-Depends installed there
# alone, the packages built there with dpkg-buildpackage, then installed with apt into a second,
# fresh chroot (kalendix alone first: what a board that wants only the bulletin gets), and the
# sysop's path run there: the user bbs exists, the example goes into a board's folder given to
# bbs, the service's command runs there as bbs without privileges, bulletin-view shows the
# bulletin, promoscreen-door alone installs without a display library and writes a still picture,
# and promoscreen-render --web from the installed package writes a page; the README's
# preview of a day as root, root's refusal of the board's configuration with what to run instead
# and the run by hand as bbs that it names; the documents the installed README links to are
# there; autopkgtest runs debian/tests there; a purge leaves nothing of the packages', not even
# the runs' lock folders; and in a third chroot, examples/run tells a normal user what to install
# (without sudo, which Debian's base lacks) and as root installs only what kalendix's build
# needs. Nothing is installed onto this machine. The chroot's base system is kept in CACHE (keyed
# by the mirror, the suite and the day) with the downloaded packages (apt checks each against
# the signed indices before use). Skips (77) with the reason when debootstrap is missing, the
# package source cannot be reached, or chroot and mount are not permitted. With DEBS, the
# packages are left there after a run that passed (for tests/e2e/package/booted.sh), and only
# then.
#
#   tests/e2e/package/clean_room.sh [JOBS] [CACHE] [DEBS]
set -euo pipefail
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
jobs=${1:-$(nproc)}
cache=${2:-$tree/build/clean-room-cache}
debs=${3:-}
fail() { echo "FAIL: clean room: $*" >&2; exit 1; }
skip() { echo "SKIP: clean room: $*"; exit 77; }
started=$SECONDS
step() { echo "clean room: $* ($((SECONDS - started)) s)"; }

source "$tree/tests/e2e/package/debian_root.sh"
work=$(mktemp -d)
chmod 755 "$work"
trap root_cleanup EXIT
[ -z "$debs" ] || rm -rf "$debs"
debian_root_prepare "$cache"

# The build: build-essential and the Build-Depends alone, then dpkg-buildpackage.
new_root build
build="$work/build"
mkdir -p "$build/build/src"
tar -C "$tree" --exclude='./build*' --exclude='./.git' --exclude='./obj-*' --exclude='./debian/.debhelper' \
  -cf - . | tar -C "$build/build/src" --no-same-owner -xf -
step "installing build-essential and the Build-Depends"
apt_in "$build" "$work/build-deps.log" update
apt_in "$build" "$work/build-deps.log" install build-essential
apt_in "$build" "$work/build-deps.log" build-dep /build/src
step "dpkg-buildpackage"
timeout 3600 chroot "$build" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEB_BUILD_OPTIONS="nocheck parallel=$jobs" sh -c 'cd /build/src && dpkg-buildpackage -us -uc -b' \
  >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage failed (log above)"; }
version=$(cd "$tree" && dpkg-parsechangelog -S Version)
mkdir "$work/debs"
cp "$build"/build/kalendix_"$version"_*.deb "$build"/build/promoscreen_"$version"_*.deb \
  "$build"/build/promoscreen-door_"$version"_*.deb "$build"/build/bbs-door-kit_"$version"_all.deb "$work/debs/" || fail "the build made other packages: $(ls "$build/build")"

# The install, in a fresh chroot: kalendix alone needs no display and no codec.
new_root install
install="$work/install"
mkdir "$install/debs"
cp "$work"/debs/*.deb "$install/debs/"
deb() { echo "./debs/$(cd "$work/debs" && ls "$1_${version}_"*.deb)"; }  # deb PACKAGE: its file in the chroot
apt_in "$install" "$work/install.log" update
installed() { in_root "$install" dpkg-query -W -f '${Package}\n' | sort; }
installed >"$work/before"
step "apt-get install kalendix"
apt_in "$install" "$work/install.log" install "$(deb kalendix)"
brought=$(comm -13 "$work/before" <(installed))
added=$(echo "$brought" | wc -l)
step "kalendix brought $added packages: $(echo "$brought" | tr '\n' ' ')"
! echo "$brought" | grep -Eq '^lib(sdl|x11|xext|av|sw|png)' || fail "kalendix brought libraries of a display or a codec"

# The sysop's path: the user, the folder given to it, the service's command as that user.
in_root "$install" getent passwd bbs >/dev/null || fail "the package made no user bbs"
in_root "$install" getent group bbs >/dev/null || fail "the package made no group bbs"
unit="$install/lib/systemd/system/kalendix@.service"
command=$(sed -n 's/^ExecStart=//p' "$unit")
[ "$(sed -n 's/^User=//p' "$unit")" = bbs ] && [ "$(sed -n 's/^WorkingDirectory=//p' "$unit")" = %f ] ||
  fail "the service does not run as bbs in its board's folder"
# The installed units verify where they run (kalendix brings systemd to a system without it),
# and the service keeps its rating.
[ -x "$install/usr/bin/systemd-analyze" ] || fail "kalendix brought no systemd"
in_root "$install" sh -c 'cd /lib/systemd/system && cp kalendix@.service /tmp/kalendix@srv-bbs.service &&
  cp kalendix@.timer /tmp/kalendix@srv-bbs.timer && systemd-analyze verify --man=no /tmp/kalendix@srv-bbs.service \
  /tmp/kalendix@srv-bbs.timer && systemd-analyze security --offline=yes --threshold=15 --no-pager \
  /tmp/kalendix@srv-bbs.service' >"$work/units.log" 2>&1 || fail "the installed units: $(cat "$work/units.log")"
in_root "$install" sh -c 'mkdir -p /srv/bbs && cp /usr/share/doc/kalendix/examples/kalendix.cfg /srv/bbs/ &&
  chown -R bbs:bbs /srv/bbs'
in_root "$install" sh -c "cd /srv/bbs && exec setpriv --reuid=bbs --regid=bbs --init-groups --no-new-privs \
  --inh-caps=-all --bounding-set=-all -- $command" >"$work/run.log" 2>&1 ||
  fail "the service's command as bbs: $(cat "$work/run.log")"
[ "$(in_root "$install" stat -c %U /srv/bbs/TODAY.TXT)" = bbs ] || fail "the bulletin is not bbs's"
in_root "$install" bulletin-view /srv/bbs/TODAY.TXT >"$work/shown" 2>&1 || fail "bulletin-view: $(cat "$work/shown")"
grep -q "$(date +%Y)" "$work/shown" || fail "the bulletin shows no year: $(cat "$work/shown")"

# The door alone, as on a board's headless server: no display or codec library, and a still
# picture of the shipped message.
installed >"$work/before-door"
step "apt-get install promoscreen-door"
apt_in "$install" "$work/install.log" install "$(deb promoscreen-door)"
brought=$(comm -13 "$work/before-door" <(installed))
! echo "$brought" | grep -Eq '^lib(sdl|x11|xext|av|sw|png)' || fail "promoscreen-door brought libraries of a display or a codec"
in_root "$install" promoscreen-door --frame 400 >"$work/still.ans" 2>"$work/door.log" || fail "promoscreen-door: $(cat "$work/door.log")"
[ "$(wc -c <"$work/still.ans")" -gt 2000 ] || fail "promoscreen-door wrote no picture"

# promoscreen and the metapackage, and the web page from the installed renderer.
step "apt-get install promoscreen bbs-door-kit"
apt_in "$install" "$work/install.log" install "$(deb promoscreen)" "$(deb bbs-door-kit)"
in_root "$install" promoscreen-render --web /tmp/intro >"$work/web.log" 2>&1 || fail "--web: $(cat "$work/web.log")"
grep -qi '<html' "$install/tmp/intro/index.html" || fail "--web wrote no page"

# The README's first bulletin: the configuration checked with --preview as root (nothing
# written, no lock folder made), the folder given to bbs, root's run by hand refused with the
# line that says what to run instead, and that run as bbs.
readme_board=/srv/readme
in_root "$install" sh -c "mkdir -p $readme_board/bull && printf '%s\r\n' Tagesinfo '(reserviert)' 'C:\\SRV\\README\\BULL' \
  TODAY.TXT D 24.12 Weihnachten @X07 '@X0BViel Spass beim Lesen!' @X07 @X09 @X0E @X0F >$readme_board/kalendix.cfg"
in_root "$install" sh -c "kalendix --preview=2027-12-24 $readme_board/kalendix.cfg | bulletin-view --text" \
  >"$work/preview.log" 2>&1 || fail "the README's preview: $(cat "$work/preview.log")"
grep -qxF '                     Heute ist Freitag der 24. Dezember 2027.' "$work/preview.log" ||
  fail "the README's preview shows: $(cat "$work/preview.log")"
[ -z "$(ls -A "$install$readme_board/bull")" ] && [ ! -e "$install/run/kalendix" ] ||
  fail "the preview wrote a file or made a lock folder"
in_root "$install" chown -R bbs:bbs "$readme_board"
rc=0
in_root "$install" kalendix "$readme_board/kalendix.cfg" >/dev/null 2>"$work/refused.log" || rc=$?
hint="run kalendix as the board's user: runuser -u bbs -- kalendix $readme_board/kalendix.cfg, or start the board's service: systemctl start kalendix@srv-readme.service"
[ "$rc" -eq 75 ] && grep -qF "kalendix: error 75 (path/file access error): $readme_board/kalendix.cfg belongs to user $(in_root "$install" id -u bbs) (bbs), not to root; $hint" "$work/refused.log" ||
  fail "root's run by hand on the board of bbs: exit code $rc, $(cat "$work/refused.log")"
in_root "$install" runuser -u bbs -- kalendix "$readme_board/kalendix.cfg" >"$work/hand-run.log" 2>&1 ||
  fail "the README's run by hand as bbs: $(cat "$work/hand-run.log")"
[ "$(in_root "$install" stat -c %U "$readme_board/bull/TODAY.TXT")" = bbs ] || fail "the run by hand wrote no bulletin of bbs's"
in_root "$install" sh -c "runuser -u bbs -- kalendix --preview $readme_board/kalendix.cfg | bulletin-view --text" \
  >"$work/preview.log" 2>&1 && grep -q "$(date +%Y)" "$work/preview.log" || fail "the preview as bbs: $(cat "$work/preview.log")"

# The README as installed: every document and picture it links to is there, under that name.
for package in kalendix promoscreen; do
  readme="$install/usr/share/doc/$package/README.md"
  [ -f "$readme" ] || fail "$package installed no README.md"
  grep -o '](docs/[^)#]*)' "$readme" | sed 's/^](//; s/)$//' | sort -u | while read -r link; do
    [ -f "$install/usr/share/doc/$package/$link" ] || fail "$package's README links to $link, which is not installed"
  done
done

# Debian's own tests of the installed packages (debian/tests), run by autopkgtest in this chroot.
if command -v autopkgtest >/dev/null; then
  step "autopkgtest"
  timeout 1200 autopkgtest --output-dir "$work/autopkgtest" "$work/debs/kalendix_${version}_"*.deb \
    "$work/debs/promoscreen_${version}_"*.deb "$work/debs/promoscreen-door_${version}_"*.deb "$build/build/src" \
    -- chroot "$install" >"$work/autopkgtest.log" 2>&1 ||
    { tail -n 30 "$work/autopkgtest.log"; fail "autopkgtest (log above)"; }
  grep -Eq '^bulletin +PASS' "$work/autopkgtest/summary" && grep -Eq '^web-page +PASS' "$work/autopkgtest/summary" &&
    grep -Eq '^door-still +PASS' "$work/autopkgtest/summary" ||
    fail "autopkgtest: $(cat "$work/autopkgtest/summary")"
  autopkgtest_said="autopkgtest passed"
else
  autopkgtest_said="autopkgtest skipped: it is not installed here (the test group of .ci/debian-packages)"
  echo "clean room: $autopkgtest_said"
fi

# Purged, the packages leave nothing of their own: not their files, and not the folder where
# root's runs kept their locks (another user's runs keep theirs in that user's own runtime
# folder or home).
in_root "$install" sh -c 'mkdir -p /srv/root-board && cp /usr/share/doc/kalendix/examples/kalendix.cfg /srv/root-board/ &&
  mkdir -p -m 1777 /run/lock && cd /srv/root-board && kalendix kalendix.cfg' >"$work/root-run.log" 2>&1 ||
  fail "kalendix as root on a board of root's: $(cat "$work/root-run.log")"
in_root "$install" sh -c "cd /srv/bbs && setpriv --reuid=bbs --regid=bbs --init-groups -- $command" >"$work/run.log" 2>&1 ||
  fail "the service's command as bbs: $(cat "$work/run.log")"
[ -d "$install/run/kalendix" ] || fail "root's run kept no lock folder /run/kalendix"
in_root "$install" dpkg-query -L kalendix promoscreen promoscreen-door bbs-door-kit | sort -u >"$work/package-files"
step "apt-get purge"
apt_in "$install" "$work/install.log" purge bbs-door-kit promoscreen-door promoscreen kalendix
[ ! -e "$install/run/kalendix" ] || fail "the purge left /run/kalendix"
while read -r file; do
  [ -d "$install$file" ] || [ ! -e "$install$file" ] || fail "the purge left $file"
done <"$work/package-files"

# examples/run on a fresh Debian 12: as a normal user it says what to install, and how without
# sudo; as root it installs only what kalendix's build needs, builds kalendix and writes the
# example bulletin.
new_root example
example="$work/example"
apt_in "$example" "$work/example.log" update
in_root "$example" useradd --create-home sysop
for home in /home/sysop /root; do
  mkdir -p "$example$home/src"
  tar -C "$tree" --exclude='./build*' --exclude='./.git' --exclude='./obj-*' --exclude='./debian/.debhelper' \
    -cf - . | tar -C "$example$home/src" --no-same-owner -xf -
done
in_root "$example" chown -R sysop: /home/sysop/src
rc=0
in_root "$example" runuser -u sysop -- sh -c 'cd /home/sysop/src && bash examples/run' >"$work/example-user.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] && grep -qxF "  su -c 'apt-get update && apt-get install -y --no-install-recommends build-essential cmake'" \
  "$work/example-user.log" || fail "examples/run as a normal user: exit code $rc, $(cat "$work/example-user.log")"
grep -q sudo "$work/example-user.log" && fail "examples/run names sudo where there is none: $(cat "$work/example-user.log")"
installed_in() { in_root "$1" dpkg-query -W -f '${Package}\n' | sort; }
installed_in "$example" >"$work/example-before"
step "examples/run as root"
timeout 1800 chroot "$example" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  sh -c 'cd /root/src && bash examples/run' >>"$work/example.log" 2>&1 || { tail -n 30 "$work/example.log"; fail "examples/run as root"; }
grep -qx "The bulletin went to /root/src/build/example/TODAY.TXT" "$work/example.log" || fail "examples/run: $(tail -n 5 "$work/example.log")"
[ -s "$example/root/src/build/example/TODAY.TXT" ] || fail "examples/run wrote no bulletin"
example_brought=$(comm -13 "$work/example-before" <(installed_in "$example"))
! echo "$example_brought" | grep -Eq '^(lib(sdl|x11|xext|av|sw|png)|emscripten|console-data)' ||
  fail "examples/run installed what kalendix does not need: $(echo "$example_brought" | tr '\n' ' ')"
example_added=$(echo "$example_brought" | wc -l)
step "examples/run installed $example_added packages"

apt_in "$install" "$work/install.log" autoclean  # the cache keeps only what the mirror still has
if [ -n "$debs" ]; then
  rm -rf "$debs.part"
  mkdir -p "$debs.part"
  cp "$work"/debs/*.deb "$debs.part/" && mv "$debs.part" "$debs"
fi
step "done"
echo "ok: clean room: built from the Build-Depends alone, kalendix installed with $added packages, the sysop's path run, the README's preview and hand run, the web page written, the README's documents there, $autopkgtest_said, purged without leftovers, examples/run installed $example_added packages, in $((SECONDS - started)) s"
