#!/bin/sh
# Fails on any #include in src/ that the table below does not allow, naming the file and the line.
# A folder may include its own files and those of the folders its row names; nothing else. The
# two wings (classic, modern) meet only in convert, and the two front ends never meet.
set -eu
cd "$(dirname "$0")/.."

# folder: the folders it may include
EDGES='
platform:
core: platform
input: core platform
settings: input core platform
classic/document: settings input core platform
classic/vertical: classic/document settings input core platform
classic/horizontal: classic/document settings input core platform
classic/browser: classic/vertical classic/document settings input core platform
classic/paged: classic/browser classic/vertical classic/document settings input core platform
modern/html: settings input core platform
modern/epub: modern/html settings input core platform
convert: classic/paged classic/browser classic/horizontal classic/vertical classic/document modern/epub modern/html settings input core platform
cli: convert settings input core platform
ui: convert classic/vertical classic/document settings input core platform
'

# The folder a path in src/ (or an include target) belongs to: two levels for a wing, else one.
find src -name '*.h' -o -name '*.cpp' | sort | xargs grep -n '^#include "' | awk -F: -v edges="$EDGES" '
  function folder(path,   parts) {
    split(path, parts, "/")
    if (parts[1] == "classic" || parts[1] == "modern") return parts[1] "/" parts[2]
    return parts[1]
  }
  BEGIN {
    n = split(edges, rows, "\n")
    for (i = 1; i <= n; i++) {
      if (rows[i] == "") continue
      split(rows[i], sides, ":")
      known[sides[1]] = 1
      m = split(sides[2], targets, " ")
      for (j = 1; j <= m; j++) allowed[sides[1], targets[j]] = 1
    }
    bad = 0
  }
  {
    file = $1; line = $2
    from = folder(substr(file, 5))
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    if (!(from in known)) { printf "%s:%s: folder %s is not in the table of layers\n", file, line, from; bad = 1; next }
    if (index(target, "/") == 0) next  # a file of the same folder, or a generated one
    to = folder(target)
    if (!(to in known)) next  # not one of ours
    if (to != from && !((from, to) in allowed)) {
      printf "%s:%s: %s must not include %s (see the table in scripts/check-layers.sh)\n", file, line, from, target
      bad = 1
    }
  }
  END { exit bad }'
