# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced: dpkg_database DIR PACKAGE < FILES makes DIR a dpkg database in which PACKAGE is
# installed and owns the files named on standard input, one a line, for DPKG_ADMINDIR.
# shellcheck shell=bash
dpkg_database() {
  local dir=$1 package=$2
  mkdir -p "$dir/info" "$dir/updates"
  printf 'Package: %s\nStatus: install ok installed\nPriority: optional\nSection: misc\nMaintainer: m <m@example.org>\nArchitecture: all\nVersion: 1.0\nDescription: test\n\n' \
    "$package" >"$dir/status"
  cat >"$dir/info/$package.list"
}
