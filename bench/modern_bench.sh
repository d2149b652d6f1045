#!/usr/bin/env bash
# The modern editions' speed, with hyperfine: `zelvane convert` of a text made from
# examples/ with --modern and with --epub, beside cat writing the bytes that the
# --modern conversion wrote (its standard file and modern edition) into a new file, and the
# conversion with neither. Prints the medians, the book's time over the modern edition's and the
# modern edition's over cat's.
#
#   bench/modern_bench.sh [ZELVANE] [MEGABYTES]
#     ZELVANE    the binary to measure (default: build/release/zelvane)
#     MEGABYTES  size of the generated text (default: 20)
#   BASELINE=/path/to/an/earlier/zelvane  measures that binary too, in the same run
#   BENCH_DIR=/some/folder                keeps the generated text there for the next run
#   RUNS=10                               runs of each command
#
# The machine may be shared: compare medians of runs taken in the same call, and read them with
# the `uptime` printed before and after.
set -euo pipefail

zelvane=${1:-build/release/zelvane}
megabytes=${2:-20}
zelvane=$(realpath "$zelvane")
here=$(dirname "$(realpath "$0")")
if [[ -n "${BENCH_DIR:-}" ]]; then
  dir=$BENCH_DIR
  mkdir -p "$dir"
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi

# Each character follows the one before it as it does somewhere in the examples (a chain over
# their characters and our furigana notes, seeded; the other notations' marks left out): the
# examples' characters and notation, never a run of them repeated whole, so that the book
# compresses about as a novel does. A page break every few hundred lines.
text=$dir/novel-$megabytes.txt
[[ -s "$text" ]] || python3 - "$here/../examples" "$((megabytes * 1000 * 1000))" "$text" <<'EOF'
import os, random, re, sys
folder, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
texts = [open(os.path.join(folder, "lighthouse.txt"), "rb").read().decode("shift_jis")]
for name in sorted(os.listdir(folder)):
    if name != "lighthouse.txt" and name.endswith(".txt"):
        texts.append(open(os.path.join(folder, name), encoding="utf-8").read())
token = re.compile(r"\([^():\n]+:[^():\n]+\)|.", re.S)
follow = {}
for text in texts:
    text = re.sub(r"［＃[^］]*］|《[^》]*》|｜|※|-{5,}|\r", "", text)
    # A lone "(" or ")" would be a broken furigana note.
    tokens = [t.group(0) for t in token.finditer(text) if t.group(0) not in "()"]
    for a, b in zip(tokens, tokens[1:]):
        follow.setdefault(a, []).append(b)
random.seed(1963)
out, total, lines, current = [], 0, 0, "\n"
while total < size:
    current = random.choice(follow.get(current) or ["\n"])
    piece = current.encode("shift_jis", errors="ignore")
    if current == "\n":
        piece = b"\r\n"
        lines += 1
        if lines % 300 == 0:
            piece += b"\f"
    out.append(piece)
    total += len(piece)
open(path, "wb").write(b"".join(out))
EOF

mkdir -p "$dir/out"
out=$dir/out
commands=()
add_commands() {  # label prefix, binary, file prefix
  commands+=(-n "$1convert" "$2 convert -q $text $out/$3c.htm"
             -n "$1convert --modern" "$2 convert -q $text $out/$3m.htm --modern"
             -n "$1convert --epub" "$2 convert -q $text $out/$3e.htm --epub")
}
add_commands "" "$zelvane" ""
[[ -n "${BASELINE:-}" ]] && add_commands "baseline " "$(realpath "$BASELINE")" "b"
# What cat writes: the files of a --modern conversion, made once here.
"$zelvane" convert -q "$text" "$out/m.htm" --modern
prepares=()
for ((i = 0; i < ${#commands[@]} / 3; ++i)); do prepares+=(--prepare true); done

uptime
hyperfine -N --warmup 1 --runs "${RUNS:-10}" --export-json "$dir/modern.json" \
  "${prepares[@]}" --prepare "rm -f $out/copy.htm" \
  "${commands[@]}" -n "cat of the --modern files" "sh -c 'cat $out/m.htm $out/mm.htm >$out/copy.htm'" \
  >/dev/null 2>&1
uptime

python3 - "$dir/modern.json" "$text" "$out" <<'EOF'
import json, os, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
median = {r["command"]: statistics.median(r["times"]) for r in results}
cpu = {r["command"]: r["user"] + r["system"] for r in results}
size = os.path.getsize(sys.argv[2])
for name, seconds in median.items():
    print(f"{name:34} median {seconds * 1000:8.1f} ms  {size / seconds / 1e6:6.1f} MB/s"
          f"  cpu (mean) {cpu[name] * 1000:7.1f} ms")
written = sum(os.path.getsize(os.path.join(sys.argv[3], f)) for f in ("m.htm", "mm.htm"))
print(f"the --modern conversion writes {written / 1e6:.1f} MB;"
      f" the book is {os.path.getsize(os.path.join(sys.argv[3], 'e.epub')) / 1e6:.1f} MB")
cat = median["cat of the --modern files"]
for prefix in ("", "baseline "):
    if prefix + "convert" in median:
        modern, book = median[prefix + "convert --modern"], median[prefix + "convert --epub"]
        print(f"{prefix}--epub / --modern: {book / modern:.2f};"
              f" --modern / cat: {modern / cat:.2f}; convert / cat: {median[prefix + 'convert'] / cat:.2f}")
EOF
