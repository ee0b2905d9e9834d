#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Without DISPLAY and WAYLAND_DISPLAY: the message on standard error, yellow on a terminal,
# exit code 1 and no window.
source "$(dirname "$0")/lib.sh"

expect_intact "$PROMOSCREEN"
[ ! -s "$work/stdout" ] || fail "output on standard output: $(cat "$work/stdout")"

# On a terminal (a pseudo-terminal from script(1)) the text is yellow and the colour is reset
# after it; the terminal turns each line end into CR LF.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY script -qefc "'$PROMOSCREEN'" /dev/null >"$work/terminal" </dev/null || rc=$?
[ "$rc" -eq 1 ] || fail "exit code $rc on a terminal"
expected=$(printf '\r\n\033[93mNo VGACard detected ...\033[0m\r\n' | od -An -c)
[ "$(od -An -c "$work/terminal")" = "$expected" ] || fail "on a terminal: $(cat -A "$work/terminal")"
echo "ok: no display"
