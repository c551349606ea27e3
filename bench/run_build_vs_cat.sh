#!/usr/bin/env bash
# Times the whole command-line build of a maximal bank (32 WAV files, 44.1 kHz stereo 16-bit,
# 49.9 s in all) against `cat` reading the same files, both from a warm page cache. The two
# commands take turns, so a neighbour loading the machine slows both alike; the medians and
# their ratio are printed. Wall time and processor time (user + system) both come from bash's
# `time`, which has microsecond steps. Prints figures; it checks no goal.
#
# usage: bench/run_build_vs_cat.sh [BUILD_DIR] [RUNS] [CLI...]
#   BUILD_DIR  a Release build with the benchmarks (default: build)
#   RUNS       runs of each command; the median is shown (default: 41)
#   CLI        the command-line tools to time (default: BUILD_DIR/src/cli/zelksampleconv-cli);
#              several builds of it take turns on the same files, to compare a change
set -euo pipefail

build=${1:-build}
runs=${2:-41}
shift $(($# < 2 ? $# : 2))
clis=("$@")
if [ ${#clis[@]} -eq 0 ]; then
  clis=("$build/src/cli/zelksampleconv-cli")
fi
make_workload="$build/bench/bench_make_workload"

for program in "${clis[@]}" "$make_workload"; do
  if [ ! -x "$program" ]; then
    echo "run_build_vs_cat: $program is missing; build the project in $build first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_workload" "$work" 44100 16
inputs=("$work"/sound*.wav)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

TIMEFORMAT='%3R %3U %3S'
timed() { { time "$@" >/dev/null; } 2>&1 | awk '{ printf "%.1f %.1f\n", $1 * 1000, ($2 + $3) * 1000 }'; }

# Warm the page cache and the dynamic loader's files.
cat "${inputs[@]}" >/dev/null
for c in "${!clis[@]}"; do
  "${clis[$c]}" build -o "$work/out$c.mid" "${inputs[@]}" >/dev/null
  : >"$work/build$c"
done

: >"$work/cat"
for ((i = 0; i < runs; i++)); do
  timed cat "${inputs[@]}" >>"$work/cat"
  for c in "${!clis[@]}"; do
    rm -f "$work/out$c.mid"
    timed "${clis[$c]}" build -o "$work/out$c.mid" "${inputs[@]}" >>"$work/build$c"
  done
done

cat_ms=$(cut -d' ' -f1 "$work/cat" | median)
cat_cpu=$(cut -d' ' -f2 "$work/cat" | median)
printf 'inputs: 32 files, 44100 Hz 16-bit stereo, 49.9 s in all, %s bytes\n' \
  "$(cat "${inputs[@]}" | wc -c)"
printf 'median of %d runs each, taking turns; load average at the end: %s\n' "$runs" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-40s %8s ms wall %8s ms processor\n' "cat FILES >/dev/null" "$cat_ms" "$cat_cpu"
for c in "${!clis[@]}"; do
  build_ms=$(cut -d' ' -f1 "$work/build$c" | median)
  build_cpu=$(cut -d' ' -f2 "$work/build$c" | median)
  printf '  %-40s %8s ms wall %8s ms processor\n' "${clis[$c]} build -o OUT FILES" "$build_ms" \
    "$build_cpu"
  awk -v b="$build_ms" -v c="$cat_ms" -v bp="$build_cpu" -v cp="$cat_cpu" \
    'BEGIN { printf "      build / cat: %.2f wall, %.2f processor\n", b / c, (cp > 0 ? bp / cp : 0) }'
  printf '      output %s bytes, md5 %s\n' "$(stat -c %s "$work/out$c.mid")" \
    "$(md5sum <"$work/out$c.mid" | cut -d' ' -f1)"
done
