#!/bin/bash
# Inputs past 2 GiB and 4 GiB, and a 100 MB line without a line feed: each edition converts them
# whole (its size is what a small conversion of the same lines predicts, its end the same bytes),
# and peak memory stays what it is for a small text (but for the EPUB book's directory, half a KB a
# part). Not part of the everyday tests: it writes some 150 GB in all, up to 40 GB of them kept at
# once, and takes a quarter of an hour.
#
#   bench/huge_inputs.sh [ZELVANE] [GIB ...]
#     ZELVANE  the binary (default: build/release/zelvane)
#     GIB      input sizes in GiB (default: 2.1 4.1)
#   HUGE_DIR=/some/folder  where the texts and outputs go (default: a temporary folder, removed)
set -euo pipefail

zelvane=$(realpath "${1:-build/release/zelvane}")
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(2.1 4.1)
dir=${HUGE_DIR:-$(mktemp -d)}
[[ -n "${HUGE_DIR:-}" ]] || trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir"
cd "$dir"

lines_per_page=15
# Each line exactly one column of the page, so that every page is the same; its furigana make
# the composers read ahead and go back, at offsets past 4 GiB too.
line_text="$(printf 'あ%.0s' $(seq 13))(漢字:かんじ)"
line_bytes=$(python3 -c "import sys; print(len(sys.argv[1].encode('cp932')))" "$line_text")
failures=0

# make_text FILE LINES ENCODING [bad]: LINES lines of line_text, then with "bad" a line of one
# byte that no encoding here holds.
make_text() {
  python3 - "$1" "$2" "$3" "${4:-}" "$line_text" <<'EOF'
import sys
path, lines, encoding, tail, text = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
line = (text + "\n").encode(encoding)
block = line * 65536
with open(path, "wb") as out:
    whole, rest = divmod(lines, 65536)
    for _ in range(whole):
        out.write(block)
    out.write(line * rest)
    if tail == "bad":
        out.write(b"\xff\n")
EOF
}

# peak KB and seconds of a command, its status checked
measure() {
  local log=$1
  shift
  /usr/bin/time -f "%M %e" -o "$log" "$@" >/dev/null 2>"$log.err" || {
    echo "FAILED: $*" >&2
    cat "$log.err" >&2
    failures=$((failures + 1))
  }
}

check() {  # what, expected, actual
  if [[ "$2" == "$3" ]]; then
    echo "  ok   $1: $3"
  else
    echo "  FAIL $1: expected $2, got $3"
    failures=$((failures + 1))
  fi
}

# Three conversions of each text, the IE and the NN versions each in one of their own: all the
# files of a 4 GiB text at once would take some 80 GB.
passes=(editions ie nn)
declare -A pass_options=([editions]="--horizontal --modern --epub" [ie]=--ie [nn]=--nn)
declare -A pass_outputs=([editions]="o.htm oy.htm om.htm" [ie]="os.htm oi.htm" [nn]=on.htm)
convert_pass() {  # PASS INPUT
  # shellcheck disable=SC2086  # the options are words
  measure time.log "$zelvane" convert -q "$2" o.htm ${pass_options[$1]} \
    --set "LinesPerPage=$lines_per_page" --set CharsPerLine=15
}

# The sizes and ends of two small conversions, k and 2k pages, give each edition's bytes per page.
small=$((lines_per_page * 64))
make_text s1.txt "$small" cp932
make_text s2.txt $((small * 2)) cp932
declare -A size1 size2 tail1 small_peak
for pass in "${passes[@]}"; do
  convert_pass "$pass" s1.txt
  small_peak[$pass]=$(cut -d' ' -f1 time.log)
  for f in ${pass_outputs[$pass]}; do
    size1[$f]=$(stat -c %s "$f")
    tail1[$f]=$(tail -c 2000 "$f" | md5sum)
  done
  convert_pass "$pass" s2.txt
  for f in ${pass_outputs[$pass]}; do size2[$f]=$(stat -c %s "$f"); done
  echo "small text, $pass: $small lines, peak ${small_peak[$pass]} KB"
done

for gib in "${sizes[@]}"; do
  lines=$(python3 -c "
import math; print(math.ceil($gib * 2**30 / ($line_bytes + 1) / $small) * $small)")
  make_text big.txt "$lines" cp932
  echo "== $gib GiB: $(stat -c %s big.txt) bytes, $lines lines"
  blocks=$((lines / small))
  for pass in "${passes[@]}"; do
    convert_pass "$pass" big.txt
    read -r peak seconds <time.log
    echo "  convert, $pass: $seconds s, peak $peak KB"
    for f in ${pass_outputs[$pass]}; do
      expected=$(( size1[$f] + (blocks - 1) * (size2[$f] - size1[$f]) ))
      check "$f size" "$expected" "$(stat -c %s "$f")"
      check "$f end" "${tail1[$f]}" "$(tail -c 2000 "$f" | md5sum)"
    done
    allowed=16384
    if [[ $pass == editions ]]; then
      read -r entries parts < <(python3 -c "
import zipfile; z = zipfile.ZipFile('o.epub')
print(z.testzip() or 'whole', sum(n.startswith('item/xhtml/') for n in z.namelist()))")
      check "o.epub entries" whole "$entries"
      # libzip, which writes the book, keeps its directory entry of each part (about 0.46 KB for
      # some 190 KB of text) until the archive is closed, and the archive its own record of it
      # (0.1 KB); beyond that nothing grows.
      allowed=$((allowed + parts * 3 / 5))
      echo "  EPUB parts: $parts"
    fi
    check "peak memory within $allowed KB of the small text's" yes \
      "$( ((peak - small_peak[$pass] < allowed)) && echo yes || echo "no ($peak KB)")"
    rm -f o.htm os.htm oi.htm on.htm oy.htm om.htm o.epub
  done

  # The same text in UTF-8 with a bad byte after its last line: the warning gives its line.
  make_text big8.txt "$lines" utf-8 bad
  measure import.log "$zelvane" import big8.txt big8.sjis.txt
  read -r peak seconds <import.log
  echo "  import of UTF-8: $seconds s, peak $peak KB"
  check "import warning" "warning: big8.txt:$((lines + 1)):1:" \
    "$(grep -o "warning: big8.txt:[0-9]*:[0-9]*:" import.log.err | head -n 1)"
  # Each line in Shift-JIS with CR LF, then the bad byte's 〓 on a line of its own.
  check "imported size" "$(( lines * (line_bytes + 2) + 4 ))" "$(stat -c %s big8.sjis.txt)"
  rm -f big.txt big8.txt big8.sjis.txt
done

# A 100 MB line without a line feed: the horizontal file holds its 50 million あ (0x82 0xA0), as
# many more than that of a line of one as the line has.
aa_bytes() { tr -cd '\202\240' <oy.htm | wc -c; }
python3 -c "import sys; sys.stdout.buffer.write('あ'.encode('cp932'))" >line.txt
convert_pass editions line.txt
one=$(aa_bytes)
python3 -c "
import sys; sys.stdout.buffer.write(('あ' * 50_000_000).encode('cp932'))" >line.txt
convert_pass editions line.txt
read -r peak seconds <time.log
echo "== 100 MB line: $seconds s, peak $peak KB"
check "horizontal file holds the line" $((one - 2 + 100000000)) "$(aa_bytes)"

[[ $failures -eq 0 ]] && echo "all huge inputs passed" || { echo "$failures failures"; exit 1; }
