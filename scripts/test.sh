#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build,
# and an AddressSanitizer + UndefinedBehaviorSanitizer build (both replay the fuzz
# corpora through the replay driver). Then, with clang, builds the libFuzzer targets
# and replays the corpora and reproducers through them. Exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/cmake/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_pass() {
  local name=$1; shift
  local dir="$here/build/$name"
  echo "== $name build"
  cmake -S "$here" -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $name tests"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

run_pass normal -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_pass sanitize -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON

# The fuzz targets as libFuzzer programs: only they are built (the libraries they use,
# instrumented), and their corpora and reproducers replayed once.
if command -v clang++ >/dev/null; then
  echo "== fuzz build"
  cmake -S "$here" -B "$here/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
  cmake --build "$here/build/fuzz" --target fuzz_targets -j "$jobs"
  echo "== fuzz replays"
  ctest --test-dir "$here/build/fuzz" -L fuzz --output-on-failure -j "$jobs" --timeout 300
fi
