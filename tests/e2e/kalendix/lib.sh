# Shared helpers of kalendix's end-to-end tests: a temporary directory, a fixed date, the
# configuration files and the screens as kalendix prints them through a pipe.
set -euo pipefail

KALENDIX=$(realpath "$1")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(realpath "$(mktemp -d)")
trap 'rm -rf "$WORK"' EXIT
FIXED_DATE='1998-01-05 12:00:00'
SKIP=77
mkdir -p "$WORK/start" "$WORK/BBS/BULL"

# Runs its arguments at the fixed date, in the same process: through libfaketime, or through
# the fixed-clock library that the sanitizer build names in KALENDIX_FIXED_CLOCK.
AT_FIXED_DATE=$WORK/at-fixed-date
if [ -n "${KALENDIX_FIXED_CLOCK:-}" ]; then
  clock_library=$KALENDIX_FIXED_CLOCK
  clock_setting="KALENDIX_FIXED_TIME=$(date -d "$FIXED_DATE" +%s)"
else
  [ -f "${KALENDIX_LIBFAKETIME:-}" ] ||
    { echo "FAIL: libfaketime not found (Debian package faketime)" >&2; exit 1; }
  clock_library=$KALENDIX_LIBFAKETIME
  clock_setting="FAKETIME='@$FIXED_DATE'"
fi
cat >"$AT_FIXED_DATE" <<SCRIPT
#!/usr/bin/env bash
LD_PRELOAD="\${LD_PRELOAD:+\$LD_PRELOAD:}$clock_library" $clock_setting exec "\$@"
SCRIPT
chmod 755 "$AT_FIXED_DATE"
cd "$WORK/start"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The DOS spelling of a host path: C: and backslashes.
dos_path() {
  local path=$1
  printf 'C:%s' "${path//\//\\}"
}

BULLETIN_DIR=$(dos_path "$WORK/BBS/BULL")

# Writes the values given, one per CR LF line.
write_config() {
  local file=$1
  shift
  : >"$file"
  local value
  for value in "$@"; do
    printf '%s\r\n' "$value" >>"$file"
  done
}

# The thirteen values of the German example (bulletinDir in the temporary directory).
german_values() {
  GERMAN=(Tagesinfo reserved "$BULLETIN_DIR" TODAY.TXT D 24.12 Weihnachten @X07
    '@X0BViel Spass beim Lesen!' @X07 @X09 @X0E @X0F)
}
german_values

# Runs kalendix at the fixed date with the arguments given; the screen goes to $WORK/screen,
# the exit code to $status. stderr must stay empty (no exception, no sanitizer report).
run_kalendix() {
  set +e
  "$AT_FIXED_DATE" "$KALENDIX" "$@" >"$WORK/screen" 2>"$WORK/stderr" </dev/null
  status=$?
  set -e
  if [ -s "$WORK/stderr" ]; then
    cat "$WORK/stderr" >&2
    fail "kalendix $* wrote to stderr"
  fi
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "${2:-kalendix}: exit code $status, expected $1"
}

RULE=$(printf '═%.0s' {1..79})

# The error banner as the plain-text screen shows it (rows 8 to 14, trailing blanks removed).
banner_rows() {
  printf '%17s%s\n' '' ' ####### ######  ######   #####  ######     ##'
  printf '%18s%s\n' '' ' ##   #  ##  ##  ##  ## ##   ##  ##  ##    ##'
  printf '%18s%s\n' '' ' ##      ##  ##  ##  ## ##   ##  ##  ##    ##'
  printf '%18s%s\n' '' ' ####    #####   #####  ##   ##  #####     ##'
  printf '%18s%s\n' '' ' ##      ####    ####   ##   ##  ####      ##'
  printf '%18s%s\n' '' ' ##   #  ## ##   ## ##  ##   ##  ## ##'
  printf '%17s%s\n' '' ' ####### ###  ## ###  ##  #####  ###  ##    ##'
}

# A failure screen with its first line and its row 20; row 2 (the notice) is left out.
failure_screen() {
  local first=$1 row20=$2
  printf '%s\n' "$first"
  printf '\n%.0s' {3..7}
  banner_rows
  printf '\n%.0s' {15..19}
  printf '%s\n' "$row20"
}

error_screen() {
  failure_screen 'KALENDIX v1.0 ■ Utility for the TriBBS Bulletin Board System.' \
    "$(printf '%24sEs ist Fehler %s aufgetreten !' '' "$1")"
}

missing_config_screen() {
  failure_screen 'KALENDIX v1.0 ■ Bulletin utility for TriBBS Bulletin Board Systems.' \
    "$(printf '%21sConfigurations file %s not found!' '' "$1")"
}

# Compares the screen of the last run, without its notice row, with the expected text.
expect_screen() {
  local expected=$1 what=$2
  local notice
  notice=$(sed -n 2p "$WORK/screen")
  [ -n "$notice" ] && [ "${#notice}" -le 35 ] || fail "$what: notice row '$notice'"
  if ! diff -u <(printf '%s\n' "$expected") <(sed 2d "$WORK/screen") >&2; then
    fail "$what: screen differs"
  fi
}

# A bulletin compared with a fixture, all bytes but the first 57 of line 19 (the credit text).
expect_bulletin() {
  local file=$1 fixture=$2 size=$3
  [ -f "$file" ] || fail "no bulletin $file"
  [ "$(stat -c %s "$file")" -eq "$size" ] || fail "$file has $(stat -c %s "$file") bytes, expected $size"
  local blanks
  blanks=$(printf '%57s' '')
  if ! cmp <(LC_ALL=C sed "19s/^.\{57\}/$blanks/" "$file") "$fixture"; then
    fail "$file differs from $fixture"
  fi
}
