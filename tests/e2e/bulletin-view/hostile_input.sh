#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Display files with malformed codes, every control byte, the upper half of the code page and
# HTML's own characters: what each shows in a terminal and on a page, and that nothing of the
# file reaches the terminal as a control character or the page as markup.
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || skip "no python3"

# Shows the file $1, named $3 in failures, both ways and expects the cells $2 from each.
expect_shown() {
  local file=$1 expected=$2 what=$3
  run_view "$file" --ansi
  expect_success "$what --ansi"
  expect_cells "$what --ansi" ansi "$WORK/stdout" "$expected"
  run_view "$file" --html
  expect_success "$what --html"
  expect_cells "$what --html" html "$WORK/stdout" "$expected"
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$WORK/stdout" &&
    fail "$what: a control byte in the page"
  return 0
}

# The file's bytes (a printf format) and the cells they show as.
CASES=(
  '@X'                      '{07}@X'
  'a@X1'                    '{07}a@X1'
  '@XG1ab'                  '{07}@XG1ab'
  '@x1Eab'                  '{07}@x1Eab'
  '@X 1E'                   '{07}@X 1E'
  '@@X1Ea'                  '{07}@{1E}a'
  '@X1e@X0ba'               '{0B}a'
  '@X1Ea@X00@X4Fb@XFFc'     '{1E}a{4F}b{1E}c'
  '@X1Ea@XFFb'              '{1E}a{07}b'
  '@X8Cblink'               '{8C}blink'
  '@X\r\n1E'                '{07}@X\n{07}1E'
  '\r\n\r\n@X0Ex'           '\n\n{0E}x'
  'a\nb\rc'                 '{07}a◙b♪c'
  '\033[2J\033]0;t\007\x9b31m' '{07}←[2J←]0;t•¢31m'
  '<b>&amp;"x" '"'"'y'"'"'</b>' '{07}<b>&amp;"x" '"'"'y'"'"'</b>'
  '<script>alert(1)</script>' '{07}<script>alert(1)</script>'
)
for ((i = 0; i < ${#CASES[@]}; i += 2)); do
  # shellcheck disable=SC2059 # the cases are printf formats
  printf "${CASES[i]}" >"$WORK/case.txt"
  expect_shown "$WORK/case.txt" "$(printf '%b' "${CASES[i + 1]}")" "$(printf %q "${CASES[i]}")"
done

# Bytes 00h-1Fh, 7Fh and 80h-FFh in one line: the pictures of the code page (00h a blank), then
# its upper half as the C library's code page 437 has it.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(32)) + bytes(range(127, 256)))' \
  >"$WORK/bytes.txt"
upper=$(python3 -c 'print(bytes(range(128, 256)).decode("cp437"))')
expect_shown "$WORK/bytes.txt" "{07} ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂$upper" "every byte"
echo "hostile input: ok"
