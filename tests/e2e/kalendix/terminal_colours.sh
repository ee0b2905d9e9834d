#!/usr/bin/env bash
# In a real terminal (tmux): the colours of the completion report and of the error screen.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit $SKIP; }

SOCKET="$WORK/tmux.sock"
trap 'tmux -S "$SOCKET" kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

# Runs kalendix in a 100x30 terminal, expects exit code $1 of the run that shows $2, and leaves
# the pane's text and colours in $WORK/pane.
run_in_terminal() {
  local code=$1 what=$2
  rm -f "$WORK/done"
  tmux -u -S "$SOCKET" new-session -d -x 100 -y 30 -c "$WORK/start" \
    "'$AT_FIXED_DATE' '$KALENDIX'; echo \$? >'$WORK/done'; sleep 60"
  for _ in $(seq 100); do
    [ -s "$WORK/done" ] && break
    sleep 0.1
  done
  [ -s "$WORK/done" ] || fail "kalendix did not finish in the terminal"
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
# Ctrl-C during the beep's wait: the terminal gets its normal attributes back. The date plays
# no part in this screen, and libfaketime would leave its shared memory behind a killed run.
rm -f "$WORK/done"
tmux -u -S "$SOCKET" new-session -d -x 100 -y 30 -c "$WORK/start" \
  "timeout -s INT 0.25 '$KALENDIX' MISSING.CFG; echo \$? >'$WORK/done'; echo after; sleep 60"
for _ in $(seq 100); do
  [ -s "$WORK/done" ] && grep -q after <(tmux -S "$SOCKET" capture-pane -p) && break
  sleep 0.1
done
[ "$(cat "$WORK/done")" -eq 124 ] || fail "kalendix was not interrupted (exit $(cat "$WORK/done"))"
tmux -S "$SOCKET" capture-pane -e -p >"$WORK/pane"
line=$(grep after "$WORK/pane")
before=${line%%after*}  # the attributes "after" was written with
[[ $before != *$'\e['9[0-7]m* && $before != *$'\e['4[0-7]m* && $before != *$'\e[5m'* ]] ||
  fail "the interrupted run left its colours behind: $(printf %q "$line"); the terminal showed:
$(cat -v "$WORK/pane")"
tmux -S "$SOCKET" kill-server
echo "terminal colours: ok"
