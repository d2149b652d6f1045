#!/bin/sh
# Builds one manual page: scdoc source in, gzip -9n page out.
#   man/build-page.sh SOURCE.scd OUTPUT.gz [ZELVANE]
# With ZELVANE (the built program), the line "; SETTINGS-TABLE" of the source becomes the table
# of every settings field with its default and what it allows, asked from the program itself:
# the fields and defaults from "zelvane settings show", the allowed values from the message a
# value too long for any field gets. So the table follows the program and never goes stale.
# The page's date is SOURCE_DATE_EPOCH's when it is set (scdoc reads it).
set -eu
source=$1
output=$2
zelvane=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Escapes what scdoc would read as formatting.
escape() { sed -e 's/\\/\\\\/g' -e 's/\*/\\*/g' -e 's/_/\\_/g'; }

if [ -n "$zelvane" ]; then
  case $zelvane in /*) ;; *) zelvane=$PWD/$zelvane ;; esac
  mkdir "$work/empty"
  # In a folder without zelvane.ini, "settings show" prints the built-in defaults.
  # Its note on where the settings came from is kept for a failure.
  if ! (cd "$work/empty" && "$zelvane" settings show) >"$work/fields" 2>"$work/note" ||
    [ ! -s "$work/fields" ]; then
    cat "$work/note" >&2
    echo "build-page: $zelvane settings show printed no settings" >&2
    exit 1
  fi
  too_long=$(printf '%0300d' 0 | tr 0 x)
  {
    printf '][ *Field*\n:[ *Default*\n:< *Allowed*\n'
    while IFS= read -r line; do
      field=${line%%=*}
      default=${line#*=}
      # Refused before anything is written: usage error, "(allowed: ...)" at the end.
      status=0
      message=$("$zelvane" settings write "$work/none/refused.ini" --set "$field=$too_long" 2>&1) || status=$?
      allowed=$(printf '%s\n' "$message" | sed -n 's/.*(allowed: \(.*\))$/\1/p')
      if [ "$status" -ne 2 ] || [ -z "$allowed" ]; then
        echo "build-page: no allowed values for $field (status $status): $message" >&2
        exit 1
      fi
      [ -n "$default" ] || default="(empty)"
      printf '|  %s\n:  %s\n:  %s\n' "$field" "$(printf '%s' "$default" | escape)" \
        "$(printf '%s' "$allowed" | escape)"
    done <"$work/fields"
  } >"$work/table"
  awk -v table="$work/table" '
    $0 == "; SETTINGS-TABLE" { while ((getline row < table) > 0) print row; next }
    { print }' "$source" >"$work/page.scd"
else
  cp "$source" "$work/page.scd"
fi

scdoc <"$work/page.scd" >"$work/page"
gzip -9n <"$work/page" >"$output.tmp"
mv "$output.tmp" "$output"
