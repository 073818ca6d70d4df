#!/usr/bin/env bash
# Measures the real program at rest: starts it under a private Xvfb at a given scale, lets it
# warm up, then reads the CPU time it used and its resident memory over a period.
#   tools/idle/measure.sh [scale] [seconds] [program]
# Defaults: 1.0, 60 s, build/app/zorevik. Prints one line:
#   scale 1.000: cpu 0.21 % of one core over 60 s, rss 47.3 MB
set -euo pipefail

scale=${1:-1.0}
seconds=${2:-60}
warmup=${WARMUP:-5}
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/support/xsession.sh"
program=$(realpath "${3:-$top/build/app/zorevik}")
[ -x "$program" ] || { echo "measure.sh: no program at $program (run make first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
trap 'xsession_cleanup "$work" pids' EXIT

xsession_start "$work" 1920x1200 none pids || { echo "measure.sh: $xsession_error" >&2; exit 1; }
export HOME="$work" XDG_RUNTIME_DIR="$work"

cat >"$work/$(basename "$program").xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <Sound Enabled="False"/>
  <Window OnTop="False" Compact="False" Pos_X="20" Pos_Y="20" Scale="$scale"/>
</CONFIG>
XML
(cd "$work" && exec "$program") >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep "$warmup"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
awk -v s="$scale" -v b="$before" -v a="$after" -v hz="$hz" -v t0="$start" -v t1="$end" -v rss="$rss_kb" \
    'BEGIN { printf "scale %.3f: cpu %.2f %% of one core over %.0f s, rss %.1f MB\n",
             s, 100 * (a - b) / hz / (t1 - t0), t1 - t0, rss / 1024 }'
