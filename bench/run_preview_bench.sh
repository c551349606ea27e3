#!/usr/bin/env bash
# Runs bench_preview with a private PulseAudio server (a null sink at 24 kHz, one channel),
# so that the playback figure is measured without touching the machine's own audio.
#
# usage: bench/run_preview_bench.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
program="$build/bench/bench_preview"
if [ ! -x "$program" ]; then
  echo "run_preview_bench: $program is missing; build the project in $build first" >&2
  exit 1
fi

work=$(mktemp -d)
mkdir -p -m 700 "$work/run" "$work/home"
export XDG_RUNTIME_DIR=$work/run HOME=$work/home PULSE_SERVER=unix:$work/run/pulse/native
pulseaudio --daemonize=no --exit-idle-time=-1 -n \
  --load="module-null-sink sink_name=zsink rate=24000 channels=1 format=s16le norewinds=1" \
  --load=module-native-protocol-unix >"$work/server.log" 2>&1 &
server=$!
trap 'kill -TERM $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
"$program"
