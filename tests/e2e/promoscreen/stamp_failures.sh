#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen-stamp on a failure: exit code 1 and the reason, and the file it was given left
# exactly as it was, never removed (not a promoscreen, a missing or oversized message, a program
# reached through another user's link when run as root).
source "$(dirname "$0")/lib.sh"

stamp=$PROMOSCREEN_STAMP
cd "$work"
printf 'Notes of my own\n' >notes.txt
printf 'A message\n' >message.txt
head -c 6000 /dev/zero | tr '\0' x >long.txt
cp "$PROMOSCREEN" program
cp program program.before

# kept FILE TEXT ARGS...: the stamp fails naming TEXT, and FILE is as it was
kept() {
  local file=$1 text=$2 rc=0
  shift 2
  cp "$file" before
  "$stamp" "$@" 2>stderr || rc=$?
  [ "$rc" -eq 1 ] || fail "promoscreen-stamp $*: exit code $rc, expected 1"
  grep -qF "promoscreen-stamp: $text" stderr || fail "promoscreen-stamp $*: $(cat stderr)"
  [ -f "$file" ] && cmp -s "$file" before || fail "promoscreen-stamp $*: $file was removed or changed"
}

kept notes.txt "notes.txt: not a promoscreen executable" notes.txt message.txt
kept program "missing.txt: No such file or directory" program missing.txt
kept program "long.txt: the message has" program long.txt
kept notes.txt "missing.txt: No such file or directory" notes.txt missing.txt
"$stamp" missing-program message.txt 2>/dev/null && fail "a missing program was stamped"
[ ! -e missing-program ] || fail "the stamp made a file it was not given"
[ -z "$(find . -mindepth 1 -maxdepth 1 -name '.*')" ] || fail "temporary files were left: $(ls -A)"

if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  chmod 755 "$work"
  mkdir u && chown 65534:65534 u
  setpriv --reuid=65534 --regid=65534 --clear-groups ln -s "$work/program" u/program
  kept program "u/program is reached through $work/u/program, a symbolic link of user 65534" \
    u/program message.txt
else
  echo "note: the case of another user's link needs root and setpriv; left out"
fi
cmp -s program program.before || fail "the program changed"
echo "ok: a failed stamp leaves its file as it was"
