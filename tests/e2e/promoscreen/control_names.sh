#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# File names with terminal controls in them (clear the screen, set the clipboard through OSC 52,
# ring the bell) reach the error lines of every program escaped, as \e and \xNN, never raw.
source "$(dirname "$0")/lib.sh"

bin=$(dirname "$PROMOSCREEN")
cd "$work"
clear=$(printf 'd\e[2J') clipboard=$(printf 'c\e]52;c;SGVsbG8=\a') bell=$(printf 'b\a\x7f')
printf 'A message\n' >message.txt

# escaped WHAT SHOWN COMMAND...: the command fails, its standard error holds SHOWN and no control
# byte but the line ends
escaped() {
  local what=$1 shown=$2
  shift 2
  "$@" >/dev/null 2>stderr </dev/null && fail "$what: succeeded"
  ! tr -d '\n' <stderr | LC_ALL=C grep -q '[[:cntrl:]]' ||
    fail "$what: control bytes on standard error: $(od -c stderr | head -5)"
  grep -qF -- "$shown" stderr || fail "$what: the name is not shown as $shown: $(cat stderr)"
}

# NAME as the error lines show it
shown_as() { printf '%s' "$1" | sed -e 's/\x1b/\\e/g' -e 's/\x07/\\x07/g' -e 's/\x7f/\\x7f/g'; }

for name in "$clear" "$clipboard" "$bell"; do
  shown=$(shown_as "$name")
  escaped "bulletin-view" "bulletin-view: $shown: No such file" "$bin/bulletin-view" "$name"
  escaped "kalendix" "kalendix: configuration file not found: $shown" "$bin/kalendix" "$name"
  escaped "promoscreen-message show" "promoscreen-message: $shown: No such file" \
    "$PROMOSCREEN_MESSAGE" show "$name"
  escaped "promoscreen-message set" "promoscreen-message: $shown: No such file" \
    "$PROMOSCREEN_MESSAGE" set "$name" "$PROMOSCREEN"
  escaped "promoscreen-render" "promoscreen-render: $shown: No such file" \
    "$PROMOSCREEN_RENDER" --exe "$name" --frames 0 --out frames
  escaped "promoscreen-render --video" "promoscreen-render: $shown" \
    "$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames 0 --video "$name"
  escaped "promoscreen-stamp" "promoscreen-stamp: $shown: No such file" \
    "$PROMOSCREEN_STAMP" "$name" message.txt
done
echo "ok: names escaped in error lines"
