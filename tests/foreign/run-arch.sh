#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The suite on foreign architectures, built with Debian's compilers and multiarch packages:
# i386 (32-bit) built with its own libraries and every test run natively; s390x (64-bit,
# big-endian) cross-built without the optional libraries, which its multiarch packages may not
# install beside the build machine's, with GoogleTest built from Debian's source, its tests run
# under qemu-user; riscv64 and armel cross-built the same way, kalendix with its tests; arm64
# with its multiarch libraries, promoscreen and its tools run under qemu-user and their outputs
# compared with the build machine's. An architecture whose packages cannot be installed is
# skipped, saying why.
#   tests/foreign/run-arch.sh [JOBS [ARCHITECTURE...]]   (all five without a name)
# shellcheck disable=SC2030,SC2031  # each build exports its own PKG_CONFIG_LIBDIR, in a subshell
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
jobs=${1:-$(nproc)}
shift || true
# Every build takes the options of the foreign preset (CMakePresets.json), with its own compiler
# or toolchain file and its own folder.
common=(--preset foreign)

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

# arm64: Debian's cross compiler with arm64's multiarch libraries, so that promoscreen, its tools
# and the renderer are built; under qemu-user the unit tests and the integrity test run, and the
# programs' message and frames are compared with those of the build machine's build in build/.
arm64() {
  local started=$SECONDS dir=build-arm64
  if ! bash .ci/install-deps cross-arm64 >/dev/null 2>&1; then
    echo "arm64: skipped (the packages of [cross-arm64] in .ci/debian-packages do not install here)"
    return
  fi
  (
    export PKG_CONFIG_LIBDIR=/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig
    # The web page is the same on every architecture: the normal build makes it.
    build "$dir" "arm64 build (multiarch libraries)" aarch64-linux-gnu-g++ -S . -B "$dir" \
      "${common[@]}" -DBBS_WEB_PAGE=OFF -DCMAKE_TOOLCHAIN_FILE="$PWD/tests/foreign/arm64.cmake"
    BBS_EMULATOR=$(emulator arm64)
    export BBS_EMULATOR
    foreign_tests "$dir" "arm64 (qemu-user, unit tests)" -LE 'fuzz|e2e'
    run_tests "$dir" "arm64 (qemu-user, integrity)" "$dir/integrity-log.txt" --test-dir "$dir" \
      --output-on-failure --no-tests=error -R '^promoscreen_e2e_integrity$'
    script_step "arm64 outputs" "$dir/same-outputs-log.txt" tests/foreign/same-outputs.sh "$dir" build "$BBS_EMULATOR"
  )
  cross_packages arm64
  echo "arm64: done in $((SECONDS - started)) s"
}

# cross_packages ARCH: the Debian packages cross-built for ARCH as Debian's cross-builds do
# (dpkg-buildpackage -a ARCH -Pcross,nocheck) in a copy of the tree, and lintian on them; skipped
# with the reason where ARCH's build dependencies are not installed (the [cross-ARCH] group).
cross_packages() {
  local architecture=$1 started=$SECONDS dir=build-$1/packages
  rm -rf "$dir"
  mkdir -p "$dir/bbs-door-kit"
  if ! dpkg-checkbuilddeps -a "$architecture" >"$dir/deps-log.txt" 2>&1; then
    echo "$architecture packages: skipped ($(tail -n 1 "$dir/deps-log.txt"))"
    return
  fi
  tar --exclude='./build*' --exclude='./.git' --exclude='./obj-*' --exclude='./debian/.debhelper' \
    -cf - . | tar -C "$dir/bbs-door-kit" -xf -
  if ! (cd "$dir/bbs-door-kit" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
          dpkg-buildpackage -us -uc -b -a "$architecture" -Pcross,nocheck) >"$dir/build-log.txt" 2>&1; then
    tail -n 40 "$dir/build-log.txt"
    echo "FAILED: the $architecture packages did not build (full log: $dir/build-log.txt)"
    exit 1
  fi
  bash tests/e2e/package/lintian.sh "$dir"/bbs-door-kit_*_"$architecture".changes ||
    { echo "FAILED: lintian on the $architecture packages"; exit 1; }
  rm -rf "$dir/bbs-door-kit"
  echo "$architecture packages: cross-built and lintian clean in $((SECONDS - started)) s"
}

