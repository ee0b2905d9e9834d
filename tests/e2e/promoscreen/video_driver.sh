#!/usr/bin/env bash
# SDL_VIDEODRIVER chooses the display, even with an X display at hand: a driver that shows
# nothing (dummy, offscreen), one that finds no screen and one that does not exist count as no
# VGA; x11 opens the window.
NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

expected=$(printf '\nNo VGACard detected ...\n' | od -An -c)
for driver in dummy offscreen Dummy kmsdrm no-such-driver; do
  if [ "$driver" = kmsdrm ] && [ -e /dev/dri ]; then
    echo "skipped: SDL_VIDEODRIVER=kmsdrm (this machine has a DRM device that may show it)"
    continue
  fi
  rc=0
  SDL_VIDEODRIVER=$driver WAYLAND_DISPLAY= timeout 10 "$PROMOSCREEN" >"$work/stdout" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "SDL_VIDEODRIVER=$driver: exit code $rc, expected 1 (stderr: $(cat "$work/stderr"))"
  [ "$(od -An -c "$work/stderr")" = "$expected" ] ||
    fail "SDL_VIDEODRIVER=$driver: $(cat -A "$work/stderr")"
done

start_intro env SDL_VIDEODRIVER=x11 "$PROMOSCREEN"
key_ends_intro space
echo "ok: SDL_VIDEODRIVER"
