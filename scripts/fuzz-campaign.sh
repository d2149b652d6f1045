#!/bin/bash
# A fuzzing campaign: runs fuzz targets of the test build for a while each, merges what they found
# into the kept corpus (fuzz/corpus/TARGET, minimised with -merge=1) and appends a line per run to
# fuzz/campaign.log, so that hours spent in separate sessions add up.
#
#   scripts/fuzz-campaign.sh SECONDS [TARGET ...]
#     SECONDS  time each target runs
#     TARGET   names like composer_fuzz (default: every *_fuzz of build/test)
#   JOBS=2     targets run side by side
#
# Summary of the log: scripts/fuzz-campaign.sh --summary
# A crash stops that target's run; its input is left as fuzz/findings/TARGET-crash-* for a
# regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
log=fuzz/campaign.log

if [[ "${1:-}" == "--summary" ]]; then
  # Columns: date, target, CPU seconds, executions, corpus files, corpus bytes, result, seconds
  # it ran (the CPU seconds of the first runs, logged before CPU time was, are those).
  printf "%-22s %8s %14s %7s %10s\n" target cpu-min executions files bytes
  awk '!/^#/ { s[$2] += $3; e[$2] += $4; f[$2] = $5; b[$2] = $6 }
       END { for (t in s) printf "%-22s %8.1f %14d %7d %10d\n", t, s[t] / 60, e[t], f[t], b[t] }' \
    "$log" | sort
  exit 0
fi

seconds=${1:?usage: scripts/fuzz-campaign.sh SECONDS [TARGET ...]}
shift
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for t in build/test/*_fuzz; do targets+=("$(basename "$t")"); done
fi
# The binaries are copied so that a rebuild during the campaign does not change what runs.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
mkdir -p fuzz/findings
[[ -f "$log" ]] ||
  echo "# date target cpu-seconds executions corpus-files corpus-bytes result seconds" >"$log"

run() {
  local name=$1 work="$bin/$1.new" merged="$bin/$1.merged" kept="fuzz/corpus/$1"
  cp "build/test/$name" "$bin/$name"
  mkdir -p "$work" "$merged" "$kept"
  local result=ok
  # CPU time, not the time it ran: the other work of the machine takes its share.
  /usr/bin/time -f "%U %S" -o "$bin/$name.cpu" "$bin/$name" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="fuzz/findings/$name-" "$work" "$kept" fuzz/seeds \
    >"$bin/$name.log" 2>&1 || result=finding
  local executions cpu
  executions=$(awk '/stat::number_of_executed_units/ { print $2 }' "$bin/$name.log" | tail -n 1)
  cpu=$(awk 'END { printf "%d", $1 + $2 }' "$bin/$name.cpu")
  "$bin/$name" -merge=1 "$merged" "$kept" "$work" >>"$bin/$name.log" 2>&1
  rm -rf "$kept" && mv "$merged" "$kept"
  echo "$(date -u +%FT%TZ) $name $cpu ${executions:-0} $(ls "$kept" | wc -l)" \
    "$(du -sb "$kept" | cut -f1) $result $seconds" >>"$log"
  [[ $result == ok ]] || tail -n 30 "$bin/$name.log" >&2
}

jobs_max=${JOBS:-2}
for name in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs_max ]]; do wait -n || true; done
  echo "fuzzing $name for ${seconds}s"
  run "$name" &
done
wait
"$0" --summary
