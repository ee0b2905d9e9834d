#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# lintian on a set of built packages, pedantic too: no tag at all beyond the overridden ones.
# spelling-error-in-binary is left out: it reads words in the programs' bytes where the compiler
# and linker happen to lay texts and code side by side, which differs from one architecture to
# the next (no override could hold on all of them), and the texts themselves are the programs'
# own, checked byte for byte by the tests.
#   tests/e2e/package/lintian.sh CHANGES-FILE
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
       --suppress-tags spelling-error-in-binary "$1" >"$log" 2>&1; then
  grep -v '^running with root privileges' "$log" >&2
  echo "lintian reports tags on $1" >&2
  exit 1
fi
