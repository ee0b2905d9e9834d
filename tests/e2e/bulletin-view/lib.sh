# SPDX-License-Identifier: GPL-2.0-or-later
# Shared helpers of bulletin-view's end-to-end tests: a temporary directory, the program run on
# real files, and its output read back into coloured cells.
# shellcheck shell=bash
# shellcheck disable=SC2034  # its values are used by the scripts that source it
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../lib.sh"
FIXTURES=$(cd "$HERE/../kalendix" && pwd)  # kalendix's example bulletins, byte for byte
temporary_folder WORK
VIEW=$1
cd "$WORK"

# Runs bulletin-view with the arguments given; leaves $status, $WORK/stdout and $WORK/stderr.
run_view() {
  set +e
  "$VIEW" "$@" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null
  status=$?
  set -e
  if grep -q -E 'runtime error|Sanitizer|terminate called' "$WORK/stderr" || [ "$status" -gt 128 ]; then
    cat "$WORK/stderr" >&2
    fail "bulletin-view $*: exit code $status, with a sanitizer report, an exception or a signal"
  fi
}

# Expects the last run to have succeeded without a word on standard error.
expect_success() {
  [ "$status" -eq 0 ] || fail "$1: exit code $status: $(cat "$WORK/stderr")"
  [ ! -s "$WORK/stderr" ] || fail "$1: a successful run wrote to standard error: $(cat "$WORK/stderr")"
}

# Expects the last run to have failed with exit code $1, nothing on standard output and the one
# line $2 on standard error.
expect_failure() {
  local code=$1 line=$2 what=$3
  [ "$status" -eq "$code" ] || fail "$what: exit code $status, expected $code"
  [ ! -s "$WORK/stdout" ] || fail "$what: a failed run wrote to standard output"
  [ "$(head -n 1 "$WORK/stderr")" = "$line" ] ||
    fail "$what: standard error says '$(head -n 1 "$WORK/stderr")', expected '$line'"
}

# The cells of a file read back in the way $1 (ansi, html, expected) names; see cells.py.
cells() {
  python3 "$HERE/cells.py" "$1" "$2"
}

# Expects the cells of $3 read as $2 to be the text $4 (runs as cells.py writes them).
expect_cells() {
  local what=$1 mode=$2 file=$3 expected=$4
  local got
  got=$(cells "$mode" "$file") || fail "$what: the output could not be read back"
  if ! diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$got") >&2; then
    fail "$what: the cells differ"
  fi
}
