#!/bin/sh
# The Debian package: builds it with scripts/package.sh (or takes the .deb given), then checks
# that it holds every file it must, that its programs are stripped and built for /usr, that the
# manual page and the bash completion know every option of "zelvane --help" and every settings
# field, that the copyright file names every library the programs link, that the desktop entry
# validates, and that lintian reports no error.
#   sh tests/package/package_test.sh [PACKAGE.deb]
set -eu
# The manual page is read as UTF-8 all the way (col and grep in the C locale break its table rules).
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -ge 1 ]; then
  package=$1
else
  sh scripts/package.sh >"$work/package.log" || { cat "$work/package.log"; exit 1; }
  package=$(tail -n 1 "$work/package.log")
fi
[ -f "$package" ] || { echo "package test: no package at '$package'" >&2; exit 1; }
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# ---- The file list ------------------------------------------------------------------------------
dpkg-deb -c "$package" | awk '{ print $1, $NF }' | sed 's| \./| /|' >"$work/list"
expect() {  # expect MODE-PATTERN PATH
  grep -q "^$1 $2\$" "$work/list" || fail "the package lacks $2 ($1)"
}
expect '-rwxr-xr-x' /usr/bin/zelvane
expect '-rwxr-xr-x' /usr/bin/zelvane-gui
[ "$(grep -c '^-rw-r--r-- /usr/share/zelvane/toolm/.*\.gif$' "$work/list")" -eq \
  "$(ls toolm/*.gif | wc -l)" ] || fail "the package lacks navigation images of toolm/"
for image in toolm/*.gif; do expect '-rw-r--r--' "/usr/share/zelvane/$image"; done
expect '-rw-r--r--' /usr/share/applications/zelvane-gui.desktop
expect '-rw-r--r--' /usr/share/icons/hicolor/scalable/apps/zelvane-gui.svg
for size in 16 32 48 64 128 256; do
  expect '-rw-r--r--' "/usr/share/icons/hicolor/${size}x$size/apps/zelvane-gui.png"
done
expect '-rw-r--r--' /usr/share/man/man1/zelvane.1.gz
expect '-rw-r--r--' /usr/share/man/man1/zelvane-gui.1.gz
expect '-rw-r--r--' /usr/share/bash-completion/completions/zelvane
expect '-rw-r--r--' /usr/share/doc/zelvane/copyright
# The catalogue of the program's own messages in Japanese.
expect '-rw-r--r--' /usr/share/locale/ja/LC_MESSAGES/zelvane.mo
expect '-rw-r--r--' /usr/share/doc/zelvane/changelog.gz
if grep -v '^d' "$work/list" | grep -qv ' /usr/'; then
  fail "files outside /usr: $(grep -v '^d' "$work/list" | grep -v ' /usr/' | tr '\n' ' ')"
fi

# ---- The control fields ---------------------------------------------------------------------
field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = zelvane ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = text ] || fail "Section is '$(field Section)'"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)'"
field Maintainer | grep -q '^Zelvane developers <' || fail "Maintainer is '$(field Maintainer)'"
# The shared libraries gave the dependencies.
for library in libc6 libstdc++6 libqt6widgets6; do
  field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done
case $(basename "$package") in
  zelvane_"$(field Version)"_"$(field Architecture)".deb) ;;
  *) fail "the file name $(basename "$package") is not Debian's" ;;
esac

# ---- The installed files ------------------------------------------------------------------------
dpkg-deb -x "$package" "$work/root"
root=$work/root
zelvane=$root/usr/bin/zelvane
for program in zelvane zelvane-gui; do
  file -b "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
# The copyright file: Debian's machine-readable form, naming by its package every library the
# programs link (with the notice its licence asks for).
copyright=$root/usr/share/doc/zelvane/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable form"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file lacks the licence of LICENSE"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for program in zelvane zelvane-gui; do
  readelf -d "$root/usr/bin/$program" | sed -n 's/.*Shared library: \[\(.*\)\]$/\1/p'
done | sort -u >"$work/libraries"
while read -r library; do
  owners=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | cut -d: -f1 | sort -u)
  [ -n "$owners" ] || fail "no package holds $library, which the programs link"
  for owner in $owners; do
    grep -qF -- "$owner" "$copyright" || fail "the copyright file does not name $owner ($library)"
  done
done <"$work/libraries"
[ -s "$work/libraries" ] || fail "readelf found no library that the programs link"

# The packaged program converts (cpack itself refuses a build for another prefix than /usr).
mkdir "$work/convert"
printf 'abc\n' >"$work/convert/in.txt"
(cd "$work/convert" && "$zelvane" convert in.txt out.htm -q) && [ -s "$work/convert/out.htm" ] ||
  fail "the packaged zelvane does not convert a text"

# The help of the program and of each command (a program without per-command help prints a
# usage error on standard error for those, and nothing here).
for command in "" convert import settings "settings show" "settings write"; do
  # shellcheck disable=SC2086  # the command's words
  (cd "$work" && "$zelvane" $command --help 2>/dev/null) || true
done >"$work/help"
# Every option the help names: after a blank, "[", "," or "|" ("[-q|--quiet]", "-q, --quiet").
grep -oE -- '(^|[][ ,|])--?[a-z][a-z0-9-]*' "$work/help" | sed 's/^[][ ,|]*//' | sort -u >"$work/options"
[ -s "$work/options" ] || fail "no option found in zelvane --help"
mkdir "$work/empty"
(cd "$work/empty" && "$zelvane" settings show 2>/dev/null) | sed 's/=.*//' >"$work/fields"
[ "$(wc -l <"$work/fields")" -gt 50 ] || fail "zelvane settings show lists too few fields"

