#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Names beyond ASCII in the command tail and in directories, and --help and --version.
source "$(dirname "$0")/lib.sh"

# The command tail comes as UTF-8 and is upper-cased in code page 437; the file is found in
# any case of its letters.
for name in täglich.cfg ÄRGER.cfg Æble.cfg Øl.cfg århus.cfg; do
  write_config "$name" "${GERMAN[@]}"
  run_kalendix "$name"
  expect_status 0 "configuration $name"
  rm "$name"
done
run_kalendix fehlt-ä.cfg
expect_status 1 "missing fehlt-ä.cfg"
expect_screen "$(missing_config_screen FEHLT-Ä.CFG)" "missing fehlt-ä.cfg"
expect_notice "kalendix: configuration file not found: fehlt-ä.cfg" "missing fehlt-ä.cfg"

# A bulletinDir in code page 437 finds the host's UTF-8 directory of that name in any case;
# the bulletin that is created keeps the configuration's bytes as its name.
values=("${GERMAN[@]}")
for pair in 'täglich:T\x8eGLICH' 'Ärger:\x84RGER' 'æble:\x91BLE' 'århus:\x8fRHUS'; do
  host=${pair%%:*}
  mkdir "$WORK/BBS/$host"
  values[2]="$(dos_path "$WORK/BBS")\\$(printf '%b' "${pair#*:}")"
  values[3]=$(printf 'B\x9aLL.TXT')  # BÜLL.TXT
  write_config KALENDIX.CFG "${values[@]}"
  run_kalendix
  expect_status 0 "bulletinDir $host"
  expect_bulletin "$WORK/BBS/$host/${values[3]}" "$HERE/german_example.txt" 768
  grep -q "erstellt\.$" "$WORK/screen" || fail "bulletinDir $host: no report"
done
grep -q "File .*\\\\ÅRHUS\\\\BÜLL.TXT erstellt\." "$WORK/screen" || fail "the report does not show ÅRHUS\\BÜLL.TXT"

# --help and --version alone answer on standard output; with more words they are a file name.
for option in --help --version; do
  run_kalendix "$option"
  expect_status 0 "$option"
done
grep -q -x -E 'kalendix \(bbs-door-kit\) [0-9]+(\.[0-9]+)+' "$WORK/screen" || fail "--version printed: $(cat "$WORK/screen")"
run_kalendix --help
grep -q '^Usage: kalendix \[CONFIGURATION-FILE\]$' "$WORK/screen" || fail "--help printed: $(cat "$WORK/screen")"
run_kalendix --help x
expect_status 1 "--help x"
expect_notice "kalendix: configuration file not found: --help x" "--help x"
finish "names and arguments"
