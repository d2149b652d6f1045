#!/bin/sh
# Builds the Debian package: configures and builds the release preset for /usr with the desktop
# program and the manual pages, then runs CPack. Prints the package's path:
#   build/release/zelvane_VERSION_ARCH.deb
# ZELVANE_BUILD_DIR names another build folder (default build/release).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh package

missing=""
for tool in scdoc:scdoc dpkg-shlibdeps:dpkg-dev file:file gzip:gzip cpack:cmake; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || missing="$missing ${tool#*:}"
done
if [ -n "$missing" ]; then
  echo "package: these Debian packages are missing:$missing" >&2
  exit 1
fi

build="${ZELVANE_BUILD_DIR:-build/release}"
# Dates in the package (manual pages, changelog) are the last commit's, so that a rebuild of the
# same commit gives the same files.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH

# Debian's hardening flags: stack protector, fortified functions, read-only relocations bound at
# start-up.
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
cflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake --preset release -B "$build" \
  -DCMAKE_INSTALL_PREFIX=/usr -DZELVANE_GUI=ON -DZELVANE_MANUAL_PAGES=ON \
  -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j2

rm -f "$build"/zelvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/zelvane_*.deb)
echo "$package"
