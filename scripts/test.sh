#!/usr/bin/env bash
# Installs, builds and runs every test; exits non-zero on any failure.
#   1. the normal build (build/) and its tests;
#   2. the Debian package, made from that build (scripts/package.sh) and checked;
#   3. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/);
#   4. the fuzz harnesses, built with clang, each run briefly over the committed seeds
#      (build-fuzz/). Set ZELK_FUZZ_SECONDS to fuzz longer (per harness).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
asan_dir=${ASAN_BUILD_DIR:-$root/build-asan}
fuzz_dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=$(nproc)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

step() { printf '\n== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"; }

step "normal build and tests"
BUILD_DIR="$build_dir" bash "$root/scripts/build.sh"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

step "Debian package"
# Reuses the normal build: only the packaging itself and lintian add time.
deb=$(BUILD_DIR="$build_dir" PACKAGE_DIR="$build_dir/package" bash "$root/scripts/package.sh" |
  tail -n 1)
bash "$root/tests/install/check_package.sh" "$deb"

step "sanitizer build and tests"
# Any sanitizer report fails the test that raised it; leaks are reported at exit. The same
# settings hold while the build lists the tests, since that runs the test programs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
BUILD_DIR="$asan_dir" bash "$root/scripts/build.sh" -DZELK_SANITIZE=ON -DZELK_BUILD_BENCH=OFF
ctest --test-dir "$asan_dir" --output-on-failure -j "$jobs"

step "fuzz smoke run"
FUZZ_BUILD_DIR="$fuzz_dir" bash "$root/fuzz/run_fuzzers.sh" "${ZELK_FUZZ_SECONDS:-25}"

step "all passed"
