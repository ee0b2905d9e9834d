#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SDL_VIDEODRIVER chooses the display, even with an X display at hand: a driver that shows
# nothing (dummy, offscreen), one that finds no screen and one that does not exist count as no
# VGA; x11 opens the window. Without a session bus, none is started for it.
NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

expected=$(printf '\nNo VGACard detected ...\n' | od -An -c)
for driver in dummy offscreen Dummy kmsdrm no-such-driver; do
  if [ "$driver" = kmsdrm ] && [ -e /dev/dri ]; then
    echo "skipped: SDL_VIDEODRIVER=kmsdrm (this machine has a DRM device that may show it)"
    continue
  fi
  rc=0
  SDL_VIDEODRIVER=$driver WAYLAND_DISPLAY='' timeout 60 "$PROMOSCREEN" >"$work/stdout" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "SDL_VIDEODRIVER=$driver: exit code $rc, expected 1 (stderr: $(cat "$work/stderr"))"
  [ "$(od -An -c "$work/stderr")" = "$expected" ] ||
    fail "SDL_VIDEODRIVER=$driver: $(cat -A "$work/stderr")"
done

start_intro env SDL_VIDEODRIVER=x11 "$PROMOSCREEN"
key_ends_intro space
echo "ok: SDL_VIDEODRIVER"

# Without a session bus, the window starts none: D-Bus would run dbus-launch from the PATH (after
# its own copy, when there is one).
mkdir "$work/bin"
printf '#!/bin/sh\ntouch "%s"\nexit 1\n' "$work/dbus-launch-ran" >"$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"
start_intro env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR PATH="$work/bin:$PATH" "$PROMOSCREEN"
key_ends_intro space
[ ! -e "$work/dbus-launch-ran" ] || fail "promoscreen ran dbus-launch to start a session bus"
echo "ok: no session bus started"
