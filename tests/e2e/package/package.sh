#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian packages, built as a sysop or a distribution would build them and then taken apart,
# never installed: dpkg-buildpackage in a temporary copy of the tree, and once more in another
# folder with another umask, time zone and clock, the two byte for byte the same, lintian (also
# pedantic) on the result, each package's files and dependencies (kalendix needs no display and no
# codec), the packages extracted with dpkg-deb -x and their programs run from there (versions, a
# bulletin from the example configuration in a folder of its own, written as the service runs it:
# another user through setpriv, without capabilities, only the system calls the unit's filter
# allows; a frame, an animation and a web page from the stripped promoscreen, a message written with
# set --to), the system user from the package's sysusers file in an empty root, the units verified
# and rated by systemd-analyze security, and the build dependencies compared with
# .ci/debian-packages. Skips (77) with the reason when a packaging tool is missing.
#
#   tests/e2e/package/package.sh [JOBS]
# shellcheck disable=SC2154  # $work is set by temporary_folder (tests/e2e/lib.sh)
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$tree/tests/e2e/lib.sh"
jobs=${1:-$(nproc)}

for tool in dpkg-buildpackage dh dpkg-deb lintian systemd-analyze systemd-sysusers readelf faketime setpriv strace; do
  command -v "$tool" >/dev/null || { echo "SKIP: package: $tool is missing"; exit 77; }
done
temporary_folder work
chmod 755 "$work"  # the service's command runs in it as another user

# One list of build dependencies: debian/control names the build groups of .ci/debian-packages
# (less build-essential, which every Debian build has, and debhelper, which debhelper-compat
# names).
listed=$(awk '/^\[/ { group = $0; next } group ~ /^\[build-/ && NF && !/^#/ && $1 != "build-essential" && $1 != "debhelper" { print $1 }' \
           "$tree/.ci/debian-packages" | sort)
declared=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$tree/debian/control" | sed 's/^Build-Depends://; /^[A-Z]/d' |
             tr ',' '\n' | sed 's/(.*)//; s/<.*>//; s/:native//; s/[[:space:]]//g' | grep -v '^$' | grep -v '^debhelper-compat$' | sort)
[ "$listed" = "$declared" ] ||
  fail "debian/control's Build-Depends and the [build] group differ: $(diff <(echo "$listed") <(echo "$declared") | tr '\n' ' ')"
[ -z "$(grep -x '\[[a-z0-9-]*\]' "$tree/.ci/debian-packages" | sort | uniq -d)" ] ||
  fail ".ci/debian-packages names a group twice"

# A copy of the tree without build folders, so the build never writes beside the checkout.
mkdir "$work/src"
tar -C "$tree" --exclude='./build*' --exclude='./.git' --exclude='./obj-*' --exclude='./debian/.debhelper' \
  -cf - . | tar -C "$work/src" -xf -
(cd "$work/src" && dpkg-checkbuilddeps) >"$work/deps.log" 2>&1 ||
  { echo "SKIP: package: build dependencies missing: $(cat "$work/deps.log")"; exit 77; }
