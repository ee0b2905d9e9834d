#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Without an EXECUTABLE, the tools take the promoscreen that a shell would run: the first one on
# PATH, else the one beside them, and say on standard error which one when it is not the one
# beside them. Relative PATH entries never count; as root, neither do folders another user could
# change.
source "$(dirname "$0")/lib.sh"

message=$PROMOSCREEN_MESSAGE render=$PROMOSCREEN_RENDER
beside="$(dirname "$message")/promoscreen"
[ "$(realpath "$beside")" = "$(realpath "$PROMOSCREEN")" ] ||
  { echo "skip: the tools do not lie beside the built promoscreen"; exit 77; }
shipped=$("$message" show "$PROMOSCREEN")
cd "$work"
printf 'The local message\n' >local.txt
mkdir local
"$message" set local.txt "$PROMOSCREEN" --to local/promoscreen
base=/usr/bin:/bin
note="promoscreen-message: using $work/local/promoscreen, the promoscreen found first on PATH, not $beside beside this tool"

# shows SEARCH-PATH MESSAGE NOTE: show without EXECUTABLE prints MESSAGE, and NOTE (or nothing)
# on standard error
shows() {
  local printed
  printed=$(PATH=$1 "$message" show 2>stderr) || fail "PATH=$1: show failed: $(cat stderr)"
  [ "$printed" = "$2" ] || fail "PATH=$1: show printed '$printed', expected '$2'"
  [ "$(cat stderr)" = "$3" ] || fail "PATH=$1: standard error '$(cat stderr)', expected '$3'"
}

shows "$work/local:$(dirname "$beside"):$base" "The local message" "$note"
shows "$(dirname "$beside"):$work/local:$base" "$shipped" ""
shows "$work/none:$base" "$shipped" ""
shows "local:./local::$base" "$shipped" ""
mkdir linked && ln -s "$beside" linked/promoscreen
shows "$work/linked:$base" "$shipped" ""

# The renderer takes the same one, for frames and for the web page.
PATH="$work/local:$base" "$render" --frames loop --out frames >stdout 2>stderr ||
  fail "render without --exe: $(cat stderr)"
grep -qF "promoscreen-render: using $work/local/promoscreen" stderr || fail "render: $(cat stderr)"
loop=$("$render" --exe local/promoscreen --frames loop --out frames2 2>/dev/null)
[ "$(head -n 1 stdout)" = "${loop%%$'\n'*}" ] || fail "render took another promoscreen: $(cat stdout), expected $loop"
if [ -f "$BUILD_DIR/share/promoscreen/promoscreen-page.html" ]; then
  PATH="$work/local:$base" "$render" --web site 2>/dev/null || fail "render --web without --exe"
  grep -qF "$(printf 'The local message' | base64)" site/index.html || fail "the page has another message"
fi

if [ "$(id -u)" -eq 0 ]; then
  for folder in shared sticky users; do
    mkdir "$folder" && cp local/promoscreen "$folder/"
  done
  chmod 777 shared
  chmod 1777 sticky
  chown 65534:65534 users
  shows "$work/shared:$work/sticky:$work/users:$base" "$shipped" ""
else
  echo "note: the folders of other users are passed over for root's runs only; left out"
fi
echo "ok: the promoscreen that PATH finds first"
