#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Bash completion as a sysop meets it: an interactive bash in a real terminal (tmux) with the
# completion files of COMPLETION_DIR loaded, Tab pressed after the start of a command line, and
# the line the shell completed to (or the choices it listed) read back from the screen. Covers
# each program's options, the words show and set, --frames loop, the door's encodings and
# charsets, and file names: a configuration, a message file, a video's kinds only, folders only
# for --out.
# shellcheck disable=SC2154  # $work is set by temporary_folder (tests/e2e/lib.sh)
source "$(dirname "$0")/lib.sh"
needs_command tmux "the test group of .ci/debian-packages"
: "${COMPLETION_DIR:?the folder of the completion files}"

temporary_folder work
mkdir -p "$work/board/bull" "$work/home"
: >"$work/board/kalendix.cfg"
: >"$work/board/msg.txt"
: >"$work/board/intro.mp4"
: >"$work/board/intro.txt"
socket="$work/tmux.sock"
at_exit "tmux -S $(printf %q "$socket") kill-server 2>/dev/null"
{
  echo "PS1='$ '"
  for program in kalendix bulletin-view promoscreen promoscreen-message promoscreen-render promoscreen-door; do
    printf "source %q\n" "$COMPLETION_DIR/$program"
  done
} >"$work/bashrc"
tmux -S "$socket" new-session -d -x 200 -y 50 -c "$work/board" \
  env -i HOME="$work/home" PATH="$PATH" TERM=screen LANG=C.UTF-8 bash --rcfile "$work/bashrc" --noprofile -i
prompt_shows() { tmux -S "$socket" capture-pane -p | grep -q '^\$ *$'; }
wait_for 20 prompt_shows || fail "no prompt: $(tmux -S "$socket" capture-pane -p)"

# The screen's text (cleared before each case), without blanks at the ends of lines and without
# the empty lines below.
screen_text() {
  tmux -S "$socket" capture-pane -p | sed 's/[[:space:]]*$//' | awk '{ text = text $0 "\n" } END { sub(/\n+$/, "", text); printf "%s", text }'
}
shows() { [ "$(screen_text)" = "$1" ]; }
tmux -S "$socket" send-keys C-l
wait_for 20 shows "\$" || fail "the screen was not cleared: $(screen_text)"

# completes TYPED TABS EXPECTED: types TYPED, presses Tab TABS times, and waits until the screen
# reads EXPECTED; then clears the line and the screen.
completes() {
  local typed=$1 tabs=$2 expected=$3
  tmux -S "$socket" send-keys -l "$typed"
  for ((i = 0; i < tabs; i++)); do tmux -S "$socket" send-keys Tab; done
  wait_for 20 shows "$expected" ||
    fail "$typed + $tabs Tab: the screen reads $(screen_text | cat -A), expected $(printf '%s' "$expected" | cat -A)"
  tmux -S "$socket" send-keys C-u C-l
  wait_for 20 shows '$' || fail "the line was not cleared: $(screen_text)"
}

completes 'kalendix --he' 1 '$ kalendix --help'
completes 'kalendix --pre' 1 '$ kalendix --preview'
completes 'kalendix --preview' 2 '$ kalendix --preview
--preview   --preview=
$ kalendix --preview'
completes 'kalendix kal' 1 '$ kalendix kalendix.cfg'
completes 'kalendix bu' 1 '$ kalendix bull/'
completes 'bulletin-view --ht' 1 '$ bulletin-view --html'
completes 'bulletin-view --title x intro.t' 1 '$ bulletin-view --title x intro.txt'
completes 'promoscreen --f' 1 '$ promoscreen --fullscreen'
completes 'promoscreen-message s' 2 '$ promoscreen-message s
set   show
$ promoscreen-message s'
completes 'promoscreen-message se' 1 '$ promoscreen-message set'
completes 'promoscreen-message set --q' 1 '$ promoscreen-message set --quiet'
completes 'promoscreen-message set m' 1 '$ promoscreen-message set msg.txt'
completes 'promoscreen-render --fr' 1 '$ promoscreen-render --frames'
completes 'promoscreen-render --frames l' 1 '$ promoscreen-render --frames loop'
completes 'promoscreen-render --frames loop --video in' 1 '$ promoscreen-render --frames loop --video intro.mp4'
completes 'promoscreen-render --frames loop --out ' 1 '$ promoscreen-render --frames loop --out bull/'
completes 'promoscreen-render --message ms' 1 '$ promoscreen-render --message msg.txt'
completes 'promoscreen-door --enc' 1 '$ promoscreen-door --encoding'
completes 'promoscreen-door --encoding tr' 1 '$ promoscreen-door --encoding truecolor'
completes 'promoscreen-door --encoding sixel' 2 '$ promoscreen-door --encoding sixel
sixel    sixel2x
$ promoscreen-door --encoding sixel'
completes 'promoscreen-door --charset u' 1 '$ promoscreen-door --charset utf8'
completes 'promoscreen-door --door32 kal' 1 '$ promoscreen-door --door32 kalendix.cfg'
echo "ok: bash completion"
