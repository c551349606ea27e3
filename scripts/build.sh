#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $BUILD_DIR): everything,
# or only the targets named in $BUILD_TARGETS (blank-separated). Extra arguments go to CMake's
# configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

if [ "$(id -u)" -eq 0 ]; then
  bash "$root/scripts/install-deps.sh"
else
  echo "not root: skipping the package install (run scripts/install-deps.sh as root once)" >&2
fi

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
read -r -a targets <<<"${BUILD_TARGETS:-all}"
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"
