#!/usr/bin/env bash
# Installs, builds the two programs (not the tests or benchmarks) and starts the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TARGETS="zelksampleconv zelksampleconv-cli" bash "$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/src/app/zelksampleconv" "$@"
