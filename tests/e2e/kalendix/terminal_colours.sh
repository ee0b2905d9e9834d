#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# In a real terminal (tmux): the colours of the completion report and of the error screen.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || skip "no tmux"

SOCKET="$WORK/tmux.sock"
at_exit 'tmux -S "$SOCKET" kill-server 2>/dev/null'

# Runs kalendix in a 100x30 terminal, expects exit code $1 of the run that shows $2, and leaves
# the pane's text and colours in $WORK/pane.
run_in_terminal() {
  local code=$1 what=$2
  rm -f "$WORK/done"
  tmux -u -S "$SOCKET" new-session -d -x 100 -y 30 -c "$WORK/start" \
    "'$AT_FIXED_DATE' '$KALENDIX'; echo \$? >'$WORK/done'; sleep 60"
  wait_until "the end of the $what run in the terminal" test -s "$WORK/done"
  tmux -S "$SOCKET" capture-pane -e -p >"$WORK/pane"
  tmux -S "$SOCKET" kill-server
  [ "$(cat "$WORK/done")" -eq "$code" ] ||
    fail "$what run ended with $(cat "$WORK/done"); the terminal showed:
$(cat -v "$WORK/pane")"
}

# Expects row $1 of the pane to hold the colour sequence $2 before the text $3.
expect_coloured() {
  local row=$1 colour=$2 text=$3 line
  line=$(sed -n "${row}p" "$WORK/pane")
  [[ $line == *"$colour"*"$text"* ]] || fail "row $row lacks $(printf %q "$colour") before '$text': $(printf %q "$line")"
}

write_config KALENDIX.CFG "${GERMAN[@]}"
run_in_terminal 0 "completion report"
expect_coloured 1 $'\e[93m' '═══'                  # yellow rule
expect_coloured 2 $'\e[95m' ' KALENDIX Version 1.0'  # light magenta version line
expect_coloured 3 $'\e[96m' ' File C:'               # light cyan file line
expect_coloured 5 $'\e[93m' '═══'
grep -q $'\e\[5m' "$WORK/pane" && fail "blinking text on the completion report"

write_config KALENDIX.CFG "${GERMAN[@]:0:12}"
run_in_terminal 62 "error screen"
expect_coloured 1 $'\e[36m' 'KALENDIX v1.0 ■ Utility'  # cyan title
for row in {8..14}; do
  line=$(sed -n "${row}p" "$WORK/pane")
  [[ $line == *$'\e[5m'* && $line == *$'\e[91m'*'##'* ]] || fail "banner row $row is not blinking light red: $(printf %q "$line")"
done
expect_coloured 20 $'\e[93m' 'Es ist Fehler 62 aufgetreten !'  # yellow message
# SIGINT (as from Ctrl-C) during the beep's wait: the terminal gets its normal attributes back.
# The bell in the pane says the beep has begun; its wait is stretched so that it lasts until the
# signal comes. The date plays no part in this screen.
cp "$KALENDIX_LONG_SLEEPS" "$WORK/bin/long_sleeps.so"
cat >"$WORK/interrupted-run" <<SCRIPT
echo \$\$ >'$WORK/pid'
PRELOAD_INTO_KALENDIX='$WORK/bin/long_sleeps.so' exec '$AT_FIXED_DATE' '$KALENDIX' MISSING.CFG
SCRIPT
rm -f "$WORK/done" "$WORK/pid"
tmux -u -S "$SOCKET" new-session -d -x 100 -y 30 -c "$WORK/start" \
  "sh '$WORK/interrupted-run'; echo \$? >'$WORK/done'; echo after; sleep 60"
rang() { [ "$(tmux -S "$SOCKET" display -p '#{window_bell_flag}')" = 1 ]; }
wait_until "the beep" rang
kill -INT "$(cat "$WORK/pid")"
shown_after() { [ -s "$WORK/done" ] && tmux -S "$SOCKET" capture-pane -p | grep -q after; }
wait_until "the end of the interrupted run" shown_after
[ "$(cat "$WORK/done")" -eq 130 ] || fail "kalendix did not end by SIGINT (exit $(cat "$WORK/done"))"
tmux -S "$SOCKET" capture-pane -e -p >"$WORK/pane"
line=$(grep after "$WORK/pane")
before=${line%%after*}  # the attributes "after" was written with
[[ $before != *$'\e['9[0-7]m* && $before != *$'\e['4[0-7]m* && $before != *$'\e[5m'* ]] ||
  fail "the interrupted run left its colours behind: $(printf %q "$line"); the terminal showed:
$(cat -v "$WORK/pane")"
tmux -S "$SOCKET" kill-server
echo "terminal colours: ok"