# The manual pages: gzip -9n, no warning from man, every option and every field.
for page in zelvane zelvane-gui; do
  gz=$root/usr/share/man/man1/$page.1.gz
  gzip -t "$gz" || fail "$page.1.gz is no gzip file"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
done
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man1/zelvane.1.gz" 2>/dev/null | col -b >"$work/page"
while read -r option; do
  grep -q -- "$option\b" "$work/page" || fail "the manual page lacks the option $option"
done <"$work/options"
while read -r name; do
  grep -q "│$name[[:space:]]" "$work/page" || fail "the manual page's settings table lacks $name"
done <"$work/fields"
for status in 0 1 2; do
  sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/page" | grep -q "^ *$status\$" ||
    fail "the manual page lacks exit status $status"
done

# The bash completion, with the packaged program first on the path.
cat >"$work/complete.bash" <<'EOF'
source "$1"
complete_line() {  # complete_line WORD... : the words the completion offers for the last one
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _zelvane
  printf '%s\n' "${COMPREPLY[@]}"
}
cd "$2"
case $3 in
  commands) complete_line zelvane "" ;;
  options)
    { complete_line zelvane convert -; complete_line zelvane import -;
      complete_line zelvane settings write -; complete_line zelvane -; } | sort -u ;;
  fields) complete_line zelvane convert in.txt --set "" ;;
  field) complete_line zelvane convert --set LinesPer ;;
  field-equals) complete_line zelvane settings write x.ini --set = Lines ;;
  value) complete_line zelvane convert --set LinesPerPage = "" ;;
  notation) complete_line zelvane convert --notation a ;;
esac
EOF
completion=$root/usr/share/bash-completion/completions/zelvane
complete() { PATH="$root/usr/bin:$PATH" bash "$work/complete.bash" "$completion" "$work/empty" "$1"; }
[ "$(complete commands | tr '\n' ' ')" = "convert import settings --help --version " ] ||
  fail "commands complete as: $(complete commands | tr '\n' ' ')"
complete options >"$work/completed"
while read -r option; do
  case $option in -h) continue ;; esac  # --help stands for it
  grep -qx -- "$option" "$work/completed" || fail "the completion lacks the option $option"
done <"$work/options"
sed 's/$/=/' "$work/fields" | diff - "$(complete fields >"$work/offered"; echo "$work/offered")" >/dev/null ||
  fail "--set completes other names than zelvane settings show lists"
[ "$(complete field)" = "LinesPerPage=" ] || fail "--set LinesPer completes as '$(complete field)'"
[ "$(complete field-equals)" = "LinesPerPage=" ] || fail "--set=Lines completes as '$(complete field-equals)'"
[ -z "$(complete value)" ] || fail "a setting's value completes as '$(complete value)'"
[ "$(complete notation | tr '\n' ' ')" = "auto aozora " ] ||
  fail "--notation a completes as '$(complete notation | tr '\n' ' ')'"

# The desktop entry.
desktop-file-validate "$root/usr/share/applications/zelvane-gui.desktop" ||
  fail "desktop-file-validate reports the desktop entry"
grep -qx 'Exec=zelvane-gui --user-folder %f' "$root/usr/share/applications/zelvane-gui.desktop" ||
  fail "the desktop entry's Exec line changed"

# ---- lintian ---------------------------------------------------------------------------------
lintian --tag-display-limit 0 "$package" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
if grep -q '^E: ' "$work/lintian"; then fail "lintian reports errors"; fi

if [ "$failures" -ne 0 ]; then
  echo "package test: $failures failed" >&2
  exit 1
fi
echo "package test: $(basename "$package") passed"
