#!/bin/sh
# The main job: installs what is needed, builds the release binary and converts the bundled
# example into out/.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zelvane
mkdir -p out
build/release/zelvane convert examples/lighthouse.txt out/lighthouse.htm \
  --title "灯台守の手紙" --ie --nn --horizontal
