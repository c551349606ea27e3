#!/usr/bin/env bash
# Times the whole command-line build of a maximal bank (32 files, just under 50 s after
# conversion) from WAV files on disk to the saved MIDI file, for two kinds of input, then runs
# the Google Benchmark programs. Prints figures; it checks no goal and fails only when a
# program fails.
#
# usage: bench/run_benchmarks.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a Release build with the benchmarks (default: build)
#   RUNS       end-to-end runs per workload; the median is shown (default: 9)
set -euo pipefail

build=${1:-build}
runs=${2:-9}
cli="$build/src/cli/zelksampleconv-cli"
make_workload="$build/bench/bench_make_workload"

for program in "$cli" "$make_workload" "$build/bench/bench_sound_loader" "$build/bench/bench_encoder" "$build/bench/bench_shaping" \
    "$build/bench/bench_loudness" "$build/bench/bench_slicing" \
    "$build/bench/bench_fit"; do
  if [ ! -x "$program" ]; then
    echo "run_benchmarks: $program is missing; build the project in $build first" >&2
    exit 1
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "run_benchmarks: /usr/bin/time is missing (Debian package 'time')" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One workload: RATE BITS. Wall time is taken from bash's microsecond clock, because
# /usr/bin/time's %e has only 10 ms steps; peak memory (%M, KiB) and the processor time
# (%U + %S, 10 ms steps, but not inflated when other programs share the machine) come from
# /usr/bin/time.
run_workload() {
  local rate=$1 bits=$2
  local dir="$work/${rate}_${bits}"
  mkdir -p "$dir"
  "$make_workload" "$dir" "$rate" "$bits"
  local inputs=("$dir"/sound*.wav)
  local input_mb
  input_mb=$(du -cm "${inputs[@]}" | tail -1 | cut -f1)

  : >"$work/ms" && : >"$work/kib" && : >"$work/cpu"
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/out.mid"
    local start=$EPOCHREALTIME
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$cli" build -o "$work/out.mid" "${inputs[@]}" >/dev/null
    local end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }' >>"$work/ms"
    cut -d' ' -f2 "$work/time" >>"$work/kib"
    awk '{ printf "%.0f\n", ($3 + $4) * 1000 }' "$work/time" >>"$work/cpu"
  done
  local ms kib cpu out_bytes
  ms=$(median <"$work/ms")
  cpu=$(median <"$work/cpu")
  kib=$(median <"$work/kib")
  out_bytes=$(stat -c %s "$work/out.mid")
  printf '%s, median of %d runs: %s ms wall, %s ms processor, %.1f MB peak\n' \
    "build, 32 files ${rate} Hz ${bits}-bit stereo" "$runs" "$ms" "$cpu" \
    "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
  printf '    inputs %s MB, output %s bytes\n' "$input_mb" "$out_bytes"
  printf '    all runs (ms): %s\n' "$(tr '\n' ' ' <"$work/ms")"
}

echo "== zelksampleconv-cli build, whole process (goal: under 40 ms and 25 MB)"
run_workload 44100 16
run_workload 48000 24

echo
echo "== loading one sound"
"$build/bench/bench_sound_loader"
echo
echo "== encode step alone, 1,200,000 samples (goal: under 3 ms)"
"$build/bench/bench_encoder"
echo
echo "== shaping a 50 s sound (goal: silence trim under 10 ms)"
"$build/bench/bench_shaping"
echo
echo "== loudness of 32 sounds, 50 s in all (goal: a few ms)"
"$build/bench/bench_loudness"

echo
echo "== slicing a 50 s loop at its hits (expect a few ms)"
"$build/bench/bench_slicing"

echo
echo "== fitting into 50 s: the plan for 32 sounds, time-compression of 50 s (goal: under 1 s)"
"$build/bench/bench_fit"
