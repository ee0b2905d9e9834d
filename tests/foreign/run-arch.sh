#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The suite on two foreign architectures, built with Debian's compilers and multiarch packages:
# i386 (32-bit) built with its own libraries and every test run natively, and s390x (64-bit,
# big-endian) cross-built without the optional libraries, which its multiarch packages may not
# install beside the build machine's, with GoogleTest built from Debian's source, its tests run
# under qemu-user. An architecture whose packages cannot be installed is skipped, saying why.
#   tests/foreign/run-arch.sh [JOBS [ARCHITECTURE...]]   (i386 and s390x without a name)
# shellcheck disable=SC2030,SC2031  # each build exports its own PKG_CONFIG_LIBDIR, in a subshell
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
jobs=${1:-$(nproc)}
shift || true
font=/usr/share/consolefonts/iso01a-8x8.psf.gz
common=(-DBUILD_TESTING=ON -DBBS_WERROR=ON -DBBS_BIOS_FONT="$font" -DBBS_SANITIZE=OFF -DBBS_FUZZ=OFF
        -DBBS_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)

source tests/steps.sh

# foreign_tests DIR WHAT CTEST-OPTION...: the tests of a foreign build.
foreign_tests() {
  local dir=$1 what=$2
  shift 2
  run_tests "$dir" "$what" "$dir/test-log.txt" --test-dir "$dir" --output-on-failure --no-tests=error "$@"
}

# i386: the compiler and libraries of Debian's i386 architecture; its programs run on this
# kernel as they are.
i386() {
  local started=$SECONDS
  if ! bash .ci/install-deps cross-i386 >/dev/null 2>&1; then
    echo "i386: skipped (the packages of [cross-i386] in .ci/debian-packages do not install here)"
    return
  fi
  (
    export PKG_CONFIG_LIBDIR=/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig
    build build-i386 "i386 build" i686-linux-gnu-g++ -S . -B build-i386 "${common[@]}" \
      -DCMAKE_CXX_COMPILER=i686-linux-gnu-g++
    # The README's pictures are made through the build machine's faketime, whose library an
    # i386 kalendix cannot load; the normal build checks them.
    foreign_tests build-i386 "i386 (native)" -LE fuzz -E '^docs_pictures$'
  )
  echo "i386: done in $((SECONDS - started)) s"
}

# Lets the kernel start s390x programs through qemu-user (binfmt_misc), as Debian's
# qemu-user-static registers it where systemd-binfmt runs; true when it can.
s390x_programs_start() {
  local entry=/proc/sys/fs/binfmt_misc
  [ -e "$entry/qemu-s390x" ] && return 0
  [ "$(id -u)" -eq 0 ] || return 1
  [ -e "$entry/register" ] || mount -t binfmt_misc binfmt_misc "$entry" 2>/dev/null || return 1
  grep -m 1 '^:' /usr/lib/binfmt.d/qemu-s390x.conf >"$entry/register" 2>/dev/null || return 1
}

# s390x: Debian's cross compiler, GoogleTest built from its source with it, the libraries that
# s390x lacks here left out; tests run under qemu-s390x-static.
s390x() {
  local started=$SECONDS dir=build-s390x
  if ! bash .ci/install-deps cross-s390x >/dev/null 2>&1; then
    echo "s390x: skipped (the packages of [cross-s390x] in .ci/debian-packages do not install here)"
    return
  fi
  local toolchain=$PWD/tests/foreign/s390x.cmake gtest=$PWD/$dir/googletest
  mkdir -p "$dir"
  if ! { cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/installed" &&
         cmake --build "$gtest/build" -j "$jobs" --target install; } >"$dir/googletest-log.txt" 2>&1; then
    tail -n 40 "$dir/googletest-log.txt"
    echo "FAILED: GoogleTest did not build for s390x (full log: $dir/googletest-log.txt)"
    exit 1
  fi
  local no_libraries
  no_libraries=$(mktemp -d)
  (
    export PKG_CONFIG_LIBDIR=$no_libraries
    build "$dir" "s390x build" s390x-linux-gnu-g++ -S . -B "$dir" "${common[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DGTest_DIR="$(dirname "$(find "$gtest/installed" -name GTestConfig.cmake | head -n 1)")"
    export BBS_EMULATOR=qemu-s390x-static
    if s390x_programs_start; then
      foreign_tests "$dir" "s390x (qemu-user)" -LE fuzz
    else
      echo "s390x: the end-to-end tests are left out: the kernel cannot start s390x programs" \
           "(binfmt_misc cannot be mounted or written here)"
      foreign_tests "$dir" "s390x (qemu-user, unit tests)" -LE 'fuzz|e2e'
    fi
  )
  rmdir "$no_libraries"
  echo "s390x: done in $((SECONDS - started)) s"
}

architectures=("$@")
[ ${#architectures[@]} -gt 0 ] || architectures=(i386 s390x)
for architecture in "${architectures[@]}"; do
  case $architecture in
    i386 | s390x) "$architecture" ;;
    *) echo "run-arch.sh: no step for the architecture $architecture" >&2; exit 2 ;;
  esac
done
