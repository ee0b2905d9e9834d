# Shared helpers of the promoscreen end-to-end tests. The test's environment names the programs:
# PROMOSCREEN, PROMOSCREEN_MESSAGE and BUILD_DIR.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A script that sets NEEDS_DISPLAY=1 before sourcing this file runs on a virtual X display of
# its own. The server must not reset when its last client leaves: a program connecting during
# that reset (the next intro, started beside an xdotool) would find no display.
if [ -n "${NEEDS_DISPLAY:-}" ]; then
  if [ -z "${PROMOSCREEN_E2E_XVFB:-}" ]; then
    PROMOSCREEN_E2E_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
  fi
  unset WAYLAND_DISPLAY
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# True while the intro runs (an ended child that was not waited for yet does not count).
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Starts an executable in the background; sets pid and wid (its own window, not that of an intro
# just ending) as soon as the window can be seen, so what a test sends next arrives as early as
# a quick user's key could.
start_intro() {
  "$1" 2>"$work/stderr" &
  pid=$!
  local tries=0
  wid=
  until wid=$(xdotool search --onlyvisible --pid "$pid" --name '^promoscreen - ' 2>/dev/null | head -1) &&
    [ -n "$wid" ]; do
    [ "$tries" -lt 1000 ] || fail "no promoscreen window appeared (stderr: $(cat "$work/stderr"))"
    running || fail "promoscreen ended before its window appeared (stderr: $(cat "$work/stderr"))"
    sleep 0.01
    tries=$((tries + 1))
  done
}

# Waits up to `limit` seconds for the intro to end; sets rc.
wait_for_end() {
  local limit=$1 waited=0
  while running; do
    [ "$waited" -ge $((limit * 20)) ] && { kill "$pid"; fail "still running after ${limit}s"; }
    sleep 0.05
    waited=$((waited + 1))
  done
  rc=0
  wait "$pid" || rc=$?
}

# Presses a key in the window and expects the intro to end with exit code 0 within a second.
# Only the press is sent: the window may be gone before a release could reach it.
key_ends_intro() {
  xdotool keydown --window "$wid" "$1" || fail "cannot press $1 (stderr: $(cat "$work/stderr"))"
  wait_for_end 1
  [ "$rc" -eq 0 ] || fail "exit code $rc after key $1 (stderr: $(cat "$work/stderr"))"
}

# Exit code and standard error of a run without any display: an intact program reports the
# missing VGA; one that fails its integrity check ends silently.
run_without_display() {
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>"$work/stderr" >"$work/stdout" || rc=$?
}

expect_intact() {
  run_without_display "$1"
  [ "$rc" -eq 1 ] || fail "$1: exit code $rc without a display"
  [ "$(od -An -c "$work/stderr" | tr -s ' ')" = "$(printf '\nNo VGACard detected ...\n' | od -An -c | tr -s ' ')" ] ||
    fail "$1: unexpected message: $(cat -A "$work/stderr")"
}

expect_rejected() {
  run_without_display "$1"
  [ "$rc" -eq 1 ] || fail "$1: exit code $rc, expected 1"
  [ ! -s "$work/stderr" ] || fail "$1: an altered program got as far as the VGA test: $(cat "$work/stderr")"
}
