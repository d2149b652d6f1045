#!/bin/sh
# Fails when a message the sources mark for translation (Tr("..."), N_("...")) has no Japanese in
# po/ja.po, showing where each such message is, or when a translation has another number of "{}"
# than its message; a catalogue that lags the sources would leave English in a Japanese run
# without a word. Changes nothing.
set -eu
cd "$(dirname "$0")/.."

for tool in xgettext msgcmp; do
  command -v "$tool" >/dev/null 2>&1 || { echo "check-catalogue: $tool not found" >&2; exit 1; }
done

template=$(mktemp)
report=$(mktemp)
trap 'rm -f "$template" "$report"' EXIT
find src \( -name '*.h' -o -name '*.cpp' \) -type f | sort |
  xgettext --keyword=Tr --keyword=N_ --from-code=UTF-8 -C -f - -o - |
  sed 's/charset=CHARSET/charset=UTF-8/' >"$template"

status=0
for catalogue in po/*.po; do
  # An entry with an empty msgstr (or a fuzzy one) counts as missing: msgcmp leaves them out
  # unless told otherwise.
  if ! msgcmp -N "$catalogue" "$template" 2>"$report"; then
    status=1
    echo "check-catalogue: $catalogue lacks these messages:" >&2
    # msgcmp names a line of each entry (its msgstr): show the entry, where the sources use it
    # and its msgid.
    sed -n 's/^[^:]*:\([0-9]*\): this message is used but not defined.*/\1/p' "$report" |
      while read -r line; do
        awk -v at="$line" '/^$/ { entry = ""; next } { entry = entry $0 "\n" }
          NR == at { printf "%s\n", entry; exit }' "$template" >&2
      done
    grep -v 'this message is used but not defined\|this message is not used\|found [0-9]* fatal' \
      "$report" >&2 || true
  fi
done
# Tr fills the holes in order: a translation with another number of "{}" would drop or lose an
# argument.
for catalogue in po/*.po; do
  if ! awk -v file="$catalogue" '
    function holes(text,   n) { n = gsub(/\{\}/, "", text); return n }
    function check() {
      if (id != "" && text != "" && holes(id) != holes(text)) {
        print file ": the translation of \"" id "\" has another number of {}"; bad = 1
      }
    }
    /^msgid / { check(); id = substr($0, 8, length($0) - 8); text = ""; part = "id"; next }
    /^msgstr / { text = substr($0, 9, length($0) - 9); part = "str"; next }
    /^"/ { if (part == "id") id = id substr($0, 2, length($0) - 2)
           else if (part == "str") text = text substr($0, 2, length($0) - 2)
           next }
    { check(); id = ""; text = ""; part = "" }
    END { check(); exit bad }' "$catalogue" >&2; then
    status=1
  fi
done
exit "$status"
