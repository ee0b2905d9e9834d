#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The packaged timer and service under a real systemd: a Debian 12 root from the clean room's
# base system with systemd added, booted by systemd-nspawn with systemd as its PID 1 (without
# network, in a cgroup of its own), the kalendix package that the clean room built installed
# there with apt, and the sysop's path run through systemctl: the board's folder given to bbs,
# the timer enabled and the service started, the bulletin written by bbs and the next run listed;
# then the failures as a sysop meets them: a board's folder of root's (error 75 and the three
# lines in the journal), bulletin folders outside the board's (/etc, /root, a folder of mode
# 1777) refused by the sandbox for bbs and for a User=root drop-in with nothing written there, and
# the hint that names the drop-in, which then lets the run write; last, the timer catching up a
# missed run (its stamp set two days back, the timer restarted). Commands go in with nsenter;
# the host's clock is never set. The container is powered off at the end, and on any exit its
# processes, its cgroups and nspawn's folders in /run are removed. Skips (77) with the reason
# when not root, systemd-nspawn is missing, the package source cannot be reached, there is no
# package from the clean room, the cgroup cannot be made or the container does not reach
# running.
#
#   tests/e2e/package/booted.sh [CACHE] [DEBS]    (clean_room.sh JOBS CACHE DEBS makes both)
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$tree/tests/e2e/lib.sh"
source "$tree/tests/e2e/package/debian_root.sh"
cache=${1:-$tree/build/clean-room-cache}
debs=${2:-$tree/build/clean-room-debs}
started=$SECONDS
step() { echo "booted: $* ($((SECONDS - started)) s)"; }
# A run stopped by a signal ends through its exit commands too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

[ "$(id -u)" -eq 0 ] || skip "needs root for chroot, cgroups and systemd-nspawn"
needs_command systemd-nspawn systemd-container
needs_command nsenter util-linux
version=$(cd "$tree" && dpkg-parsechangelog -S Version)
packages=("$debs"/kalendix_"$version"_*.deb)
package=${packages[0]}
[ -f "$package" ] ||
  skip "no kalendix $version from the clean room in $debs (tests/e2e/package/clean_room.sh JOBS CACHE DEBS)"

work=$(mktemp -d)
chmod 755 "$work"
at_exit root_cleanup
debian_root_prepare "$cache"

# The root: the base system with systemd, the package beside it, services free to start.
step "the root: the base system with systemd"
new_root boot
root="$work/boot"
mkdir "$root/root/debs"
cp "$package" "$root/root/debs/"
deb="/root/debs/${package##*/}"
apt_in "$root" "$work/apt.log" update
apt_in "$root" "$work/apt.log" install systemd
apt_in "$root" "$work/apt.log" install --download-only "$deb"  # what the install needs, offline
rm "$root/usr/sbin/policy-rc.d"
unmount_root "$root"

# The container's cgroup: one of its own in each hierarchy that systemd uses (the unified one,
# or the named systemd one with the unified one beside it); nspawn puts its payload and
# supervisor below it.
name="kalendix-boot-$$-$RANDOM"
if [ "$(stat -f -c %T /sys/fs/cgroup)" = cgroup2fs ]; then
  hierarchies=(/sys/fs/cgroup)
elif [ -d /sys/fs/cgroup/systemd ]; then
  hierarchies=(/sys/fs/cgroup/systemd)
  [ "$(stat -f -c %T /sys/fs/cgroup/unified 2>/dev/null)" != cgroup2fs ] || hierarchies+=(/sys/fs/cgroup/unified)
else
  skip "no cgroup hierarchy of systemd's under /sys/fs/cgroup"
fi
groups=()
remove_groups() {  # the cgroups, emptied of the container's processes
  local group pid
  for group in "${groups[@]}"; do
    find "$group" -name cgroup.procs -exec cat {} + 2>/dev/null | while read -r pid; do kill -KILL "$pid" 2>/dev/null || true; done
  done
  for group in "${groups[@]}"; do
    wait_for 30 group_empty "$group" || echo "booted: processes remain in $group" >&2
    find "$group" -depth -type d -exec rmdir {} + 2>/dev/null || true
  done
  return 0
}
group_empty() { [ -z "$(find "$1" -name cgroup.procs -exec cat {} + 2>/dev/null)" ]; }
at_exit remove_groups
for hierarchy in "${hierarchies[@]}"; do
  mkdir "$hierarchy/$name" 2>"$work/cgroup.log" || skip "the cgroup cannot be made: $(cat "$work/cgroup.log")"
  groups+=("$hierarchy/$name")
