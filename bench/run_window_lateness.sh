#!/usr/bin/env bash
# Runs bench_window_lateness (built beforehand; this script builds nothing) on the offscreen
# platform, with everything it could reach kept private: its own home and runtime folders, an
# audio server address where none listens (the preview's player gives up at once), and a JACK
# server name of its own with auto-start off, so that the send dialog's port listing answers
# at once instead of reaching, starting or waiting on a MIDI server of the machine's. Without
# an ALSA sequencer (no /dev/snd) the listing then finds no port, which is fine for the
# figures; --jack starts a private JACK server (dummy driver) with one MIDI input port on it
# (jack_midi_dump), so that the listing finds a port, the case of a machine with a MIDI system.
#
# usage: bench/run_window_lateness.sh [--jack] [BUILD_DIR]
set -euo pipefail

with_jack=0
if [ "${1:-}" = "--jack" ]; then
  with_jack=1
  shift
fi
build=${1:-build}
program="$build/bench/bench_window_lateness"
if [ ! -x "$program" ]; then
  echo "run_window_lateness: $program is missing; build it in $build first" \
    "(cmake --build $build --target bench_window_lateness)" >&2
  exit 1
fi

work=$(mktemp -d)
mkdir -p -m 700 "$work/run" "$work/home"
export QT_QPA_PLATFORM=offscreen
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
export PULSE_SERVER=unix:$work/run/no-audio-server
export JACK_DEFAULT_SERVER=zsclateness_$$ JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1

jack=
receiver=
stop() {
  if [ -n "$1" ]; then
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}
cleanup() {
  if [ -n "$receiver" ]; then
    # The client first, and its server a moment later: stopped together, the server leaves
    # the clients' semaphores behind in /dev/shm.
    stop "$receiver"
    sleep 0.5
  fi
  stop "$jack"
  rm -rf "$work"
}
trap cleanup EXIT

if [ -e /dev/snd/seq ]; then
  alsa="an ALSA sequencer is present (/dev/snd/seq)"
else
  alsa="no ALSA sequencer (no /dev/snd/seq)"
fi
if [ "$with_jack" = 1 ]; then
  jackd -S -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
  jack=$!
  if ! jack_wait -w -t 10 >>"$work/jackd.log" 2>&1; then
    echo "run_window_lateness: the private JACK server did not start:" >&2
    cat "$work/jackd.log" >&2
    exit 1
  fi
  jack_midi_dump >/dev/null 2>"$work/receiver.log" &
  receiver=$!
  port=
  for _ in $(seq 100); do
    port=$(jack_lsp 2>/dev/null | grep '^midi-monitor:' || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  echo "MIDI: $alsa; a private JACK server ($JACK_DEFAULT_SERVER, dummy driver) with the" \
    "MIDI input port ${port:-(not seen)}"
else
  echo "MIDI: $alsa; no JACK server (private name $JACK_DEFAULT_SERVER, auto-start off)"
fi
echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
"$program"
