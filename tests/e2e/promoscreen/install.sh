#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# cmake --install copies promoscreen unchanged: the installed program still passes its check; the
# tools and bulletin-view work from the install and find what they load (the video writer, the
# web page), and every manual page, every program's bash completion and every document the
# installed README links to is there; the uninstall target takes it all away again, with the
# folders the install made.
source "$(dirname "$0")/lib.sh"

cmake --install "$BUILD_DIR" --prefix "$work/prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
installed="$work/prefix/bin/promoscreen"
[ -x "$installed" ] || fail "no $installed"
[ -x "$work/prefix/bin/promoscreen-message" ] || fail "promoscreen-message not installed"
cmp "$PROMOSCREEN" "$installed" || fail "the installed promoscreen differs from the built one"
expect_intact "$installed"
"$work/prefix/bin/promoscreen-message" show >/dev/null || fail "installed tool cannot read it"
"$work/prefix/bin/promoscreen-render" --exe "$installed" --frames 0-1 --video "$work/two.apng" >/dev/null ||
  fail "the installed renderer cannot write a video"
[ -s "$work/two.apng" ] || fail "the installed renderer wrote no video"
# The web page, where it was built: the installed renderer finds it under share/.
if [ -f "$BUILD_DIR/share/promoscreen/promoscreen-page.html" ]; then
  [ -f "$work/prefix/share/promoscreen/promoscreen-page.html" ] || fail "the web page not installed"
  "$work/prefix/bin/promoscreen-render" --exe "$installed" --web "$work/site" ||
    fail "the installed renderer cannot write the web page"
  grep -q "createIntro" "$work/site/index.html" || fail "the installed renderer wrote no web page"
fi
printf '@X0Eok' >"$work/bulletin.txt"
[ "$("$work/prefix/bin/bulletin-view" --text "$work/bulletin.txt")" = ok ] ||
  fail "the installed bulletin-view cannot show a bulletin"
for page in promoscreen promoscreen-message promoscreen-render bulletin-view; do
  [ -f "$work/prefix/share/man/man1/$page.1" ] || fail "manual page $page.1 not installed"
done
for program in kalendix bulletin-view promoscreen promoscreen-message promoscreen-render; do
  completion="$work/prefix/share/bash-completion/completions/$program"
  [ -f "$completion" ] && grep -q "^complete -F .* $program\$" "$completion" ||
    fail "no bash completion for $program"
done
readme="$work/prefix/share/doc/bbs-door-kit/README.md"
links=$(grep -o '](docs/[^)#]*)' "$readme" | sed 's/^](//; s/)$//' | sort -u)
[ -n "$links" ] || fail "the installed README links to no document"
for link in $links; do
  [ -f "$(dirname "$readme")/$link" ] || fail "the installed README links to $link, which is not installed"
done

# Uninstalled: the prefix keeps only the folders every prefix has.
cmake --build "$BUILD_DIR" --target uninstall >"$work/uninstall.log" 2>&1 ||
  fail "the uninstall target failed: $(cat "$work/uninstall.log")"
left=$(cd "$work/prefix" && find . -mindepth 1 | grep -vx -e ./bin -e ./lib -e ./share -e ./share/doc -e ./share/man | sort || true)
[ -z "$left" ] || fail "the uninstall left: $left"
echo "ok: install"
