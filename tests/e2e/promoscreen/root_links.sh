#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The board's user attacks root's use of the tools with links: to a root-only message file, to
# root's program, to a root folder, on any step of a path (also behind root's own link). Run as
# root, promoscreen-message and promoscreen-render refuse each with exit code 1 and one line that
# names the link and its owner, and leave root's files as they were; root's own links still work.
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "skip: the attacks need root, to run the tools as root and the board's user through setpriv"
  exit 77
fi
command -v setpriv >/dev/null || { echo "skip: setpriv (util-linux) is not installed"; exit 77; }

NOBODY=65534
owner="user $NOBODY$(name=$(getent passwd $NOBODY | cut -d: -f1) && printf ' (%s)' "$name")"
as_board_user() { setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups "$@"; }

chmod 755 "$work"
cd "$work"
printf 'ROOT-ONLY-SECRET\n' >secret.txt
chmod 600 secret.txt
printf 'A new message\n' >message.txt
cp "$PROMOSCREEN" prog
cp prog prog.before
mkdir -m 700 root
cp prog root/promoscreen
mkdir u
chown $NOBODY:$NOBODY u
as_board_user ln -s "$work/secret.txt" u/msg.txt
as_board_user ln -s "$work/prog" u/prog
as_board_user ln -s "$work/root" u/out
ln -s u/msg.txt current  # root's own link, to the board user's link

# refused LINK TOOL ARGS...: exit code 1 and one line naming LINK, a link of the board's user
refused() {
  local link=$1 rc=0
  shift
  timeout 60 "$@" >stdout 2>stderr || rc=$?
  [ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1 (stderr: $(cat stderr))"
  [ "$(wc -l <stderr)" -eq 1 ] &&
    grep -qF "is reached through $link, a symbolic link of $owner; only links of root and of the running user are followed" stderr ||
    fail "$*: the failure does not name the link $link and its owner: $(cat stderr)"
  cmp -s prog prog.before || fail "$*: root's program changed"
  cmp -s root/promoscreen prog.before || fail "$*: root's program in its folder changed"
  [ "$(ls root)" = promoscreen ] || fail "$*: a file appeared in root's folder: $(ls root)"
  ! grep -rqa ROOT-ONLY-SECRET --exclude=secret.txt . ||
    fail "$*: the root-only text came out: $(grep -rla ROOT-ONLY-SECRET --exclude=secret.txt .)"
  ! grep -rqa "$(base64 -w0 <secret.txt | cut -c1-12)" . || fail "$*: the root-only text came out in base64"
}

message=$PROMOSCREEN_MESSAGE render=$PROMOSCREEN_RENDER
refused "$work/u/msg.txt" "$message" set u/msg.txt prog
refused "$work/u/msg.txt" "$message" set "$work/u/msg.txt" prog
refused "$work/u/msg.txt" "$message" set current prog
refused "$work/u/prog" "$message" set message.txt u/prog
refused "$work/u/prog" "$message" show u/prog
refused "$work/u/out" "$message" set message.txt prog --to u/out/promoscreen
refused "$work/u/out" "$message" set message.txt u/out/promoscreen
refused "$work/u/msg.txt" "$render" --exe prog --message u/msg.txt --frames 0 --out frames
refused "$work/u/prog" "$render" --exe u/prog --frames 0 --out frames
refused "$work/u/out" "$render" --exe prog --frames 0 --out u/out/frames
refused "$work/u/out" "$render" --exe prog --frames 0-1 --video u/out/intro.apng
if [ -f "$BUILD_DIR/share/promoscreen/promoscreen-page.html" ]; then
  refused "$work/u/msg.txt" "$render" --exe prog --message u/msg.txt --web site
  refused "$work/u/out" "$render" --exe prog --web u/out/intro
  refused "$work/u/out" "$render" --exe prog --web u/out
fi
[ ! -e frames ] && [ ! -e site ] || fail "a refused render left output behind"

# A second name of a root-only file (which the board's user can make where the kernel's
# fs.protected_hardlinks is off; root makes it here, leaving the setting alone), and the board
# user's FIFO that it holds open and never writes: refused at once, with the reason.
refused_because() {
  local why=$1 rc=0
  shift
  timeout 60 "$@" >stdout 2>stderr || rc=$?
  [ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1 (stderr: $(cat stderr))"
  [ "$(wc -l <stderr)" -eq 1 ] && grep -qF "$why" stderr || fail "$*: the failure does not say '$why': $(cat stderr)"
  cmp -s prog prog.before || fail "$*: root's program changed"
  ! grep -rqa ROOT-ONLY-SECRET --exclude=secret.txt --exclude=hard.txt . || fail "$*: the root-only text came out"
}
ln secret.txt u/hard.txt
refused_because "u/hard.txt has 2 hard links and belongs to user 0 (root); root reads no file with more than one name" \
  "$message" set u/hard.txt prog
rm u/hard.txt
as_board_user mkfifo u/fifo
setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups \
  sh -c 'exec 8<>u/fifo; exec tail --pid="$1" -f /dev/null' _ "$$" </dev/null >/dev/null 2>&1 &
holder=$!
at_exit "kill $holder 2>/dev/null"
wait_for 60 test -e "/proc/$holder/fd/8" || fail "the board user's holder never opened its pipe"
refused_because "u/fifo is a pipe of $owner; root reads none, as its writer decides whether it ever answers" \
  "$message" set u/fifo prog
kill "$holder"
wait "$holder" || true

# What the board's user owns, and root's own links, are used as ever; a link standing where a
# new file goes is replaced, never followed.
as_board_user sh -c 'printf "From the board\n" >u/own.txt'
ln -s prog prog-link
"$message" set u/own.txt prog-link || fail "root's own link and the board user's own file were refused"
[ -L prog-link ] && [ "$("$message" show prog)" = "From the board" ] || fail "set through root's link"
as_board_user ln -s "$work/root/promoscreen" u/copy
"$message" set message.txt prog.before --to u/copy || fail "--to over the board user's link"
[ ! -L u/copy ] && [ "$("$message" show u/copy)" = "A new message" ] || fail "--to did not replace the link"
cmp -s root/promoscreen prog.before || fail "--to wrote through the board user's link"

# The board user's own runs follow links as the system does, also those of a third user: the
# kernel keeps them to what they may read.
ln -s "$work/prog.before" third-users-link
chown -h 1:1 third-users-link
[ "$(as_board_user "$message" show third-users-link)" = "$("$message" show prog.before)" ] ||
  fail "the board user's run refused another user's link"
echo "ok: root refuses the board user's links"
