#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# set keeps what the program file had besides its content, as cp -a does: an ACL that lets
# another user read and run it, the user's own attributes (user.*) and, as root, its file
# capabilities, all unchanged. One that cannot be given to the new file (capabilities, where
# the user running set may not give them) ends set with exit code 1 and the attribute named,
# with the program as it was and no temporary file beside it.
source "$(dirname "$0")/lib.sh"

SKIPPED=()
skip_case() { SKIPPED+=("$1 ($2)"); }
PATH=$PATH:/usr/sbin:/sbin  # setcap lives there, also for a user who may not run it
for command in setfacl getfacl setfattr getfattr setcap setpriv; do
  command -v "$command" >/dev/null ||
    { echo "skip: $command is not installed (Debian packages acl, attr, libcap2-bin, util-linux)"; exit 77; }
done

chmod 755 "$work"
mkdir "$work/bin"
cp "$PROMOSCREEN_MESSAGE" "$work/bin/promoscreen-message"
tool=$work/bin/promoscreen-message exe=$work/bin/promoscreen
cp "$PROMOSCREEN" "$exe"
setfattr -n user.probe -v 1 "$exe" 2>/dev/null ||
  { echo "skip: the file system of $work keeps no user attributes"; exit 77; }
printf 'Kept attributes      ' >"$work/msg.txt"
chmod 644 "$work/msg.txt"

# Everything the file has besides its content: owner, mode, ACL and extended attributes.
described() {
  stat -c '%U:%G %a' "$1"
  getfacl -cp "$1" 2>/dev/null
  getfattr -d -m - -e hex --absolute-names "$1" 2>/dev/null | sed 1d
}
nobody=65534
as_nobody() { setpriv --reuid=$nobody --regid=$nobody --clear-groups "$@"; }

# A program only its owner and, through the ACL, the user nobody may read and run.
chmod 700 "$exe"
setfacl -m "u:$nobody:rx" "$exe"
setfattr -n user.origin -v 'built here' "$exe"
[ "$(id -u)" -eq 0 ] && setcap cap_net_bind_service+ep "$exe" ||
  skip_case "file capabilities" "only root gives them"
described "$exe" >"$work/before"
"$tool" set "$work/msg.txt" "$exe" 2>"$work/stderr" || fail "set: $(cat "$work/stderr")"
described "$exe" >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "set did not keep the file's permissions and attributes"
[ "$("$tool" show "$exe")" = "$(cat "$work/msg.txt")" ] || fail "set did not set the message"

if [ "$(id -u)" -eq 0 ]; then
  [ "$(as_nobody "$tool" show "$exe" 2>&1)" = "$(cat "$work/msg.txt")" ] ||
    fail "the user that the ACL lets read the program cannot any more"

  # Capabilities on a program of the user nobody's own, who may not give them to a new file.
  mkdir "$work/own"
  cp "$PROMOSCREEN" "$work/own/promoscreen"
  chown -R $nobody:$nobody "$work/own"
  setcap cap_net_bind_service+ep "$work/own/promoscreen"
  cp "$work/own/promoscreen" "$work/own-before"
  rc=0
  as_nobody "$tool" set "$work/msg.txt" "$work/own/promoscreen" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "set of a program with capabilities as its user: exit code $rc (stderr: $(cat "$work/stderr"))"
  [ "$(cat "$work/stderr")" = "promoscreen-message: cannot keep the attribute security.capability of $work/own/promoscreen: Operation not permitted" ] ||
    fail "set of a program with capabilities as its user: $(cat "$work/stderr")"
  cmp -s "$work/own/promoscreen" "$work/own-before" || fail "the program changed although set failed"
  getfattr -n security.capability "$work/own/promoscreen" >/dev/null 2>&1 || fail "the capabilities went"
  [ "$(ls -A "$work/own")" = promoscreen ] || fail "set left files behind: $(ls -A "$work/own")"
else
  skip_case "another user's ACL and a capability that cannot be kept" "needs root"
fi

if [ ${#SKIPPED[@]} -gt 0 ]; then
  echo "the other cases passed; skipped: ${SKIPPED[*]}"
  exit 77
fi
echo "ok: kept attributes"
