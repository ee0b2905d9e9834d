#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Which configuration a root run trusts: the name as typed before its upper-case twin, and only
# a file that root owns and alone may write, reached through no other user's link; others are
# refused before anything is written.
source "$(dirname "$0")/lib.sh"
can_run_as_root "configurations in a folder that every user may write" || finish "configuration safety"

# A sticky folder that every user may write, as /tmp is. Root's configuration directs the
# bulletin to $WORK/BBS/BULL; the other user's would direct it into root's private folder.
SHARED=$WORK/shared
PRIVATE=$WORK/private
mkdir -m 1777 "$SHARED"
mkdir -m 700 "$PRIVATE"
echo "root only" >"$PRIVATE/TODAY.TXT"
cd "$SHARED"
attackers=("${GERMAN[@]}")
attackers[2]=$(dos_path "$PRIVATE")

roots_config() {  # $1: the name, $2: its mode
  write_config "$1" "${GERMAN[@]}"
  chmod "$2" "$1"
}
attackers_config() {  # $1: the name
  as_user $NOBODY sh -c 'umask 022; : >"$1"' _ "$1"
  printf '%s\r\n' "${attackers[@]}" | as_user $NOBODY sh -c 'cat >"$1"' _ "$1"
}
attackers_link() {  # $1: the name, $2: what it points to
  as_user $NOBODY ln -s "$2" "$1"
}

plant_twin() { roots_config kalendix.cfg 644; attackers_config KALENDIX.CFG; }
plant_only_the_twin() { attackers_config KALENDIX.CFG; }
plant_group_writable() { roots_config kalendix.cfg 664; }
plant_world_writable() { roots_config kalendix.cfg 646; }
plant_link_to_roots() {
  write_config "$WORK/roots.cfg" "${GERMAN[@]}"
  attackers_link kalendix.cfg "$WORK/roots.cfg"
}
# A root-only file linked in as the configuration, as the other user can where the kernel's
# fs.protected_hardlinks is off: root makes the link for it, leaving the setting alone.
plant_hard_link_to_roots() {
  write_config "$PRIVATE/secret.cfg" "${GERMAN[@]}"
  chmod 600 "$PRIVATE/secret.cfg"
  ln "$PRIVATE/secret.cfg" kalendix.cfg
}
plant_roots_link() {
  write_config "$WORK/roots.cfg" "${GERMAN[@]}"
  ln -s "$WORK/roots.cfg" kalendix.cfg
}

# what | planted | exit code | what the failure line says
CASES=(
  "root's kalendix.cfg beside the other user's KALENDIX.CFG|plant_twin|0|"
  "root's own link to its configuration|plant_roots_link|0|"
  "only the other user's KALENDIX.CFG|plant_only_the_twin|75|kalendix: error 75 (path/file access error): $SHARED/KALENDIX.CFG belongs to $(owner_text $NOBODY), not to root; run kalendix as the board's user: runuser -u $(id -nu $NOBODY) -- kalendix $SHARED/KALENDIX.CFG, or start the board's service: systemctl start kalendix@$(systemd-escape --path "$SHARED").service"
  "a configuration its group may write|plant_group_writable|75|kalendix: error 75 (path/file access error): $SHARED/kalendix.cfg may be written by its group or by others"
  "a configuration others may write|plant_world_writable|75|kalendix: error 75 (path/file access error): $SHARED/kalendix.cfg may be written by its group or by others"
  "a hard link to a root-only file|plant_hard_link_to_roots|75|kalendix: error 75 (path/file access error): $SHARED/kalendix.cfg has 2 hard links and belongs to $(owner_text 0); root reads no file with more than one name"
  "the other user's link to root's configuration|plant_link_to_roots|75|kalendix: error 75 (path/file access error): KALENDIX.CFG $(refused_link "$SHARED/kalendix.cfg" $NOBODY)"
)

for entry in "${CASES[@]}"; do
  IFS='|' read -r what plant number notice <<<"$entry"
  rm -f "$SHARED"/* "$SHARED"/.[!.]* "$WORK/BBS/BULL/TODAY.TXT"
  "$plant"
  run_kalendix kalendix.cfg
  expect_status "$number" "$what"
  if [ "$number" -eq 0 ]; then
    expect_bulletin "$WORK/BBS/BULL/TODAY.TXT" "$HERE/german_example.txt" 768
  else
    expect_screen "$(error_screen "$number")" "$what"
    expect_notice "$notice" "$what"
    [ ! -e "$WORK/BBS/BULL/TODAY.TXT" ] || fail "$what: a bulletin was written"
  fi
  [ "$(cat "$PRIVATE/TODAY.TXT")" = "root only" ] || fail "$what: root's private file was written"
done

# A name typed with a letter beyond ASCII: root's täglich.cfg, as the shell gave its bytes (UTF-8),
# is the one read, not the other user's twin named with its code page 437 bytes.
rm -f "$SHARED"/* "$WORK/BBS/BULL/TODAY.TXT"
roots_config täglich.cfg 644
attackers_config "$(printf 't\x84glich.cfg')"
run_kalendix täglich.cfg
expect_status 0 "root's täglich.cfg beside the other user's code page 437 twin"
expect_bulletin "$WORK/BBS/BULL/TODAY.TXT" "$HERE/german_example.txt" 768
[ "$(cat "$PRIVATE/TODAY.TXT")" = "root only" ] || fail "the twin's bulletin was written"
rm "$WORK/BBS/BULL/TODAY.TXT"

# Run by another user, a configuration of someone else is read as before.
rm -f "$SHARED"/*
roots_config kalendix.cfg 644
chmod 777 "$WORK/BBS/BULL"
run_kalendix_as $NOBODY kalendix.cfg
expect_status 0 "another user reading root's configuration"
finish "configuration safety"