done

# nspawn keeps its state in /run/systemd/nspawn; what it makes there goes again at the end.
nspawn_state=/run/systemd/nspawn
had_state=no had_run_systemd=no
[ ! -d "$nspawn_state" ] || had_state=yes
[ ! -d /run/systemd ] || had_run_systemd=yes
remove_state() {
  rmdir "$nspawn_state/propagate/$name" 2>/dev/null || true
  if [ "$had_state" = no ]; then rmdir "$nspawn_state"/* "$nspawn_state" 2>/dev/null || true; fi
  if [ "$had_run_systemd" = no ]; then rmdir /run/systemd 2>/dev/null || true; fi
  return 0
}
at_exit remove_state

# The boot: a shell moves itself into the cgroups, then becomes nspawn.
step "booting the container"
nspawn=
alive() { [ -n "$1" ] && [ -d "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
stop_container() {  # powers the container off (nspawn asks its systemd to), then ends nspawn
  alive "$nspawn" || return 0
  kill -TERM "$nspawn" 2>/dev/null || true
  wait_for 60 not_alive "$nspawn" || { echo "booted: the container did not power off" >&2; kill -KILL "$nspawn" || true; }
  wait "$nspawn" 2>/dev/null || true
  return 0
}
not_alive() { ! alive "$1"; }
at_exit stop_container
export NAME=$name ARCHIVES=$archives
bash -c 'for group in "${@:2}"; do echo $$ >"$group/cgroup.procs"; done; exec "$1" -D "$0" --machine="$NAME" \
  --boot --console=pipe --register=no --keep-unit --private-network --bind="$ARCHIVES:/var/cache/apt/archives"' \
  "$root" "$(command -v systemd-nspawn)" "${groups[@]}" </dev/null >"$work/console.log" 2>&1 &
nspawn=$!

leader=
find_leader() {  # the container's PID 1: nspawn's child that is 1 in its own namespace
  local child
  alive "$nspawn" || return 0
  for child in $(pgrep -P "$nspawn"); do
    if [ "$(awk '/^NSpid:/ { print $NF }' "/proc/$child/status" 2>/dev/null)" = 1 ]; then leader=$child; fi
  done
  [ -n "$leader" ]
}
wait_for 60 find_leader || true
[ -n "$leader" ] || skip "the container did not start: $(tail -n 5 "$work/console.log" | tr '\n' ' ')"
in_c() {  # in_c COMMAND...: COMMAND in the container, as its root, with a plain environment
  timeout 120 nsenter -t "$leader" -a /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive SYSTEMD_PAGER= SYSTEMD_COLORS=0 "$@"
}
manager_up() { in_c test -S /run/systemd/private; }
wait_for 60 manager_up || true
state=$(in_c systemctl is-system-running --wait 2>&1) || true
[ "$state" = running ] ||
  skip "the container does not reach running: $state; $(in_c systemctl --failed --no-legend 2>&1 | tr '\n' ' ')"
step "the container is running"

# The README's path: the package with apt, the folder to bbs, the timer enabled, a first run.
in_c apt-get install -y -q --no-install-recommends "$deb" >>"$work/apt.log" 2>&1 ||
  { tail -n 20 "$work/apt.log"; fail "apt-get install kalendix in the container (log above)"; }
in_c getent passwd bbs >/dev/null || fail "the package made no user bbs"
[ "$(in_c systemctl is-enabled kalendix@srv-bbs.timer 2>&1)" = disabled ] || fail "the package enabled the timer itself"
example=/usr/share/doc/kalendix/examples/kalendix.cfg
in_c sh -c "mkdir -p /srv/bbs && cp $example /srv/bbs/ && chown -R bbs:bbs /srv/bbs"
in_c systemctl enable --now kalendix@srv-bbs.timer >"$work/enable.log" 2>&1 || fail "enable --now: $(cat "$work/enable.log")"
in_c systemctl start kalendix@srv-bbs.service >"$work/start.log" 2>&1 || fail "start: $(cat "$work/start.log")"
[ "$(in_c stat -c %U /srv/bbs/TODAY.TXT)" = bbs ] || fail "the bulletin is not bbs's"
in_c bulletin-view /srv/bbs/TODAY.TXT | grep -q "$(date +%Y)" || fail "the bulletin shows no year"
[ "$(in_c systemctl is-active kalendix@srv-bbs.timer)" = active ] || fail "the timer is not active"
timers=$(in_c systemctl list-timers --no-pager 'kalendix@*')
[[ $timers == *"kalendix@srv-bbs.timer kalendix@srv-bbs.service"* ]] || fail "list-timers shows no run: $timers"
next=$(in_c date -d "$(in_c systemctl show -P NextElapseUSecRealtime kalendix@srv-bbs.timer)" +%s)
now=$(date +%s)
[[ $next =~ ^[0-9]+$ ]] && [ "$next" -gt "$now" ] && [ "$next" -le $((now + 86400)) ] &&
  [ "$(in_c date -d "@$next" +%T)" = 00:01:00 ] || fail "the next run is not the coming 00:01: $next"
[ "$(in_c date -d "@$next" '+%a %Y-%m-%d %H:%M:%S')" = "$(awk 'NR == 2 { print $1, $2, $3 }' <<<"$timers")" ] ||
  fail "list-timers does not show the next run: $timers"
step "the bulletin written by bbs, the next run listed"

# journal_lines UNIT: what the service's own processes said in the journal in its last run.
journal_lines() {
  in_c journalctl --no-pager -o cat "_SYSTEMD_INVOCATION_ID=$(in_c systemctl show -P InvocationID "$1")" \
    "SYSLOG_IDENTIFIER=${1%.service}"
}
said_three() { [ "$(journal_lines "$1" | wc -l)" -ge 3 ]; }
[ -z "$(journal_lines kalendix@srv-bbs.service)" ] || fail "a good run wrote to the journal: $(journal_lines kalendix@srv-bbs.service)"

# A board's folder of root's: error 75, kalendix's sentence and error line, the hint.
in_c sh -c "mkdir -p /srv/rootboard && cp $example /srv/rootboard/"
! in_c systemctl start kalendix@srv-rootboard.service >/dev/null 2>&1 || fail "a board of root's wrote a bulletin"
[ "$(in_c systemctl show -P ExecMainStatus kalendix@srv-rootboard.service)" = 75 ] || fail "a board of root's: not error 75"
wait_for 30 said_three kalendix@srv-rootboard.service || fail "the journal: $(journal_lines kalendix@srv-rootboard.service)"
lines=$(journal_lines kalendix@srv-rootboard.service)
[ "$(sed -n 1p <<<"$lines")" = "Es ist Fehler 75 aufgetreten !" ] &&
  [[ "$(sed -n 2p <<<"$lines")" == 'kalendix: error 75 (path/file access error: Permission denied): C:.\TODAY.TXT'* ]] &&
  [ "$(sed -n 3p <<<"$lines")" = "kalendix@srv-rootboard.service wrote no bulletin (exited 75): it runs kalendix kalendix.cfg in /srv/rootboard as the user bbs, who must own that folder (chown -R bbs: /srv/rootboard); another User= or more ReadWritePaths= go into a drop-in: systemctl edit kalendix@srv-rootboard.service" ] ||
  fail "a board of root's: the journal says $lines"
in_c journalctl --no-pager -u kalendix@srv-rootboard.service |
  grep -Eq 'kalendix@srv-rootboard\[[0-9]+\]: Es ist Fehler 75 aufgetreten !$' || fail "the journal's lines are not kalendix@srv-rootboard's"
[ "$(in_c ls -A /srv/rootboard)" = kalendix.cfg ] || fail "a board of root's: $(in_c ls -A /srv/rootboard)"
step "a board of root's: error 75 and the journal's three lines"

# set_bulletin_folder BOARD VALUE: the configuration's third value, its CR LF kept.
set_bulletin_folder() {
  in_c sed -i "3s/.*/${2//\\/\\\\}\r/" "$1/kalendix.cfg"
}
# refused UNIT BOARD FOLDER VALUE: a run that writes in FOLDER fails and leaves FOLDER as it was.
refused() {
  local unit=$1 board=$2 folder=$3 before
  set_bulletin_folder "$board" "$4"
  before=$(in_c ls -A "$folder")
  ! in_c systemctl start "$unit" >/dev/null 2>&1 || fail "$unit wrote in $folder"
  [ "$(in_c ls -A "$folder")" = "$before" ] || fail "$unit left something in $folder"
}
# A bulletin folder outside the board's, as bbs: refused, and the hint names the drop-in.
in_c sh -c "mkdir -p -m 1777 /srv/open && mkdir -p /srv/away && cp $example /srv/away/ && chown -R bbs:bbs /srv/away && chmod 1777 /srv/open"
for folder in /etc /root /srv/open; do
  value="C:$(tr '/a-z' '\\A-Z' <<<"$folder")"
  refused kalendix@srv-away.service /srv/away "$folder" "$value"
  wait_for 30 said_three kalendix@srv-away.service || fail "no hint for $folder: $(journal_lines kalendix@srv-away.service)"
  hint=$(journal_lines kalendix@srv-away.service | sed -n 3p)
  status=$(in_c systemctl show -P ExecMainStatus kalendix@srv-away.service)
  [ "$hint" = "kalendix@srv-away.service wrote no bulletin (exited $status): it runs kalendix kalendix.cfg in /srv/away as the user bbs, who owns that folder, but the bulletin's folder $folder ($value) is outside the service's writable paths; a drop-in adds it: systemctl edit kalendix@srv-away.service, then [Service] ReadWritePaths=$folder" ] ||
    fail "the hint for $folder: $(journal_lines kalendix@srv-away.service)"
done
# The drop-in that the hint names lets the service write there.
in_c sh -c 'mkdir -p /etc/systemd/system/kalendix@srv-away.service.d &&
  printf "[Service]\nReadWritePaths=/srv/open\n" >/etc/systemd/system/kalendix@srv-away.service.d/open.conf && systemctl daemon-reload'
in_c systemctl start kalendix@srv-away.service >"$work/start.log" 2>&1 || fail "with ReadWritePaths=/srv/open: $(cat "$work/start.log")"
[ "$(in_c stat -c %U /srv/open/TODAY.TXT)" = bbs ] || fail "with ReadWritePaths=/srv/open: no bulletin of bbs's"
step "bulletin folders outside the board's refused for bbs, the hint's drop-in writes"

# A User=root drop-in: root writes its own board's folder, and nothing outside it.
in_c sh -c 'mkdir -p /etc/systemd/system/kalendix@srv-rootboard.service.d &&
  printf "[Service]\nUser=root\nGroup=root\n" >/etc/systemd/system/kalendix@srv-rootboard.service.d/root.conf && systemctl daemon-reload'
in_c systemctl start kalendix@srv-rootboard.service >"$work/start.log" 2>&1 || fail "User=root in its own folder: $(cat "$work/start.log")"
[ "$(in_c stat -c %U /srv/rootboard/TODAY.TXT)" = root ] || fail "User=root wrote no bulletin in its own folder"
in_c rm /srv/open/TODAY.TXT
for folder in /etc /root /srv/open; do
  refused kalendix@srv-rootboard.service /srv/rootboard "$folder" "C:$(tr '/a-z' '\\A-Z' <<<"$folder")"
done
step "bulletin folders outside the board's refused for User=root"

# A missed run: the timer's stamp two days back; restarting the timer runs the service.
in_c rm /srv/bbs/TODAY.TXT
before=$(in_c systemctl show -P InvocationID kalendix@srv-bbs.service)
in_c touch -d '2 days ago' /var/lib/systemd/timers/stamp-kalendix@srv-bbs.timer
in_c systemctl restart kalendix@srv-bbs.timer
caught_up() {
  [ "$(in_c systemctl show -P InvocationID kalendix@srv-bbs.service)" != "$before" ] &&
    [ "$(in_c systemctl is-active kalendix@srv-bbs.service)" = inactive ] && in_c test -s /srv/bbs/TODAY.TXT
}
wait_for 60 caught_up || fail "the timer did not catch up the missed run"
[ "$(in_c systemctl show -P Result kalendix@srv-bbs.service)" = success ] || fail "the missed run failed"
step "the timer caught up a missed run"

# Powered off, nothing of the container is left on the machine.
stop_container
remove_groups
remove_state
for group in "${groups[@]}"; do [ ! -e "$group" ] || fail "$group is left"; done
[ "$had_state" = yes ] || [ ! -e "$nspawn_state" ] || fail "$nspawn_state is left: $(ls -R "$nspawn_state")"
[ "$had_run_systemd" = yes ] || [ ! -e /run/systemd ] || fail "/run/systemd is left"
! findmnt -rn -o TARGET | grep -qF "$work" || fail "mounts are left under $work"
echo "ok: booted: under systemd as PID 1 the package installed with apt, the timer enabled, the bulletin written by bbs, the failures and their journal lines, the sandbox's refusals and the missed run caught up, in $((SECONDS - started)) s"
