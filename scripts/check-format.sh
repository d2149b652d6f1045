#!/bin/sh
# Fails when a *.h or *.cpp under src/ is not as clang-format 14 would write it with the
# repository's .clang-format, naming each such file. Changes nothing; to fix a file:
#   clang-format-14 -i FILE
set -eu
cd "$(dirname "$0")/.."

# The version is pinned: another clang-format may wrap the same code differently.
FORMAT="${CLANG_FORMAT:-clang-format-14}"
command -v "$FORMAT" >/dev/null 2>&1 || { echo "check-format: $FORMAT not found" >&2; exit 1; }

unformatted=0
broken=0
for file in $(find src \( -name '*.h' -o -name '*.cpp' \) -type f | sort); do
  if ! report=$("$FORMAT" --style=file --dry-run --Werror "$file" 2>&1); then
    # Only a complaint about the layout counts as unformatted; any other failure (a broken
    # .clang-format, a file it cannot read) is shown as it is, lest every file be listed.
    if printf '%s\n' "$report" | grep -q 'Wclang-format-violations'; then
      echo "not formatted: $file"
      unformatted=$((unformatted + 1))
    else
      printf '%s\n' "$report" >&2
      broken=$((broken + 1))
    fi
  fi
done
[ "$broken" -eq 0 ] || { echo "check-format: clang-format failed on $broken files" >&2; exit 1; }
if [ "$unformatted" -gt 0 ]; then
  echo "check-format: $unformatted files not formatted (fix one with: $FORMAT -i FILE)" >&2
  exit 1
fi
echo "check-format: every file under src/ is formatted"