(cd "$work/src" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage failed"; }
version=$(cd "$tree" && dpkg-parsechangelog -S Version)
deb() { ls "$work/$1_${version}_"*.deb; }  # deb PACKAGE: its file

# Built once more as another sysop would: in another folder, with another umask, time zone and
# clock (libfaketime preloaded into the whole build, three days and a half on); every package
# is the same byte for byte.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
faketime_lib="/usr/lib/$multiarch/faketime/libfaketime.so.1"  # also the one for the packages' programs
[ -f "$faketime_lib" ] || { echo "SKIP: package: no $faketime_lib"; exit 77; }
again=$work/again/somewhere/else
mkdir -p "$again/bbs-door-kit"
(
  umask 0077
  tar -C "$work/src" --exclude='./obj-*' --exclude='./debian/.debhelper' --exclude='./debian/tmp' \
    -cf - . | tar -C "$again/bbs-door-kit" --no-same-permissions -xf -
  cd "$again/bbs-door-kit" &&
    env TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LD_PRELOAD="$faketime_lib" FAKETIME=+3.5d \
      FAKETIME_DONT_FAKE_MONOTONIC=1 DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
      dpkg-buildpackage -us -uc -b
) >"$work/again.log" 2>&1 || { tail -n 40 "$work/again.log"; fail "the second dpkg-buildpackage failed"; }
for built in "$work"/*.deb; do
  cmp -s "$built" "$again/$(basename "$built")" ||
    fail "$(basename "$built") differs when built in another folder, umask, time zone and clock"
done

# lintian, pedantic too: no tag at all beyond the overridden ones.
bash "$tree/tests/e2e/package/lintian.sh" "$work"/bbs-door-kit_"$version"_*.changes || fail "lintian reports tags"

# Each package's files: the bulletin's side in kalendix, the intro's in promoscreen, nothing in
# the metapackage but its documents, and the debug symbols beside the first two.
contents() { dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | sort; }
expect_files() {  # expect_files PACKAGE FILE...: exactly these files besides its documents
  local package=$1
  shift
  local have want
  have=$(contents "$package" | grep -v -e '^/usr/share/doc/' -e "^/usr/share/lintian/overrides/$package\$" || true)
  want=$(printf '%s\n' "$@" | sort)
  [ "$have" = "$want" ] || fail "$package holds other files: $(diff <(echo "$want") <(echo "$have") | tr '\n' ' ')"
  contents "$package" | grep -qx "/usr/share/doc/$package/copyright" || fail "$package has no copyright"
}
expect_files kalendix /usr/bin/kalendix /usr/bin/bulletin-view \
  /usr/share/man/man1/kalendix.1.gz /usr/share/man/man1/bulletin-view.1.gz \
  /lib/systemd/system/kalendix@.service /lib/systemd/system/kalendix@.timer /usr/lib/sysusers.d/kalendix.conf \
  /usr/libexec/kalendix/service-hint \
  /usr/share/bash-completion/completions/kalendix /usr/share/bash-completion/completions/bulletin-view
expect_files promoscreen /usr/bin/promoscreen /usr/bin/promoscreen-message /usr/bin/promoscreen-render \
  /usr/share/man/man1/promoscreen.1.gz /usr/share/man/man1/promoscreen-message.1.gz \
  /usr/share/man/man1/promoscreen-render.1.gz "/usr/lib/$multiarch/promoscreen/promoscreen-video.so" \
  "/usr/lib/$multiarch/promoscreen/promoscreen-webm.so" \
  /usr/share/promoscreen/promoscreen-page.html /usr/share/bash-completion/completions/promoscreen \
  /usr/share/bash-completion/completions/promoscreen-message /usr/share/bash-completion/completions/promoscreen-render
expect_files promoscreen-door /usr/bin/promoscreen-door /usr/share/man/man1/promoscreen-door.1.gz \
  /usr/share/bash-completion/completions/promoscreen-door
expect_files bbs-door-kit
contents kalendix | grep -qx /usr/share/doc/kalendix/examples/kalendix.cfg || fail "kalendix has no example"
# Each package's README, and every document and picture it links to beside it, under the name it
# links to.
for package in kalendix promoscreen promoscreen-door; do
  grep -o '](docs/[^)#]*)' "$tree/README.md" | sed 's/^](//; s/)$//' | sort -u | while read -r link; do
    contents "$package" | grep -qx "/usr/share/doc/$package/$link" ||
      fail "$package's README links to $link, which the package does not hold"
  done
  contents "$package" | grep -qx "/usr/share/doc/$package/README.md" || fail "$package has no README.md"
done
for package in kalendix promoscreen promoscreen-door; do
  contents "$package-dbgsym" | grep -q '^/usr/lib/debug/.build-id/.*\.debug$' ||
    fail "the debug symbols package of $package is empty"
done

# Dependencies: kalendix only the C and C++ libraries; the metapackage both programs.
depends() { dpkg-deb -f "$(deb "$1")" Depends; }
! depends kalendix | grep -Eiq 'sdl|x11|libx|libav|libsw|png|wayland' ||
  fail "kalendix depends on more than the C and C++ libraries: $(depends kalendix)"
depends kalendix | grep -q 'libc6' && depends kalendix | grep -q 'libstdc++6' ||
  fail "kalendix's Depends: $(depends kalendix)"
# The door runs on a board's headless server: no display, no codec, not even promoscreen.
! depends promoscreen-door | grep -Eiq 'sdl|x11|libx|libav|libsw|png|wayland|promoscreen' ||
  fail "promoscreen-door depends on more than the C and C++ libraries: $(depends promoscreen-door)"
for library in libsdl2 libavformat libvpx libmatroska; do
  depends promoscreen | grep -q "$library" || fail "promoscreen's Depends lack $library: $(depends promoscreen)"
done
for package in kalendix promoscreen promoscreen-door; do
  depends bbs-door-kit | grep -q "$package (>= $version)" || fail "the metapackage needs $package: $(depends bbs-door-kit)"
done

root="$work/root"
for package in kalendix promoscreen promoscreen-door; do dpkg-deb -x "$(deb "$package")" "$root"; done
bin="$root/usr/bin"
for program in kalendix bulletin-view promoscreen promoscreen-message promoscreen-render promoscreen-door; do
  [ "$("$bin/$program" --version | head -n 1)" = "$program (bbs-door-kit) $version" ] ||
    fail "$program --version: $("$bin/$program" --version)"
  readelf -SW "$bin/$program" | grep -q ' \.symtab ' && fail "$program was not stripped"
done
zcat "$root/usr/share/man/man1/kalendix.1.gz" | grep -q '&& /usr/bin/kalendix kalendix.cfg' &&
  ! zcat "$root"/usr/share/man/man1/*.1.gz | grep -q '@[A-Z_]*@' || fail "the manual pages name other paths"

# The system user: systemd-sysusers on the package's file in an empty root makes bbs and its group.
mkdir -p "$work/sysroot/etc"
systemd-sysusers --root="$work/sysroot" "$root/usr/lib/sysusers.d/kalendix.conf" >"$work/sysusers.log" 2>&1 ||
  fail "systemd-sysusers: $(cat "$work/sysusers.log")"
grep -q '^bbs:x:[0-9]*:[0-9]*:' "$work/sysroot/etc/passwd" && grep -q '^bbs:x:' "$work/sysroot/etc/group" ||
  fail "no user bbs from the sysusers file: $(cat "$work/sysroot/etc/passwd")"

# The units: installed, not enabled, and valid for a board's instance. systemd-analyze checks
# them inside the extracted tree, with the system's targets and shell beside them, and rates the
# service.
units="$root/lib/systemd/system"
[ ! -e "$root/etc/systemd" ] || fail "the package enables units itself"
service="$units/kalendix@.service"
grep -qx 'ExecStart=/usr/bin/kalendix kalendix.cfg' "$service" || fail "ExecStart: $(grep ExecStart "$service")"
grep -qx 'ReadWritePaths=%f' "$service" && grep -qx 'ProtectSystem=strict' "$service" ||
  fail "the service may write more than the board's folder"
grep -qx 'Persistent=true' "$units/kalendix@.timer" && grep -qx 'OnCalendar=\*-\*-\* 00:01:00' "$units/kalendix@.timer" ||
  fail "the timer is not daily at 00:01 with Persistent=true"
cp /lib/systemd/system/*.target "$units/"
mkdir -p "$root/bin" && cp /bin/sh "$root/bin/sh"
cp "$service" "$units/kalendix@srv-bbs.service"
cp "$units/kalendix@.timer" "$units/kalendix@srv-bbs.timer"
systemd-analyze verify --man=no --root="$root" "$units/kalendix@srv-bbs.service" "$units/kalendix@srv-bbs.timer" \
  >"$work/verify.log" 2>&1 || fail "systemd-analyze verify: $(cat "$work/verify.log")"
[ ! -s "$work/verify.log" ] || fail "systemd-analyze verify: $(cat "$work/verify.log")"
systemd-analyze security --offline=yes --threshold=15 --no-pager "$units/kalendix@srv-bbs.service" \
  >"$work/security.log" 2>&1 || { cat "$work/security.log"; fail "the service is rated above 1.5"; }
exposure=$(sed -n 's/.*Overall exposure level for .*: \([0-9.]*\) .*/\1/p' "$work/security.log")

# kalendix on the example, copied into a board's folder, at the date the expected bulletin is
# for, run as the service runs it: in the folder, as a user of its own who owns it (not root;
# without root, as the running user), with no capabilities and no new privileges, traced: every
# system call it makes is one that the unit's filter lets through.
board="$work/board"
mkdir "$board"
cp "$root/usr/share/doc/kalendix/examples/kalendix.cfg" "$board/"
if is_root; then
  uid=$(awk -F: '{ used[$3] = 1 } END { for (u = 64000; u in used; u++); print u }' /etc/passwd)
  removes_lock_folders_made "$uid"
  chown -R "$uid:$uid" "$board"
  as_service_user=(--reuid="$uid" --regid="$uid" --clear-groups --inh-caps=-all --bounding-set=-all)
else
  uid=$(id -u)
  as_service_user=()
fi
# What a failed run leaves in the journal after kalendix's own lines: the hint that the unit runs
# after it, with the specifiers of the board's instance, names the cause it sees; a good run
# adds nothing. A board's folder of another user needs chown; with root, a bulletin folder
# outside the board's, read-only there as outside the unit's ReadWritePaths (a private mount),
# needs a drop-in that adds it.
hint_script="$root/usr/libexec/kalendix/service-hint"
grep -qx "ExecStopPost=/usr/libexec/kalendix/service-hint %n %f" "$service" || fail "the unit runs no hint after a failure"
hint() {  # hint RESULT FOLDER COMMAND-PREFIX...: what the hint says for the board in FOLDER
  local result=$1 folder=$2
  shift 2
  SERVICE_RESULT=$result EXIT_CODE=exited EXIT_STATUS=75 USER=bbs "$@" sh "$hint_script" kalendix@srv-bbs.service "$folder" 2>&1
}
expect_hint() {  # expect_hint WORDS HINT
  [[ $2 == *"$1"* ]] || fail "a failed run's hint lacks \"$1\": $2"
}
said=$(hint exit-code /srv/bbs setpriv "${as_service_user[@]}" --)
for words in 'exited 75' 'in /srv/bbs as the user bbs' 'who must own that folder (chown -R bbs: /srv/bbs)' \
  'systemctl edit kalendix@srv-bbs.service'; do
  expect_hint "$words" "$said"
done
[ -z "$(hint success /srv/bbs)" ] || fail "a good run leaves a hint"
if is_root && command -v unshare >/dev/null; then
  mkdir -m 1777 "$work/open"
  dos_work=${work//\//\\}  # the folder as a DOS path from the root
  printf 'Tagesinfo\r\n(reserviert)\r\nC:%s\\OPEN\r\n' "$dos_work" >"$board/kalendix.cfg"
  said=$(hint exit-code "$board" unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' \
    - "$work/open" setpriv "${as_service_user[@]}" --)
  expect_hint "who owns that folder, but the bulletin's folder $work/open (C:" "$said"
  expect_hint "is outside the service's writable paths; a drop-in adds it: systemctl edit kalendix@srv-bbs.service, then [Service] ReadWritePaths=$work/open" "$said"
  [[ $said != *chown* ]] || fail "the hint asks for chown of a folder the user owns: $said"
  # Writable there but not the user's: the folder to the user; the board's own: kalendix's line.
  mkdir -m 755 "$work/closed"
  printf 'Tagesinfo\r\n(reserviert)\r\nC:%s\\CLOSED\r\n' "$dos_work" >"$board/kalendix.cfg"
  expect_hint "who owns that folder, but may not write in the bulletin's folder $work/closed (C:$dos_work\\CLOSED): chown -R bbs: $work/closed" \
    "$(hint exit-code "$board" setpriv "${as_service_user[@]}" --)"
  printf 'Tagesinfo\r\n(reserviert)\r\nC:.\r\n' >"$board/kalendix.cfg"
  expect_hint "who owns that folder; kalendix's error line says what failed" "$(hint exit-code "$board" setpriv "${as_service_user[@]}" --)"
  rmdir "$work/closed"
  cp "$root/usr/share/doc/kalendix/examples/kalendix.cfg" "$board/"
  chown "$uid:$uid" "$board/kalendix.cfg"
  rmdir "$work/open"
fi

filter_line() { sed -n "s/^SystemCallFilter=//p" "$service" | sed -n "${1}p"; }
[ "$(filter_line 1)" = "@system-service" ] && [ "$(filter_line 2)" = "~@privileged @resources" ] ||
  fail "the unit's system call filter changed: $(grep SystemCallFilter "$service")"
expand_calls() {  # expand_calls GROUP...: the system calls in the groups, nested ones resolved
  local group
  for group; do
    systemd-analyze syscall-filter --no-pager "$group" | sed 's/#.*//; s/^[[:space:]]*//' | grep -v "^$group$" |
      grep -v '^$' | while read -r name; do
        case $name in @*) expand_calls "$name" ;; *) echo "$name" ;; esac
      done
  done
}
comm -23 <(expand_calls @system-service | sort -u) <(expand_calls @privileged @resources | sort -u) >"$work/allowed"
run_as_service() {  # run_as_service TRACE COMMAND...: in the board's folder, as the service would
  local trace=$1
  shift
  (cd "$board" && strace -f -qq -o "$trace" -- setpriv "${as_service_user[@]}" --no-new-privs -- \
     env LD_PRELOAD="$faketime_lib" FAKETIME='@1998-01-05 12:00:00' "$@")
}
calls_of() {  # calls_of TRACE PROGRAM: the system calls that PROGRAM made, from its execve on
  local pid
  pid=$(grep -m1 "execve(\"$2\"" "$1" | awk '{ print $1 }')
  awk -v pid="$pid" -v exec="execve(\"$2\"" '$1 == pid && index($0, exec) { on = 1 }
    on && $1 == pid { sub(/^[0-9]+ +/, ""); if (match($0, /^[a-z0-9_]+\(/)) print substr($0, 1, RLENGTH - 1) }' "$1"
}
# The first bulletin, then the everyday run that replaces yesterday's.
for run in first again; do
  rc=0
  run_as_service "$work/trace.$run" "$bin/kalendix" kalendix.cfg >"$work/report" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "kalendix on the example ($run), as the service runs it: exit code $rc, $(cat "$work/report")"
  cmp "$board/TODAY.TXT" "$tree/tests/e2e/kalendix/german_example.txt" || fail "the example bulletin differs ($run)"
  [ "$(stat -c %u "$board/TODAY.TXT")" = "$uid" ] || fail "the bulletin is not the service user's ($run)"
done
called=$(for run in first again; do calls_of "$work/trace.$run" "$bin/kalendix"; done | sort -u)
[ -n "$called" ] || fail "no system calls traced: $(head -n 5 "$work/trace.first")"
outside=$(comm -23 <(echo "$called") "$work/allowed")
[ -z "$outside" ] || fail "kalendix makes system calls that the unit's filter refuses: $outside"

# bulletin-view shows the bulletin as the board's user.
(cd "$board" && setpriv "${as_service_user[@]}" -- "$bin/bulletin-view" TODAY.TXT) \
  >"$work/shown" 2>&1 || fail "bulletin-view: $(cat "$work/shown")"
grep -q 'Januar 1998' "$work/shown" || fail "bulletin-view shows no date: $(cat "$work/shown")"

# The stripped promoscreen passes its check (it gets as far as looking for a display), renders
# its frames, loads its video module and writes the web page.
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
"$bin/promoscreen-render" --web "$work/intro" >/dev/null 2>"$work/web.log" || fail "--web: $(cat "$work/web.log")"
grep -qi '<html' "$work/intro/index.html" || fail "--web wrote no page"

# The door from its package alone, without promoscreen: its copy of the shipped message gives
# the frame that the packaged promoscreen's message gives.
mkdir "$work/door-root"
dpkg-deb -x "$(deb promoscreen-door)" "$work/door-root"
alone=$(env PATH=/nonexistent "$work/door-root/usr/bin/promoscreen-door" --frame 400 | sha256sum) ||
  fail "the packaged door alone"
with=$("$bin/promoscreen-door" --exe "$bin/promoscreen" --frame 400 | sha256sum) || fail "the door --exe"
[ "$alone" = "$with" ] || fail "the packaged door's own message differs from promoscreen's"

# The message of a packaged install: set refuses the packaged program, set --to writes a copy
# that starts and shows it. dpkg's database is a copy that lists the extracted files.
source "$tree/tests/e2e/package/dpkg_database.sh"
mkdir -p "$work/local"
dpkg-deb -c "$(deb promoscreen)" | awk '{ print $NF }' | sed 's|^\./|/|; s|/$||' | sed "s|^|$root|" |
  dpkg_database "$work/admin" promoscreen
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
echo "ok: packages $(cd "$work" && printf '%s ' ./*.deb | sed 's|\./||g')built, lintian clean (pedantic), the service rated $exposure, extracted and run"
