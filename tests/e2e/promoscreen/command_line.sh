#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# --help and --version, each as the only argument, answer on standard output with exit code 0;
# any other arguments leave promoscreen to run as before and the message tool to refuse them.
source "$(dirname "$0")/lib.sh"

tool=$PROMOSCREEN_MESSAGE
check() {  # check CODE STDOUT-START COMMAND...: the exit code and how standard output begins
  local code=$1 start=$2 rc=0
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" >"$work/stdout" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq "$code" ] || fail "$*: exit code $rc, expected $code (stderr: $(cat "$work/stderr"))"
  local out
  out=$(cat "$work/stdout" && echo .)
  [[ "${out%.}" == "$start"* ]] ||
    fail "$*: standard output is $(cat -A "$work/stdout"), expected it to begin with $start"
}
check 0 "usage: promoscreen [--fullscreen]"$'\n' "$PROMOSCREEN" --help
check 0 "promoscreen (bbs-door-kit) $BBS_VERSION"$'\n' "$PROMOSCREEN" --version
check 0 "usage: promoscreen-message show" "$tool" --help
check 0 "promoscreen-message (bbs-door-kit) $BBS_VERSION"$'\n' "$tool" --version
[ "$("$PROMOSCREEN" --version | wc -l)" -eq 1 ] || fail "the version is more than one line"

# Not alone, or not these: promoscreen ignores them (here it finds no display) and the tool
# shows its usage on standard error.
check 1 "" "$PROMOSCREEN" --version --help
grep -q "No VGACard detected" "$work/stderr" || fail "promoscreen did not run: $(cat "$work/stderr")"
check 1 "" "$PROMOSCREEN" --frobnicate
check 2 "" "$tool" --help show
grep -q "^usage: promoscreen-message show" "$work/stderr" || fail "no usage: $(cat "$work/stderr")"
check 2 "" "$tool" --frobnicate
check 2 "" "$tool"

echo "ok: command line"
