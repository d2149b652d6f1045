#!/usr/bin/env bash
# The import's speed, with hyperfine: `zelvane import` of texts as people have them (Aozora
# Bunko's notation, ours, and the novel sites' beside them), and
# `zelvane convert` of a UTF-8 text in Aozora Bunko notation beside the convert of its own
# Shift-JIS import (the import is what the first costs more than the second).
#
#   bench/import_bench.sh [ZELVANE] [MEGABYTES]
#     ZELVANE    the binary to measure (default: build/release/zelvane)
#     MEGABYTES  size of each generated text (default: 20)
#   BASELINE=/path/to/an/earlier/zelvane  measures that binary too, in the same run
#   BENCH_DIR=/some/folder                keeps the generated texts there for the next run
#   RUNS=15                               runs of each command
#
# The machine may be shared: compare medians of runs taken in the same call, and read them with
# the `uptime` printed before and after.
set -euo pipefail

zelvane=${1:-build/release/zelvane}
megabytes=${2:-20}
zelvane=$(realpath "$zelvane")
if [[ -n "${BENCH_DIR:-}" ]]; then
  dir=$BENCH_DIR
  mkdir -p "$dir"
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi

generate() {  # notation, size in bytes, output
  python3 - "$1" "$2" "$3" <<'EOF'
import random, sys
notation, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
aozora = [
    "港の北の岬に、古い灯台が立っている。", "「今夜も海は静かですね」",
    "｜灯台守《とうだいもり》は小さくうなずいた。", "白い壁《かべ》は潮風に削《けず》られ、",
    "（括弧の中）と『二重鉤括弧』、〈山括弧〉。", "――一九六三年十月三日、晴れ……",
    "Zelvane 1.0 converts ASCII too: a<b & c>d. ", "※［＃「口＋世」、U+5466、12-3］の字",
    "承《うけたまわ》る", "［＃「灯台」に傍点］",
]
zelvane = [
    "港の北の岬に、古い灯台が立っている。", "「今夜も海は静かですね」",
    "(灯台守:とうだいもり)は小さくうなずいた。", "白い(壁:かべ)は潮風に(削:けず)られ、",
    "（括弧の中）と『二重鉤括弧』、〈山括弧〉。", "――一九六三年十月三日、晴れ……",
    "Zelvane 1.0 converts ASCII too: a<b & c>d. ", "ｶﾀｶﾅ", "\t字下げ", "→↑←↓＝－～",
    "(承:うけたまわ)る",
]
pieces = aozora if notation == "aozora" else zelvane
page_break = "［＃改ページ］\r\n" if notation == "aozora" else "\f"
random.seed(1963)
lines, total = [], 0
while total < size:
    line = "".join(random.choice(pieces) for _ in range(random.randrange(12))) + "\r\n"
    if random.randrange(200) == 0:
        line += page_break
    lines.append(line)
    total += len(line.encode("utf-8"))
with open(path, "w", encoding="utf-8", newline="") as out:
    out.write("".join(lines))
EOF
}

bytes=$((megabytes * 1000 * 1000))
[[ -s "$dir/aozora.utf8.txt" ]] || generate aozora "$bytes" "$dir/aozora.utf8.txt"
[[ -s "$dir/zelvane.utf8.txt" ]] || generate zelvane "$bytes" "$dir/zelvane.utf8.txt"
[[ -s "$dir/aozora.utf16.txt" ]] ||
  iconv -f UTF-8 -t UTF-16 "$dir/aozora.utf8.txt" >"$dir/aozora.utf16.txt"
"$zelvane" import "$dir/aozora.utf8.txt" "$dir/aozora.sjis.txt" >/dev/null 2>&1
# The novel sites' chapters of examples/, repeated to the same size.
here=$(dirname "$(realpath "$0")")
for site in kakuyomu narou pixiv; do
  [[ -s "$dir/$site.utf8.txt" ]] || python3 - "$here/../examples/web-$site.txt" "$bytes" \
    "$dir/$site.utf8.txt" <<'EOF'
import sys
chapter = open(sys.argv[1], encoding="utf-8").read()
with open(sys.argv[3], "w", encoding="utf-8") as out:
    out.write(chapter * (int(sys.argv[2]) // len(chapter.encode("utf-8"))))
EOF
done

commands=()
add_commands() {  # label prefix, binary
  commands+=(-n "$1import aozora utf-8" "$2 import $dir/aozora.utf8.txt $dir/out.txt"
             -n "$1import zelvane utf-8" "$2 import $dir/zelvane.utf8.txt $dir/out.txt"
             -n "$1import aozora utf-16" "$2 import $dir/aozora.utf16.txt $dir/out.txt"
             -n "$1import kakuyomu utf-8" "$2 import $dir/kakuyomu.utf8.txt $dir/out.txt"
             -n "$1import narou utf-8" "$2 import --notation narou $dir/narou.utf8.txt $dir/out.txt"
             -n "$1import pixiv utf-8" "$2 import $dir/pixiv.utf8.txt $dir/out.txt"
             -n "$1convert aozora utf-8" "$2 convert -q $dir/aozora.utf8.txt $dir/html-a.html"
             -n "$1convert its import" "$2 convert -q $dir/aozora.sjis.txt $dir/html-b.html")
}
add_commands "" "$zelvane"
[[ -n "${BASELINE:-}" ]] && add_commands "baseline " "$(realpath "$BASELINE")"

uptime
hyperfine -N --warmup 2 --runs "${RUNS:-15}" --export-json "$dir/import.json" "${commands[@]}" \
  >/dev/null 2>&1
uptime

python3 - "$dir/import.json" "$dir" <<'EOF'
import json, os, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
median = {r["command"]: statistics.median(r["times"]) for r in results}
files = {"import aozora utf-8": "aozora.utf8.txt", "import zelvane utf-8": "zelvane.utf8.txt",
         "import aozora utf-16": "aozora.utf16.txt", "import kakuyomu utf-8": "kakuyomu.utf8.txt",
         "import narou utf-8": "narou.utf8.txt", "import pixiv utf-8": "pixiv.utf8.txt"}
for name, seconds in median.items():
    line = f"{name:33} median {seconds * 1000:8.1f} ms"
    base = name.removeprefix("baseline ")
    if base in files:
        size = os.path.getsize(os.path.join(sys.argv[2], files[base]))
        line += f"  {size / seconds / 1e6:7.1f} MB/s"
    print(line)
for prefix in ("", "baseline "):
    if prefix + "convert its import" in median:
        ratio = median[prefix + "convert aozora utf-8"] / median[prefix + "convert its import"]
        print(f"{prefix}convert of the UTF-8 text / convert of its import: {ratio:.2f}")
EOF
