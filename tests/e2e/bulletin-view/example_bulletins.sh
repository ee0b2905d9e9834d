#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# kalendix's example bulletins shown by bulletin-view: in a real terminal (tmux), as SGR text, as
# plain text through a pipe, and as an HTML page and fragment, each read back cell by cell.
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || skip "no python3"
command -v tmux >/dev/null || skip "no tmux"

SOCKET=$WORK/tmux.sock
at_exit 'tmux -S "$SOCKET" kill-server 2>/dev/null'

# Shows $1 in a 100x30 terminal without naming a form and leaves the pane, with its colours, in
# $WORK/pane.
show_in_terminal() {
  rm -f "$WORK/done"
  tmux -u -S "$SOCKET" new-session -d -x 100 -y 30 -c "$WORK" \
    "'$VIEW' '$1'; echo \$? >'$WORK/done'; sleep 60"
  wait_for 60 test -s "$WORK/done" || fail "bulletin-view did not finish in the terminal"
  tmux -S "$SOCKET" capture-pane -e -N -p >"$WORK/pane"
  tmux -S "$SOCKET" kill-server
  [ "$(cat "$WORK/done")" -eq 0 ] || fail "bulletin-view ended with $(cat "$WORK/done") in the terminal"
}

for language in english german; do
  bulletin=$WORK/TODAY-$language.TXT
  cp "$FIXTURES/${language}_example.txt" "$bulletin"
  expected=$(cells expected "$bulletin")
  # The colours the codes set, spot-checked: rules light blue, the header yellow, the footer
  # light cyan, all on black.
  [ "$(sed -n 3p <<<"$expected")" = "{09}$(printf '═%.0s' {1..79})" ] || fail "$language: rule line"
  [[ $(sed -n 4p <<<"$expected") == '{0E} '[DT]* ]] || fail "$language: header line"
  [[ $(sed -n 16p <<<"$expected") == '{0B}'[EV]* ]] || fail "$language: footer line"

  show_in_terminal "$bulletin"
  expect_cells "$language in a terminal" ansi "$WORK/pane" "$expected"
  grep -q $'\e\[5m' "$WORK/pane" && fail "$language: blinking text in the terminal"

  run_view "$bulletin" --ansi
  expect_success "$language --ansi"
  expect_cells "$language --ansi" ansi "$WORK/stdout" "$expected"
  [ "$(grep -o $'\e\\[[0-9;]*m' "$WORK/stdout" | tail -n 1)" = $'\e[0m' ] ||
    fail "$language --ansi does not end with the terminal's normal attributes"

  run_view "$bulletin"
  expect_success "$language through a pipe"
  grep -q $'\e' "$WORK/stdout" && fail "$language: escape sequences through a pipe"
  diff -u <(printf '%s\n' "${expected//\{[0-9A-F][0-9A-F]\}/}") <(printf '%s\n' "$(cat "$WORK/stdout")") >&2 ||
    fail "$language: plain text differs"

  run_view "$bulletin" --html
  expect_success "$language --html"
  expect_cells "$language --html" html "$WORK/stdout" "$expected"
  head -n 1 "$WORK/stdout" | grep -qx '<!DOCTYPE html>' || fail "$language: the page has no doctype"
  grep -q '<meta charset="utf-8">' "$WORK/stdout" || fail "$language: the page names no charset"
  # The title is the file's own name: the folders it lies in stay off a public page.
  grep -qx "<title>TODAY-$language.TXT</title>" "$WORK/stdout" ||
    fail "$language: the page's title: $(grep '<title>' "$WORK/stdout")"
  grep -qF "$WORK" "$WORK/stdout" && fail "$language: the page shows the file's folders"

  run_view --title 'Heute & <morgen> "im" Board' --html "$bulletin"
  expect_success "$language --html --title"
  expect_cells "$language --html --title" html "$WORK/stdout" "$expected"
  grep -qxF '<title>Heute &amp; &lt;morgen&gt; &quot;im&quot; Board</title>' "$WORK/stdout" ||
    fail "$language: the title asked for: $(grep '<title>' "$WORK/stdout")"

  run_view --html --fragment "$bulletin"
  expect_success "$language --html --fragment"
  expect_cells "$language --fragment" html "$WORK/stdout" "$expected"
  [ "$(head -c 5 "$WORK/stdout")" = '<pre ' ] || fail "$language: the fragment does not start with its <pre>"
  grep -q -E '<(html|head|body|title)' "$WORK/stdout" && fail "$language: the fragment is a page"
done
echo "example bulletins: ok"
