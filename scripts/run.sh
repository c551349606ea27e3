#!/usr/bin/env bash
# Installs, builds and starts the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/src/app/zelksampleconv" "$@"
