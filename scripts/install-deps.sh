#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test, benchmark and run.
# Idempotent: packages already present are left alone. Run as root.
set -euo pipefail

packages=(
  # toolchain and build
  cmake make g++ pkg-config git clang-format
  # core library
  libsndfile1-dev libsoxr-dev
  # command-line parsing
  libcli11-dev
  # window
  qt6-base-dev qt6-translations-l10n fonts-ipaexfont-gothic
  # tests, fixtures, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev sox python3-mido time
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
