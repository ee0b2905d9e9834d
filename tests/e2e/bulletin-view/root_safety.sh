#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# bulletin-view run as root from cron, as the board's user would attack it from the folder it
# owns: its link to a root-only file, a second name of one, its FIFO held open, a device node.
# Each is refused at once with exit code 1 and one line that names it and why; nothing of
# root's comes out; the board user's own bulletin is shown as ever.
source "$(dirname "$0")/lib.sh"
needs_root "bulletin-view's runs as root against the board's user"

chmod 755 "$WORK"
mkdir -m 700 private
printf 'ROOT-ONLY-SECRET\r\n' >private/secret.txt
chmod 600 private/secret.txt
BOARD=$WORK/board
mkdir -m 755 "$BOARD"
chown $NOBODY:$NOBODY "$BOARD"
owner="user $NOBODY$(name=$(getent passwd $NOBODY | cut -d: -f1) && printf ' (%s)' "$name")"
HOLDER=
at_exit '[ -z "$HOLDER" ] || kill "$HOLDER"'

plant_own_bulletin() { as_user $NOBODY sh -c 'printf "@X0ETODAY\r\n" >"$1"' _ "$BOARD/TODAY.TXT"; }
plant_link() { as_user $NOBODY ln -s "$WORK/private/secret.txt" "$BOARD/TODAY.TXT"; }
# Where the kernel's fs.protected_hardlinks is off the board's user can make this link itself;
# root makes it here, leaving the machine's setting alone.
plant_hard_link() { ln "$WORK/private/secret.txt" "$BOARD/TODAY.TXT"; }
plant_fifo() {
  as_user $NOBODY mkfifo "$BOARD/TODAY.TXT"
  setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups \
    sh -c 'exec 8<>"$1"; exec tail --pid="$2" -f /dev/null' _ "$BOARD/TODAY.TXT" "$$" </dev/null >/dev/null 2>&1 &
  HOLDER=$!
  wait_for 60 test -e "/proc/$HOLDER/fd/8" || fail "the board user's holder never opened its pipe"
}
# A node of root's for a device that gives bytes without end, as a chroot's /dev holds one.
plant_device() { mknod -m 666 "$BOARD/TODAY.TXT" c 1 5; }

# what | planted by | what the failure line says after the name
CASES=(
  "the board user's own bulletin|plant_own_bulletin|"
  "the board user's link to a root-only file|plant_link|is reached through $BOARD/TODAY.TXT, a symbolic link of $owner; only links of root and of the running user are followed"
  "a second name of a root-only file|plant_hard_link|has 2 hard links and belongs to user 0 (root); root reads no file with more than one name"
  "the board user's FIFO, held open|plant_fifo|is a pipe of $owner; root reads none, as its writer decides whether it ever answers"
  "a device node|plant_device|is a device; root reads none"
)
for entry in "${CASES[@]}"; do
  IFS='|' read -r what plant why <<<"$entry"
  rm -f "$BOARD/TODAY.TXT"
  "$plant"
  set +e
  timeout 60 "$VIEW" --html "$BOARD/TODAY.TXT" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null
  status=$?
  set -e
  [ -z "$HOLDER" ] || { kill "$HOLDER"; wait "$HOLDER" || true; HOLDER=; }
  [ "$status" -ne 124 ] || fail "$what: still running after 60 s"
  ! grep -qa ROOT-ONLY-SECRET "$WORK/stdout" "$WORK/stderr" || fail "$what: the root-only text came out"
  if [ -z "$why" ]; then
    expect_success "$what"
    grep -qF TODAY "$WORK/stdout" || fail "$what: the bulletin was not shown"
  else
    expect_failure 1 "bulletin-view: $BOARD/TODAY.TXT $why" "$what"
  fi
done
echo "root safety: ok"
