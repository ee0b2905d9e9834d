# SPDX-License-Identifier: GPL-2.0-or-later
# The steps of the test suite, shared by tests/run and tests/foreign/run-arch.sh: a build
# configured and built with its logs in its own folder, its tests run with a summary (and the
# output of whatever failed), and a script step with its log. Each prints one line when it
# passes, and shows what failed and exits when it does not. Needs $jobs.
# shellcheck shell=bash

: "${jobs:?steps.sh needs \$jobs, the number of parallel jobs}"

# A cache made with another compiler is started afresh: changing the compiler of an existing
# cache makes CMake drop the options given with it.
forget_other_compiler() {
  local dir=$1 compiler=$2 cached
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  # The cache keeps the name as given (g++) or as found (/usr/bin/g++).
  if [ -n "$cached" ] && [ "$(command -v "$cached")" != "$(command -v "$compiler")" ]; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
}

# build DIR WHAT COMPILER CMAKE-ARGUMENT...: configures the build in DIR with the arguments (a
# --preset, or -S, -B and options) and builds it, logs in DIR; on failure shows the errors.
build() {
  local dir=$1 what=$2 compiler=$3
  shift 3
  build_targets "$dir" "$what" "$compiler" -- "$@"
}

# build_targets DIR WHAT COMPILER BUILD-OPTION... -- CMAKE-ARGUMENT...: the same, with options
# of cmake --build (--target NAME).
build_targets() {
  local dir=$1 what=$2 compiler=$3 options=()
  shift 3
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  mkdir -p "$dir"
  forget_other_compiler "$dir" "$compiler"
  local started=$SECONDS
  if ! { cmake "$@" && cmake --build "$dir" -j "$jobs" "${options[@]}"; } >"$dir/build-log.txt" 2>&1; then
    grep -E -B2 -A8 'error|Error' "$dir/build-log.txt" | head -n 80 || tail -n 40 "$dir/build-log.txt"
    echo "FAILED: $what did not build (full log: $dir/build-log.txt)"
    exit 1
  fi
  echo "$what: built in $((SECONDS - started)) s"
}

# run_tests DIR WHAT LOG CTEST-ARGUMENT...: runs the tests (a --preset, or --test-dir DIR and
# options); prints ctest's summary and a line for each skip, and on failure the output of each
# failed test.
run_tests() {
  local dir=$1 what=$2 log=$3
  shift 3
  if ctest "$@" -j "$jobs" >"$log" 2>&1; then
    echo "$what: $(grep -E 'tests passed' "$log")"
    skipped "$log" "$dir/Testing/Temporary/LastTest.log"
    return
  fi
  awk '/\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception|\*\*\*Not Run/ { show = 1; print; next }
       /^ *[0-9]+\/[0-9]+ Test +#/ || /^ +Start +[0-9]+:/ { show = 0 }
       show' "$log"
  sed -n '/tests passed/,$p' "$log"
  echo "FAILED: $what (full log: $log)"
  exit 1
}

# skipped LOG LAST-TEST-LOG: one line for each test that skipped, with the reason it gave: for a
# GoogleTest case the message after "Skipped", for a script its last line that speaks of a skip.
skipped() {
  local names
  names=$(sed -n '/The following tests did not run:/,/^$/p' "$1" |
          sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p')
  [ -n "$names" ] || return 0
  SKIPPED_NAMES=$names awk '
    BEGIN { count = split(ENVIRON["SKIPPED_NAMES"], wanted, "\n"); for (i = 1; i <= count; i++) skip[wanted[i]] = 1 }
    /^[0-9]+\/[0-9]+ Test: / { test = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", test); said = ""; gtest = ""; next }
    /^Output:$/ { output = 1; getline; next }
    /^<end of output>$/ { output = 0; if (test in skip) why[test] = gtest != "" ? gtest : said; next }
    !output { next }
    after_gtest { gtest = $0; after_gtest = 0; next }
    /: Skipped$/ { after_gtest = gtest == ""; next }
    tolower($0) ~ /skip/ { said = $0; sub(/^[Ss][Kk][Ii][Pp]: */, "", said) }
    END {
      for (i = 1; i <= count; i++)
        printf "  skipped: %s: %s\n", wanted[i], why[wanted[i]] != "" ? why[wanted[i]] : "(gave no reason)"
    }' "$2"
}

# script_step WHAT LOG SCRIPT ARGUMENT...: runs a test script with its output in LOG; says what
# it passed or why it skipped (exit 77), or shows the end of LOG and fails. A script has half an
# hour (the clean room, the longest, takes about four minutes on two cores), then it is stopped.
script_step() {
  local what=$1 log=$2 status=0
  shift 2
  timeout --kill-after=30 1800 bash "$@" >"$log" 2>&1 || status=$?
  case $status in
    0) echo "$what: $(tail -n 1 "$log" | sed "s/^ok: //; s/^$what: //")" ;;
    77) echo "$what: skipped ($(tail -n 1 "$log"))" ;;
    *) tail -n 60 "$log"; echo "FAILED: $what (full log: $log)"; exit 1 ;;
  esac
}

# debian_flags: the CMake options that give a build the flags of the Debian package
# (dpkg-buildflags with the settings that debian/rules exports).
debian_flags() {
  local settings cppflags cxxflags ldflags
  mapfile -t settings < <(sed -n 's/^export \(DEB_[A-Z_]*\) = \(.*\)$/\1=\2/p' debian/rules)
  cppflags=$(env "${settings[@]}" dpkg-buildflags --get CPPFLAGS)
  cxxflags=$(env "${settings[@]}" dpkg-buildflags --get CXXFLAGS)
  ldflags=$(env "${settings[@]}" dpkg-buildflags --get LDFLAGS)
  printf '%s\n' "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags"
}
