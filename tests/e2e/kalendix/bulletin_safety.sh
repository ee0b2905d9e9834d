#!/usr/bin/env bash
# What stands at the bulletin's name decides whether kalendix writes there: its own link is
# followed, another user's link and a read-only file stop the run untouched, and a file that
# another process holds locked is waited for, a bounded time.
source "$(dirname "$0")/lib.sh"
BULL=$WORK/BBS/BULL
write_config KALENDIX.CFG "${GERMAN[@]}"

ln -s "$WORK/own-target" "$BULL/TODAY.TXT"
echo "an older and longer bulletin than the new one: $(printf '%900s' '')" >"$WORK/own-target"
run_kalendix
expect_status 0 "the running user's own link"
expect_bulletin "$WORK/own-target" "$HERE/german_example.txt" 768
[ -L "$BULL/TODAY.TXT" ] || fail "the running user's own link was replaced"
rm "$BULL/TODAY.TXT"

# As root: the board's user planted a link to a root-only file in a mode 700 folder.
if can_run_as_root "another user's link"; then
  mkdir -m 700 "$WORK/private"
  echo "root only" >"$WORK/private/secret"
  ln -s "$WORK/private/secret" "$BULL/TODAY.TXT"
  chown -h $NOBODY:$NOBODY "$BULL/TODAY.TXT"
  touch "$WORK/before"
  run_kalendix
  expect_status 75 "another user's link"
  expect_screen "$(error_screen 75)" "another user's link"
  expect_notice "kalendix: error 75 (path/file access error): $BULLETIN_DIR\\TODAY.TXT" "another user's link"
  [ "$(cat "$WORK/private/secret")" = "root only" ] || fail "the link's target was written"
  written=$(find "$WORK" -newer "$WORK/before" -type f ! -name stdout ! -name stderr ! -name screen ! -name notice)
  [ -z "$written" ] || fail "another user's link let something be written: $written"
  rm "$BULL/TODAY.TXT"
fi

# The DOS read-only bit in user.DOSATTRIB, in the forms the hidden bit is read in.
for attributes in 0x1 0x21; do
  echo "old bulletin" >"$BULL/TODAY.TXT"
  if setfattr -n user.DOSATTRIB -v "\"$attributes\"" "$BULL/TODAY.TXT" 2>/dev/null; then
    run_kalendix
    expect_status 75 "DOSATTRIB $attributes"
    [ "$(cat "$BULL/TODAY.TXT")" = "old bulletin" ] || fail "a bulletin marked read-only ($attributes) was changed"
  fi
  rm "$BULL/TODAY.TXT"
done

# A lock that another process holds: released within the wait (once the run has found it held),
# the run goes on and writes; held past it (five seconds), the run stops with 70 and leaves the
# file as it was.
cp "$KALENDIX_LOCK_PROBE" "$WORK/bin/lock_probe.so"
echo "another process's bulletin" >"$BULL/TODAY.TXT"
exec 9<"$BULL/TODAY.TXT"
flock -x 9
(
  tries=0
  until [ -e "$WORK/refused" ] || [ "$tries" -ge 6000 ]; do
    sleep 0.01
    tries=$((tries + 1))
  done
  flock -u 9
) &
releaser=$!
LOCK_PROBE_REFUSED=$WORK/refused LD_PRELOAD=$WORK/bin/lock_probe.so run_kalendix
wait $releaser
[ -e "$WORK/refused" ] || fail "the run never found the bulletin locked"
expect_status 0 "a lock released within the wait"
expect_bulletin "$BULL/TODAY.TXT" "$HERE/german_example.txt" 768
echo "another process's bulletin" >"$BULL/TODAY.TXT"
flock -x 9
run_kalendix
expect_status 70 "a lock held past the wait"
expect_notice "kalendix: error 70 (permission denied): $BULLETIN_DIR\\TODAY.TXT" "a lock held past the wait"
[ "$(cat "$BULL/TODAY.TXT")" = "another process's bulletin" ] || fail "a locked bulletin was changed"
exec 9<&-
finish "bulletin safety"
