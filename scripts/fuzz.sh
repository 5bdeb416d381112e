#!/usr/bin/env bash
# Runs every fuzz target for [seconds] each (default 600), all at once and niced, in the
# clang build build/fuzz. Inputs that reach new code are kept in build/fuzz/corpus/<target>
# (copy those worth keeping into fuzz/corpus/<target>); a crash, sanitizer report, hang or
# memory blow-up leaves its input in build/fuzz/findings/<target>/ (after the mend, save it
# in fuzz/reproducers/<target>/ so that the tests replay it). Prints executions and findings
# per target. FUZZ_JOBS=n runs n processes per target (default 1).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=${1:-600}
jobs=${FUZZ_JOBS:-1}
"$here/scripts/install-deps.sh"
build="$here/build/fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$here/cmake/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  targets+=("$name")
  logs="$build/logs/$name"
  mkdir -p "$build/corpus/$name" "$build/findings/$name" "$logs"
  rm -f "$logs"/*.log
  inputs=("$build/corpus/$name" "$here/fuzz/corpus/$name")
  [ -d "$here/fuzz/reproducers/$name" ] && inputs+=("$here/fuzz/reproducers/$name")
  # The longest input the target's reader is fuzzed with: its MAX_LEN in fuzz/CMakeLists.txt.
  max_len=$(cat "$exe.max_len")
  (cd "$logs" && nice -n 15 "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
      -malloc_limit_mb=512 -max_len="$max_len" -print_final_stats=1 "${parallel[@]}" \
      -artifact_prefix="$build/findings/$name/" "${inputs[@]}" >"$logs/run.log" 2>&1) &
done
wait || true

printf '%-18s %14s %9s\n' target executions findings
status=0
for name in "${targets[@]}"; do
  execs=$(cat "$build/logs/$name"/*.log | grep 'stat::number_of_executed_units' | awk '{s+=$2} END {print s+0}')
  findings=$(find "$build/findings/$name" -type f | wc -l)
  [ "$findings" -gt 0 ] && status=1
  printf '%-18s %14s %9s\n' "$name" "$execs" "$findings"
done
exit $status
