# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the scripts that install the packages into a Debian 12 root: the package source apt
# on this machine uses, the root's base system made with debootstrap and kept in a cache (keyed
# by the mirror, the suite and the day) with the downloaded packages, fresh roots made from it
# with their mounts, and commands and apt-get run in them. The sourcing script defines fail and
# skip, sets $work (a folder of its own, mode 755) and calls root_cleanup when it ends.
#
#   debian_root_prepare CACHE   checks the tools, finds the source, makes or reuses the base
#   new_root NAME               $work/NAME from the base
#   in_root ROOT COMMAND...     COMMAND in the chroot ROOT
#   apt_in ROOT LOG ARGUMENT... apt-get in ROOT, its output in LOG

# shellcheck shell=bash disable=SC2154
suite=bookworm
root_mounts=()

# The package source apt uses here: the deb822 stanzas (or one-line entries) of Debian 12's
# suites, written into the roots as they stand; the first one's URI is debootstrap's mirror.
host_sources() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" 'BEGIN { RS = ""; ORS = "\n\n" }
      { deb = 0; ours = 0; enabled = 1
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Types:.*(^|[ \t])deb([ \t]|$)/) deb = 1
          if (lines[i] ~ "^Suites:[ \t]*" suite "([ \t-]|$)") ours = 1
          if (lines[i] ~ /^Enabled:[ \t]*no/) enabled = 0
        }
        if (deb && ours && enabled) print }' "$file"
  done
}
host_list_entries() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$file" ]; then cat "$file"; fi
  done | awk -v suite="$suite" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ "^" suite "(-|$)") { print; break } }'
}

# debian_root_prepare CACHE: skips without root, the tools, the package source, mount or chroot;
# sets $sources, $list_entries, $mirror, $base (the base system's tarball, made when the cache
# has none of today) and $archives (the downloaded packages).
debian_root_prepare() {
  local cache=$1 tool key day
  [ "$(id -u)" -eq 0 ] || skip "needs root for debootstrap and chroot"
  for tool in debootstrap chroot mount umount /usr/lib/apt/apt-helper; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
  done
  sources=$(host_sources)
  list_entries=$(host_list_entries)
  mirror=$(printf '%s\n' "$sources" | sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' | head -n 1)
  [ -n "$mirror" ] || mirror=$(printf '%s\n' "$list_entries" | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; exit } }')
  [ -n "$mirror" ] || skip "apt here uses no source of Debian 12 ($suite)"
  echo "the package source apt uses here:"
  printf '%s\n%s\n' "$sources" "$list_entries" | grep -v '^$' | sed 's/^/  /'
  echo "debootstrap's mirror: $mirror"
  /usr/lib/apt/apt-helper download-file "$mirror/dists/$suite/Release" "$work/Release" >"$work/reach.log" 2>&1 ||
    skip "debootstrap cannot reach $mirror: $(tail -n 1 "$work/reach.log")"
  mkdir "$work/probe"
  mount -t tmpfs probe "$work/probe" 2>"$work/mount.log" || skip "mount is not permitted: $(cat "$work/mount.log")"
  umount "$work/probe"
  chroot / true 2>"$work/chroot.log" || skip "chroot is not permitted: $(cat "$work/chroot.log")"

  # The base system, made once a day for a mirror and kept as a tarball; older ones are removed.
  key=$(printf '%s %s' "$mirror" "$suite" | sha256sum | cut -c1-16)
  day=$(date -u +%Y-%m-%d)
  base="$cache/base-$suite-$key-$day.tar"
  archives="$cache/archives-$suite-$key"
  mkdir -p "$cache" "$archives/partial"
  if [ ! -s "$base" ]; then
    echo "debootstrap $suite from $mirror"
    timeout 1200 debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
      { tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed (log above)"; }
    rm -f "$cache"/base-"$suite"-"$key"-*.tar
    tar -C "$work/base" --one-file-system -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf --one-file-system "${work:?}/base"
  fi
}

# new_root NAME: $work/NAME, a chroot from the base, with the host's package source, /proc and
# the cache of downloaded packages mounted, and services kept from starting.
new_root() {
  local root="$work/$1"
  mkdir "$root"
  tar -C "$root" -xf "$base"
  rm -f "$root/etc/apt/sources.list"
  [ -z "$sources" ] || printf '%s\n' "$sources" >"$root/etc/apt/sources.list.d/host.sources"
  [ -z "$list_entries" ] || printf '%s\n' "$list_entries" >"$root/etc/apt/sources.list.d/host.list"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  mount -t proc proc "$root/proc" && root_mounts+=("$root/proc")
  mount --bind "$archives" "$root/var/cache/apt/archives" && root_mounts+=("$root/var/cache/apt/archives")
}

# unmount_root ROOT: takes the mounts of new_root away from ROOT again.
unmount_root() {
  local point
  for point in "$1/var/cache/apt/archives" "$1/proc"; do
    if mountpoint -q "$point"; then umount "$point"; fi
  done
}

in_root() {  # in_root ROOT COMMAND...: runs COMMAND in the chroot, as root, with a plain environment
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
apt_in() {  # apt_in ROOT LOG apt-get-ARGUMENT...
  local root=$1 log=$2
  shift 2
  timeout 1800 chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o APT::Keep-Downloaded-Packages=true \
    --no-install-recommends "$@" >>"$log" 2>&1 || { tail -n 30 "$log"; fail "apt-get $* (log above)"; }
}

# root_cleanup: the mounts of every root undone, and $work removed.
root_cleanup() {
  local point i
  for ((i = ${#root_mounts[@]} - 1; i >= 0; i--)); do umount -l "${root_mounts[i]}" 2>/dev/null || true; done
  for point in "$work"/*/proc "$work"/*/var/cache/apt/archives; do
    if mountpoint -q "$point" 2>/dev/null; then umount -l "$point"; fi
  done
  rm -rf --one-file-system "${work:?}"
}
