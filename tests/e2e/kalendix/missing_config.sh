#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The missing-configuration screen and exit code 1, and how the command tail names the file.
source "$(dirname "$0")/lib.sh"

run_kalendix
expect_status 1 "no KALENDIX.CFG"
expect_screen "$(missing_config_screen KALENDIX.CFG)" "no KALENDIX.CFG"

run_kalendix '  nothere.cfg'
expect_status 1 "missing nothere.cfg"
expect_screen "$(missing_config_screen NOTHERE.CFG)" "missing nothere.cfg"

# Further words stay part of the name: "a.cfg b" is A.CFG B, which does not exist.
write_config a.cfg "${GERMAN[@]}"
run_kalendix a.cfg b
expect_status 1 "a.cfg b"
expect_screen "$(missing_config_screen 'A.CFG B')" "a.cfg b"
[ ! -e "$WORK/BBS/BULL/TODAY.TXT" ] || fail "a.cfg b wrote a bulletin"

# Leading blanks go, the name is upper-cased and then found whatever its spelling on disk.
write_config my.cfg "${GERMAN[@]}"
run_kalendix '  my.cfg'
expect_status 0 "'  my.cfg'"
[ -f "$WORK/BBS/BULL/TODAY.TXT" ] || fail "'  my.cfg' wrote no bulletin"
rm "$WORK/BBS/BULL/TODAY.TXT"

# Without an argument KALENDIX.CFG of the working directory is read, in any spelling.
mv my.cfg kalendix.cfg
run_kalendix
expect_status 0 "kalendix.cfg found as KALENDIX.CFG"
[ -f "$WORK/BBS/BULL/TODAY.TXT" ] || fail "no bulletin from kalendix.cfg"
rm kalendix.cfg "$WORK/BBS/BULL/TODAY.TXT"

# A directory, a dot file or a file marked hidden or system does not count.
mkdir KALENDIX.CFG
run_kalendix
expect_status 1 "KALENDIX.CFG is a directory"
rmdir KALENDIX.CFG

write_config .hidden.cfg "${GERMAN[@]}"
run_kalendix .hidden.cfg
expect_status 1 "dot file"
expect_screen "$(missing_config_screen .HIDDEN.CFG)" "dot file"

for attributes in 0x2 0x4 0x22; do
  write_config KALENDIX.CFG "${GERMAN[@]}"
  if setfattr -n user.DOSATTRIB -v "\"$attributes\"" KALENDIX.CFG 2>/dev/null; then
    run_kalendix
    expect_status 1 "DOSATTRIB $attributes"
  fi
  rm KALENDIX.CFG
done
[ ! -e "$WORK/BBS/BULL/TODAY.TXT" ] || fail "a missing configuration wrote a bulletin"

# A symbolic link counts as the file it points to; a path in the argument works.
write_config "$WORK/real.cfg" "${GERMAN[@]}"
ln -s "$WORK/real.cfg" link.cfg
run_kalendix link.cfg
expect_status 0 "link to a configuration"
run_kalendix "$(dos_path "$WORK/REAL.CFG")"
expect_status 0 "configuration named by a DOS path"
echo "missing configuration: ok"
