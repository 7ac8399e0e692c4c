#!/usr/bin/env bash
# Benchmark of the full content build: wall time and peak memory of `tessera-content build` over the
# real sources, against a baseline measured in the same run (reading and hashing every input file
# once, the floor any build must pay), plus the size of the tree it writes.
# Usage: bench/content-build.sh [TESSERA-CONTENT] [SOURCES]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/cpp/tools/content/tessera-content}
sources=${2:-${TESSERA_SOURCES:-}}
if [ -z "$sources" ]; then
  for candidate in sources ../shared/sources; do
    if [ -d "$candidate" ]; then sources=$candidate; break; fi
  done
fi
if [ -z "$sources" ] || [ ! -d "$sources/bsb-usfm" ]; then
  echo "bench/content-build: no sources folder (set TESSERA_SOURCES); nothing to measure" >&2
  exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
inputs=("$sources"/bsb-usfm "$sources"/ylt-json "$sources"/nestle1904-xml "$sources"/rp2018 "$sources"/tr-robinson)

seconds() { date +%s.%N; }

start=$(seconds)
find "${inputs[@]}" -type f -print0 | xargs -0 sha256sum > /dev/null
baseline=$(awk -v a="$(seconds)" -v b="$start" 'BEGIN { printf "%.3f", a - b }')

/usr/bin/time -f '%e %M' -o "$out/time" "$tool" build --sources "$sources" --out "$out/tree" --pins "$out/pins.json" \
  --no-greek > "$out/log"
read -r wall peak_kb < "$out/time"
files=$(find "$out/tree" -type f | wc -l)
bytes=$(du -sb "$out/tree" | cut -f1)

printf 'content build (Scripture editions, %s)\n' "$sources"
printf '  baseline (read + hash inputs): %6.2f s\n' "$baseline"
awk -v w="$wall" -v b="$baseline" -v m="$peak_kb" -v f="$files" -v s="$bytes" 'BEGIN {
  printf "  build wall time:               %6.2f s  (%.1fx baseline; goal under 120 s)\n", w, w / b
  printf "  build peak memory:             %6.1f MB\n", m / 1024
  printf "  tree: %d files, %.1f MB\n", f, s / 1048576
}'
