#!/bin/sh
# Installs the Debian packages Zelvane needs. Idempotent: when every package is there already it
# returns at once without touching apt.
#   scripts/setup.sh        what the release build of the command line needs
#   scripts/setup.sh package  that and what the Debian package needs
#   scripts/setup.sh test   all that and what the tests and the benchmark need: clang with its
#                           sanitizers and libFuzzer, GoogleTest, Google Benchmark, Qt 6 with its
#                           Japanese translations and a Japanese font for the desktop program,
#                           Chromium with Node.js for the browser test, and clang-format
set -eu

PACKAGES="build-essential cmake ninja-build pkgconf libcli11-dev libzip-dev libdeflate-dev gettext"
if [ "${1:-}" = "test" ]; then
  PACKAGES="$PACKAGES clang libclang-rt-14-dev libgtest-dev libbenchmark-dev time python3 hyperfine qt6-base-dev qt6-translations-l10n fonts-noto-cjk chromium nodejs epubcheck clang-format-14"
fi
# The Debian package (scripts/package.sh) and its test.
if [ "${1:-}" = "package" ] || [ "${1:-}" = "test" ]; then
  PACKAGES="$PACKAGES qt6-base-dev scdoc dpkg-dev file lintian desktop-file-utils man-db"
fi

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
# The browser test needs npm; the machine's Node.js may bring its own, else Debian's package.
if [ "${1:-}" = "test" ] && ! command -v npm >/dev/null 2>&1; then missing="$missing npm"; fi
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "setup: these packages are missing and installing them needs root:$missing" >&2
    exit 1
  fi
else
  SUDO=""
fi
echo "setup: installing$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
