#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour sanitizers) and runs
# each for SECONDS seconds, one after the other, starting from the committed seed corpus.
#
#   fuzz/run_fuzzers.sh SECONDS [HARNESS...]     HARNESS: fuzz_wav_loading, fuzz_sound_formats,
#                                               fuzz_bank_reader, fuzz_project_file
#
# New inputs go to $FUZZ_BUILD_DIR/corpus-work/<harness> (outside git), findings to
# $FUZZ_BUILD_DIR/findings/<harness>/. Exits non-zero when a harness finds a crash, a hang, a
# leak or a sanitizer report. Committed findings (fuzz/regressions/) are replayed first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:?usage: run_fuzzers.sh SECONDS [HARNESS...]}
shift
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(fuzz_wav_loading fuzz_sound_formats fuzz_bank_reader fuzz_project_file)
fi

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DZELK_FUZZ=ON \
  -DZELK_BUILD_APP=OFF -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${harnesses[@]}"

corpus_of() {
  case "$1" in
    fuzz_wav_loading) echo wav ;;
    fuzz_sound_formats) echo formats ;;
    fuzz_bank_reader) echo bank ;;
    fuzz_project_file) echo project ;;
    *) echo "unknown harness: $1" >&2; exit 2 ;;
  esac
}

# A sound input is written to tmpfs for every run; a bank is read from memory. Inputs stay small:
# every header field and chunk layout fits in a few KiB.
export ZELK_FUZZ_TMP=${ZELK_FUZZ_TMP:-/dev/shm}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for harness in "${harnesses[@]}"; do
  kind=$(corpus_of "$harness")
  work="$build_dir/corpus-work/$harness"
  findings="$build_dir/findings/$harness"
  mkdir -p "$work" "$findings"
  exe="$build_dir/fuzz/$harness"

  regressions=("$root"/fuzz/regressions/"$kind"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $harness: replaying ${#regressions[@]} committed findings"
    "$exe" -rss_limit_mb=1024 -timeout=10 "${regressions[@]}" 2>&1 | tail -n 2
  fi

  echo "== $harness: fuzzing for $seconds s"
  "$exe" "$work" "$root/fuzz/corpus/$kind" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
    -malloc_limit_mb=512 -dict="$root/fuzz/$kind.dict" -use_value_profile=1 \
    -artifact_prefix="$findings/" -print_final_stats=1 \
    -close_fd_mask=1 2>"$build_dir/$harness.log" || {
    tail -n 60 "$build_dir/$harness.log" >&2
    echo "$harness: finding in $findings" >&2
    exit 1
  }
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' \
    "$build_dir/$harness.log" || true
done
