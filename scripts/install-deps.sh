#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test, benchmark and run.
# Idempotent: packages already present are left alone. Run as root.
set -euo pipefail

packages=(
  # toolchain and build
  cmake make g++ pkg-config git clang-format
  # core library
  libsndfile1-dev libsoxr-dev librubberband-dev
  # command-line parsing and JSON
  libcli11-dev nlohmann-json3-dev
  # window and playback
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n fonts-ipaexfont-gothic
  # translating the window: lupdate, lrelease and their CMake functions
  qt6-tools-dev qt6-l10n-tools
  # sending MIDI (RtMidi with its ALSA and JACK back-ends)
  librtmidi-dev libasound2-dev libjack-jackd2-dev
  # tests, fixtures, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev sox python3-mido time
  # the loudness measure's reference in its test
  libebur128-dev
  # encoders of the other sound formats for the intake's fixtures (MP3, Opus, Ogg Vorbis)
  ffmpeg
  # private audio and MIDI servers for the playback and sending tests; the real window
  pulseaudio pulseaudio-utils jackd2 xvfb xauth imagemagick
  # installing and packaging: checks of the installed files and of the package
  desktop-file-utils appstream man-db lintian dpkg-dev fakeroot file bash-completion
  # fuzzing and sanitizers (clang with its runtime)
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