# googletest DIR TOOLCHAIN: GoogleTest built from Debian's source with the toolchain, installed
# in DIR/googletest/installed; prints the folder of its CMake package.
googletest() {
  local dir=$1 toolchain=$2 gtest=$PWD/$1/googletest
  mkdir -p "$dir"
  if ! { cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/installed" &&
         cmake --build "$gtest/build" -j "$jobs" --target install; } >"$dir/googletest-log.txt" 2>&1; then
    tail -n 40 "$dir/googletest-log.txt" >&2
    echo "FAILED: GoogleTest did not build for $dir (full log: $dir/googletest-log.txt)" >&2
    exit 1
  fi
  dirname "$(find "$gtest/installed" -name GTestConfig.cmake | head -n 1)"
}

# cross_libc ARCH TRIPLET WHAT END-TO-END [TARGET...]: Debian's cross compiler for ARCH and its
# cross C library (the [cross-ARCH] group), GoogleTest built from its source with it, the
# optional libraries left out; the TARGETs built (all without a name) and their unit tests run
# under qemu-user, and the end-to-end tests whose names END-TO-END matches (all when empty),
# which start the programs through the emulator that BBS_EMULATOR names.
cross_libc() {
  local architecture=$1 triplet=$2 what=$3 end_to_end=$4 started=$SECONDS dir=build-$1
  shift 4
  if ! bash .ci/install-deps "cross-$architecture" >/dev/null 2>&1; then
    echo "$architecture: skipped (the packages of [cross-$architecture] in .ci/debian-packages do not install here)"
    return
  fi
  local toolchain=$PWD/tests/foreign/$architecture.cmake gtest_dir no_libraries
  gtest_dir=$(googletest "$dir" "$toolchain")
  no_libraries=$(mktemp -d)
  (
    export PKG_CONFIG_LIBDIR=$no_libraries
    local targets=()
    for target in "$@"; do targets+=(--target "$target"); done
    build_targets "$dir" "$architecture build ($what)" "$triplet-g++" "${targets[@]}" -- -S . -B "$dir" "${common[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGTest_DIR="$gtest_dir"
    # A case that the emulator cannot run skips under BBS_EMULATOR; the tests of targets that
    # were not built are left out.
    BBS_EMULATOR=$(emulator "$architecture")
    export BBS_EMULATOR
    local unbuilt=(-E '_NOT_BUILT$')
    if [ -z "$end_to_end" ]; then
      foreign_tests "$dir" "$architecture (qemu-user)" -LE fuzz "${unbuilt[@]}"
    else
      foreign_tests "$dir" "$architecture (qemu-user, unit tests)" -LE 'fuzz|e2e' "${unbuilt[@]}"
      run_tests "$dir" "$architecture (qemu-user, end-to-end)" "$dir/e2e-log.txt" --test-dir "$dir" \
        --output-on-failure --no-tests=error -L e2e -R "$end_to_end"
    fi
  )
  rmdir "$no_libraries"
  echo "$architecture: done in $((SECONDS - started)) s"
}

# emulator ARCH: the emulator that ARCH's toolchain file names.
emulator() {
  sed -n 's/^set(\(BBS_QEMU\|CMAKE_CROSSCOMPILING_EMULATOR\) \(qemu-[a-z0-9_]*-static\))$/\2/p' \
    "tests/foreign/$1.cmake"
}

# s390x: the whole build, 64-bit and big-endian, with its unit tests and kalendix's end-to-end
# tests and the integrity test. riscv64 and armel (32-bit, ARMv5T, whose
# atomics of 64 bits need libatomic): kalendix with its unit and end-to-end tests (and the
# helpers these preload), and the tests of the signal handling and the files it writes.
kalendix_targets=(kalendix bulletin-view kalendix_unit_tests platform_process_tests platform_atomic_file_tests
                  kalendix_cwd_probe kalendix_fixed_clock kalendix_long_sleeps kalendix_lock_probe)
s390x() { cross_libc s390x s390x-linux-gnu "without optional libraries" '^(kalendix_e2e_|promoscreen_e2e_integrity$)'; }
riscv64() { cross_libc riscv64 riscv64-linux-gnu kalendix '^kalendix_e2e_' "${kalendix_targets[@]}"; }
armel() { cross_libc armel arm-linux-gnueabi kalendix '^kalendix_e2e_' "${kalendix_targets[@]}"; }

architectures=("$@")
[ ${#architectures[@]} -gt 0 ] || architectures=(i386 s390x riscv64 armel arm64)
for architecture in "${architectures[@]}"; do
  case $architecture in
    i386 | s390x | riscv64 | armel | arm64) "$architecture" ;;
    *) echo "run-arch.sh: no step for the architecture $architecture" >&2; exit 2 ;;
  esac
done
