#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The bulletin is never cut: today's is written beside yesterday's and takes its name whole,
# keeping its owner, group, mode, ACL and user attributes; a full disk or a run killed at any
# moment leaves yesterday's whole, and the next run removes what a killed one left.
source "$(dirname "$0")/lib.sh"
BULL=$WORK/BBS/BULL
MOUNTED=
at_exit '[ -z "$MOUNTED" ] || umount "$MOUNTED"'
write_config german.cfg "${GERMAN[@]}"
write_config english.cfg "${ENGLISH[@]}"

# The names in a folder other than the bulletin: what a run left beside it.
leftovers() { find "$1" -mindepth 1 ! -name TODAY.TXT -printf '%f '; }

# Permissions, ACL and attributes stay; the old file itself is never written (a reader that
# has it open still reads yesterday's).
echo "yesterday's bulletin" >"$BULL/TODAY.TXT"
chmod 640 "$BULL/TODAY.TXT"
setfattr -n user.note -v kept "$BULL/TODAY.TXT"
setfacl -m "u:$NOBODY:r" "$BULL/TODAY.TXT"
exec 7<"$BULL/TODAY.TXT"
run_kalendix german.cfg
expect_status 0 "a bulletin with attributes"
expect_bulletin "$BULL/TODAY.TXT" "$HERE/german_example.txt" 768
[ "$(cat <&7)" = "yesterday's bulletin" ] || fail "the old bulletin was written in place"
exec 7<&-
[ "$(stat -c %a "$BULL/TODAY.TXT")" = 640 ] || fail "the mode became $(stat -c %a "$BULL/TODAY.TXT")"
[ "$(getfattr --absolute-names --only-values -n user.note "$BULL/TODAY.TXT")" = kept ] || fail "user.note was lost"
getfacl -cn "$BULL/TODAY.TXT" 2>/dev/null | grep -qx "user:$NOBODY:r--" || fail "the ACL was lost"
[ -z "$(leftovers "$BULL")" ] || fail "a good run left $(leftovers "$BULL")"

# As root, the owner and group of another user's bulletin stay too.
if can_run_as_root "the owner of another user's bulletin"; then
  chown $NOBODY:$NOBODY "$BULL/TODAY.TXT"
  run_kalendix english.cfg
  expect_status 0 "another user's bulletin"
  expect_bulletin "$BULL/TODAY.TXT" "$HERE/english_example.txt" 750
  [ "$(stat -c %u:%g "$BULL/TODAY.TXT")" = "$NOBODY:$NOBODY" ] || fail "the owner became $(stat -c %u:%g "$BULL/TODAY.TXT")"
fi

# A bulletin made anew has the mode that the umask leaves of 0666.
rm "$BULL/TODAY.TXT"
(umask 027 && run_kalendix german.cfg && exit "$status") && status=0 || status=$?
expect_status 0 "a new bulletin"
[ "$(stat -c %a "$BULL/TODAY.TXT")" = 640 ] || fail "a new bulletin under umask 027 has mode $(stat -c %a "$BULL/TODAY.TXT")"

# Runs killed with SIGKILL after a random 1-15 ms, German and English by turns: the name holds one
# whole bulletin after each, whatever the moment, and a run that ends removes what they left.
killed=0
cut_short=0
for run in $(seq 150); do
  config=german.cfg
  [ $((run % 2)) -eq 0 ] && config=english.cfg
  set +e
  (timeout -s KILL "$(printf '0.%03d' $((RANDOM % 15 + 1)))" "$AT_FIXED_DATE" "$KALENDIX" "$config" \
    >/dev/null 2>&1 </dev/null; exit_code=$?; exit $exit_code) 2>/dev/null
  [ $? -eq 137 ] && killed=$((killed + 1))
  set -e
  [ -z "$(leftovers "$BULL")" ] || cut_short=$((cut_short + 1))
  cmp -s "$BULL/TODAY.TXT" "$HERE/german_example.txt" || cmp -s "$BULL/TODAY.TXT" "$HERE/english_example.txt" ||
    fail "run $run: the bulletin is neither whole one ($(stat -c %s "$BULL/TODAY.TXT") bytes)"
done
run_kalendix german.cfg
expect_status 0 "a run after the killed ones"
[ -z "$(leftovers "$BULL")" ] || fail "the killed runs' leftovers stayed: $(leftovers "$BULL")"
echo "killed runs: $killed of 150, $cut_short of them while writing"

# A disk that the board's user keeps full (a small ext4 image on a loop device, no blocks kept
# for root): error 61, and yesterday's bulletin stays whole with nothing left beside it.
if can_run_as_root "a full disk"; then
  truncate -s 8M "$WORK/disk.img"
  mkfs.ext4 -q -F -m 0 "$WORK/disk.img"
  mkdir "$WORK/disk"
  if mount -o loop "$WORK/disk.img" "$WORK/disk" 2>/dev/null; then
    # shellcheck disable=SC2034  # read by the at_exit command
    MOUNTED=$WORK/disk
    mkdir -m 755 "$WORK/disk/BULL"
    full=("${ENGLISH[@]}")
    full[2]=$(dos_path "$WORK/disk/BULL")
    write_config full.cfg "${full[@]}"
    cp "$HERE/german_example.txt" "$WORK/disk/BULL/TODAY.TXT"
    dd if=/dev/zero of="$WORK/disk/filler" bs=64K 2>/dev/null || true
    for small in $(seq 64); do head -c 1024 /dev/zero >"$WORK/disk/small.$small" 2>/dev/null || break; done
    sync
    run_kalendix full.cfg
    expect_status 61 "a full disk"
    expect_screen "$(error_screen 61)" "a full disk"
    expect_bulletin "$WORK/disk/BULL/TODAY.TXT" "$HERE/german_example.txt" 768
    [ -z "$(leftovers "$WORK/disk/BULL")" ] || fail "a full disk left $(leftovers "$WORK/disk/BULL")"
  else
    skip_case "a full disk" "no loop device can be mounted here"
  fi
fi
rm -f "$(run_lock_path "$BULL")"
finish "bulletin replacement"
