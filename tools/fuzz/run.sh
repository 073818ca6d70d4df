#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while, each on a working corpus of its own
# seeded from tests/fuzz/corpus/<target>/. A finding stops that target with its crash file in
# <build>/findings/<target>/ and makes the script fail.
#   tools/fuzz/run.sh <build dir> <seconds per target> [runs per target]
set -uo pipefail
build=${1:?build dir}
seconds=${2:-60}
runs=${3:--1}
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0
for fuzzer in "$build"/tests/fuzz/fuzz_*; do
  # Only the programs: AUTOMOC leaves a folder fuzz_<name>_autogen beside each.
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=${fuzzer##*/fuzz_}
  corpus="$(cd "$build" && pwd)/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  [ -d "$root/tests/fuzz/corpus/$name" ] && cp -n "$root/tests/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null
  echo "== $name: $seconds s"
  if ! QT_QPA_PLATFORM=offscreen ALSA_CONFIG_PATH="$root/tests/support/alsa-nodevice.conf" \
        LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp" "$fuzzer" -max_total_time="$seconds" -runs="$runs" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$(cd "$findings" && pwd)/" "$corpus" \
        > "$build/$name.log" 2>&1; then
    echo "   FINDING: see $build/$name.log and $findings/"
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done' "$build/$name.log" | sed 's/^/   /'
done
exit $status
