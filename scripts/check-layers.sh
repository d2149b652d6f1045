#!/bin/sh
# Fails on any #include in src/ that runs upward through the layers, or across the two front
# ends, naming the file and the line. The layers, lowest first:
#   platform < core < input < settings < document < vertical < horizontal < browser < paged
#   < modern < convert < cli | ui
set -eu
cd "$(dirname "$0")/.."
find src -name '*.h' -o -name '*.cpp' | sort | xargs grep -n '^#include "' | awk -F: '
  BEGIN {
    n = split("platform core input settings document vertical horizontal browser paged modern convert cli", order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    rank["ui"] = rank["cli"]
    bad = 0
  }
  {
    file = $1; line = $2
    split(file, parts, "/"); from = parts[2]
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    split(target, tparts, "/"); to = tparts[1]
    if (!(from in rank)) { printf "%s:%s: folder %s is not a layer\n", file, line, from; bad = 1; next }
    if (!(to in rank)) next  # a file of the same folder or a generated one
    if (rank[to] > rank[from] || (to != from && rank[to] == rank[from])) {
      printf "%s:%s: %s must not include %s (layers run platform < core < input < settings < document < vertical < horizontal < browser < paged < modern < convert < cli | ui)\n", file, line, from, target
      bad = 1
    }
  }
  END { exit bad }'
