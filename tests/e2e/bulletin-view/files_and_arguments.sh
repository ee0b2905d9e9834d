#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What bulletin-view refuses and how: usage, unreadable and oversized files, a failing standard
# output; and what it reads besides regular files.
source "$(dirname "$0")/lib.sh"

USAGE='usage: bulletin-view [FILE] [--ansi | --html [--fragment | --title TEXT] | --text]'
printf '@X0Ehi\r\n' >T.TXT

# Arguments refused with exit code 2, the reason and the usage.
BAD=(
  'T.TXT T.TXT'               'one FILE only'
  'T.TXT --colour'            'unknown option --colour'
  'T.TXT --ansi --html'       'choose one of --ansi, --html and --text'
  'T.TXT --fragment'          '--fragment goes with --html'
  'T.TXT --html --title'      '--title wants the TEXT of the title'
  'T.TXT --title T'           '--title goes with --html, without --fragment'
)
for ((i = 0; i < ${#BAD[@]}; i += 2)); do
  read -r -a args <<<"${BAD[i]}"
  run_view "${args[@]}"
  expect_failure 2 "bulletin-view: ${BAD[i + 1]}" "arguments '${BAD[i]}'"
  [ "$(sed -n 2p "$WORK/stderr")" = "$USAGE" ] || fail "arguments '${BAD[i]}': no usage"
done

run_view --help
expect_success --help
grep -qxF "$USAGE" "$WORK/stdout" || fail "--help shows no usage"
run_view --version
expect_success --version
grep -qx 'bulletin-view (bbs-door-kit) [0-9.]*' "$WORK/stdout" || fail "--version: $(cat "$WORK/stdout")"

# Files that cannot be shown: exit code 1 and the file named with the reason.
mkdir DIR
head -c $((1024 * 1024 + 1)) /dev/zero >BIG.TXT
run_view MISSING.TXT
expect_failure 1 'bulletin-view: MISSING.TXT: No such file or directory' "a missing file"
run_view DIR --html
expect_failure 1 'bulletin-view: DIR: Is a directory' "a directory"
run_view BIG.TXT
expect_failure 1 'bulletin-view: BIG.TXT: larger than 1 MiB' "a file above 1 MiB"
head -c $((1024 * 1024)) /dev/zero >BIG.TXT
run_view BIG.TXT --text
expect_success "a file of 1 MiB"
[ "$(wc -l <"$WORK/stdout")" -eq 1 ] || fail "a file of 1 MiB of zero bytes is not one line"
# An endless input is cut off at the limit, not read until the memory is full. Root reads no
# named device, only its own descriptors.
if [ "$(id -u)" -eq 0 ]; then
  run_view /dev/zero
  expect_failure 1 'bulletin-view: /dev/zero is a device; root reads none' "a device, as root"
  set +e
  "$VIEW" /dev/stdin </dev/zero >"$WORK/stdout" 2>"$WORK/stderr"
  status=$?
  set -e
  expect_failure 1 'bulletin-view: /dev/stdin: larger than 1 MiB' "an endless input"
else
  run_view /dev/zero
  expect_failure 1 'bulletin-view: /dev/zero: larger than 1 MiB' "an endless device"
fi

# Standard input and a pipe are files too.
set +e
"$VIEW" /dev/stdin --text <T.TXT >"$WORK/stdout" 2>"$WORK/stderr"
status=$?
set -e
expect_success "standard input"
[ "$(cat "$WORK/stdout")" = hi ] || fail "standard input shows '$(cat "$WORK/stdout")'"

# A standard output that fails is reported, not taken for success.
if [ -w /dev/full ]; then
  set +e
  "$VIEW" T.TXT --html >/dev/full 2>"$WORK/stderr"
  status=$?
  set -e
  : >"$WORK/stdout"
  expect_failure 1 'bulletin-view: standard output: No space left on device' "a full standard output"
else
  echo "skipped: no /dev/full"
  exit $SKIP
fi
echo "files and arguments: ok"
