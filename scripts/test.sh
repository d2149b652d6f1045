#!/bin/sh
# Installs what is needed, builds the test configuration (sanitizers, fuzz targets) and runs every
# test, then each fuzz target for a bounded time.
#   scripts/test.sh          everything, as CI runs it
#   scripts/test.sh quick    the fast loop: the dev preset (no sanitizers) and its unit, whole-file,
#                            command-line and Qt tests, the layer check and the format check;
#                            no fuzzing, no browser, no epubcheck, no package
set -eu
cd "$(dirname "$0")/.."
case "${1:-}" in
  "" | quick) ;;
  *) echo "usage: scripts/test.sh [quick]" >&2; exit 2 ;;
esac
scripts/setup.sh test
# The layers: no #include outside the table of allowed edges.
scripts/check-layers.sh
# The layout of src/ as clang-format writes it.
scripts/check-format.sh
if [ "${1:-}" = "quick" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev
  ctest --preset dev
  echo "quick tests passed"
  exit 0
fi
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
# The EPUB books of tests/epub checked by epubcheck: no error, no warning.
sh tests/epub/check.sh build/test
# The editions, and the EPUB book in foliate-js, in headless Chromium (Debian's; playwright-core
# from the lockfile drives it and downloads no browser).
(cd tests/e2e && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error \
  && ZELVANE_CLI="$PWD/../../build/test/zelvane" npm test --silent)
FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
fuzzed=0
for target in build/test/*_fuzz; do
  [ -x "$target" ] || continue
  fuzzed=$((fuzzed + 1))
  name=$(basename "$target")
  corpus="build/test/corpus/$name"
  mkdir -p "$corpus"
  # What earlier campaigns learned is kept in fuzz/corpus/TARGET: replayed whole first.
  kept="fuzz/corpus/$name"
  if [ -d "$kept" ]; then
    echo "replaying $(ls "$kept" | wc -l) kept inputs of $name"
    "$target" -runs=0 "$kept" 2>build/test/$name.log || { tail -n 40 build/test/$name.log; exit 1; }
  else
    kept=""
  fi
  echo "fuzzing $name for ${FUZZ_SECONDS}s"
  "$target" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 "$corpus" $kept fuzz/seeds \
    2>build/test/$name.log || { tail -n 40 build/test/$name.log; exit 1; }
done
# The Debian package: built, its file list, manual pages, completion and lintian checked.
sh tests/package/package_test.sh
# A loop that found no target would pass having fuzzed nothing.
[ "$fuzzed" -gt 0 ] || { echo "no fuzz target found in build/test" >&2; exit 1; }
echo "all tests passed"
