#!/bin/sh
# Has epubcheck (Debian's, on Java) check the book of each text in tests/epub, and one with a
# title page and an afterword: any fatal, error or warning fails. The books are written by the
# test program of a build folder (EpubFixtureBooks), build/test unless one is named.
#   sh tests/epub/check.sh [BUILD_FOLDER]
set -eu
cd "$(dirname "$0")/../.."
build="${1:-build/test}"
epubcheck=/usr/share/java/epubcheck.jar
[ -r "$epubcheck" ] || { echo "check.sh: $epubcheck is missing (Debian: epubcheck)" >&2; exit 1; }
books=$(mktemp -d)
trap 'rm -rf "$books"' EXIT INT TERM
ZELVANE_EPUB_BOOKS="$books" "$build/zelvane_tests" --gtest_filter='EpubFixtureBooks.*' \
  >"$books/tests.log" 2>&1 || { cat "$books/tests.log"; exit 1; }
checked=0
for book in "$books"/*.epub; do
  [ -e "$book" ] || continue
  java -jar "$epubcheck" --failonwarnings "$book" >"$books/epubcheck.log" 2>&1 \
    || { cat "$books/epubcheck.log"; echo "check.sh: epubcheck refuses $(basename "$book")" >&2; exit 1; }
  checked=$((checked + 1))
done
# A loop that found no book would pass having checked nothing.
[ "$checked" -ge 4 ] || { echo "check.sh: only $checked books were written" >&2; exit 1; }
echo "epubcheck: $checked books, no error and no warning"
