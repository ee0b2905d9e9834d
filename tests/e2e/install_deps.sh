#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# .ci/install-deps as a normal user meets it, on a copy with a package list of its own: it names
# what is missing of the groups asked for (build takes every build-... group) in the line to run
# as root, with sudo only where sudo is installed and su -c otherwise; nothing missing, nothing
# said; an unknown group refused. And examples/run asks for kalendix's build group alone, a
# compiler and CMake.
# shellcheck disable=SC2154  # $work is set by temporary_folder (tests/e2e/lib.sh)
source "$(dirname "$0")/lib.sh"
tree=$(cd "$(dirname "$0")/../.." && pwd)

temporary_folder work
mkdir -p "$work/.ci" "$work/bin"
cp "$tree/.ci/install-deps" "$work/.ci/"
cat >"$work/.ci/debian-packages" <<'LIST'
# A list for the test: bash is installed, the others are not.
[build-kalendix]
bash
bbs-door-kit-test-absent-one

[build-other]
bbs-door-kit-test-absent-two

[test]
bash
LIST
# A PATH with the tools the script uses, and an id that says the user is not root.
for tool in awk grep dirname dpkg-query; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
chmod 755 "$work/bin/id"
bash=$(command -v bash)
run() {  # run GROUP...: install-deps as a normal user; its standard error in $work/err, exit code in rc
  rc=0
  PATH="$work/bin" "$bash" "$work/.ci/install-deps" "$@" >"$work/out" 2>"$work/err" || rc=$?
}
expect() {  # expect WHAT CODE LINE...: the exit code and the lines of standard error
  local what=$1 code=$2
  shift 2
  [ "$rc" -eq "$code" ] || fail "$what: exit code $rc, expected $code ($(cat "$work/err"))"
  [ "$(cat "$work/err")" = "$(printf '%s\n' "$@")" ] || fail "$what: standard error is: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$what: standard output: $(cat "$work/out")"
}

run build-kalendix
expect "without sudo" 1 "These Debian packages are missing. Install them as root (su -c asks for root's password):" \
  "  su -c 'apt-get update && apt-get install -y --no-install-recommends bbs-door-kit-test-absent-one'"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/sudo"
chmod 755 "$work/bin/sudo"
run build-kalendix
expect "with sudo" 1 "These Debian packages are missing. Install them with:" \
  "  sudo apt-get update && sudo apt-get install -y --no-install-recommends bbs-door-kit-test-absent-one"
run build
expect "build" 1 "These Debian packages are missing. Install them with:" \
  "  sudo apt-get update && sudo apt-get install -y --no-install-recommends bbs-door-kit-test-absent-one bbs-door-kit-test-absent-two"
run test
expect "nothing missing" 0
run nosuch
[ "$rc" -eq 2 ] && grep -q 'no group named nosuch' "$work/err" || fail "an unknown group: exit code $rc, $(cat "$work/err")"

# examples/run installs kalendix's build group, and that group is a compiler and CMake.
grep -qx 'bash .ci/install-deps build-kalendix' "$tree/examples/run" || fail "examples/run asks for other groups"
group=$(awk '/^\[/ { group = $0; next } group == "[build-kalendix]" && NF && !/^#/ { print $1 }' "$tree/.ci/debian-packages" | tr '\n' ' ')
[ "$group" = "build-essential cmake " ] || fail "kalendix's build group: $group"
echo "ok: install-deps"
