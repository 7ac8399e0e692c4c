#!/usr/bin/env bash
# Benchmark of the whole content build: wall time and peak memory of `tessera-content build` over the
# real sources without the Hebrew and Latin releases ("before") and with them ("after"), against a
# baseline measured in the same run (reading and hashing every input file once, the floor any build
# must pay), plus the size of the tree each writes. Goal: the whole build under 120 s on 2 cores.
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

seconds() { date +%s.%N; }

start=$(seconds)
find -L "$sources" -type f -print0 | xargs -0 sha256sum > /dev/null
baseline=$(awk -v a="$(seconds)" -v b="$start" 'BEGIN { printf "%.3f", a - b }')

# One build: prints "wall_s peak_kb files bytes".
measure() {
  local name=$1; shift
  rm -rf "$out/$name"
  /usr/bin/time -f '%e %M' -o "$out/$name.time" "$tool" build --sources "$sources" --out "$out/$name/tree" \
    --pins "$out/$name/pins.json" "$@" > "$out/$name.log"
  read -r wall peak_kb < "$out/$name.time"
  echo "$wall $peak_kb $(find "$out/$name/tree" -type f | wc -l) $(du -sb "$out/$name/tree" | cut -f1)"
  rm -rf "$out/$name"
}

read -r before_wall before_kb before_files before_bytes < <(measure before --no-hebrew)
read -r after_wall after_kb after_files after_bytes < <(measure after)

printf 'content build (whole tree, %s)\n' "$sources"
printf '  baseline (read + hash every input): %6.2f s\n' "$baseline"
awk -v b="$baseline" -v bw="$before_wall" -v bm="$before_kb" -v bf="$before_files" -v bs="$before_bytes" \
    -v aw="$after_wall" -v am="$after_kb" -v af="$after_files" -v as="$after_bytes" 'BEGIN {
  printf "  before (without the Hebrew and Latin releases): %6.2f s (%.1fx baseline), peak %6.1f MB, %d files, %.1f MB\n", bw, bw / b, bm / 1024, bf, bs / 1048576
  printf "  after  (whole build):                           %6.2f s (%.1fx baseline), peak %6.1f MB, %d files, %.1f MB\n", aw, aw / b, am / 1024, af, as / 1048576
  printf "  goal: the whole build under 120 s on 2 cores: %s\n", aw < 120 ? "met" : "NOT met"
}'
