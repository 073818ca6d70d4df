#!/usr/bin/env bash
# Kills the real program with SIGKILL at random moments around the save of its settings, many
# times, and checks each time that the settings file is the old file or the new one, byte for
# byte. Runs under a private Xvfb with openbox (the close request comes from the window manager).
#
# Each trial starts the program on the old file, moves its window by a known amount, asks the
# window manager to close it (which saves the settings), and kills the program after a random
# delay between 0 and 1.5 times the time an un-killed close takes to write the new file (most of
# them short, where the save runs), counted from the sending of the close request. The new
# file is what an un-killed close writes for the same move; it is made first, twice, to be sure
# it does not vary.
#   tools/killtest/killtest.sh [program] [trials]
# Defaults: build/app/zorevik, 500. Prints the counts of old and new files and fails on any other.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/support/xsession.sh"
exe=$(realpath "${1:-$top/build/app/zorevik}")
trials=${2:-500}
[ -x "$exe" ] || { echo "killtest.sh: no program at $exe (run make first)" >&2; exit 1; }
settings_name="$(basename "$exe").xml"

work=$(mktemp -d)
started=()
trap 'xsession_cleanup "$work" started' EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/zorevik.log" ] && { echo "--- program log" >&2; cat "$work/zorevik.log" >&2; }
    exit 1
}

xsession_program_env "$work"

xsession_start "$work" 1280x1024 openbox started || fail "$xsession_error"

run="$work/run"
mkdir "$run"
file="$run/$settings_name"

# The old file: settings the program reads, with something of its own that it must keep.
cat >"$work/first.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<!-- kept across saves -->
<CONFIG>
  <Location Place="Москва" Latitude="55.75" Longitude="37.62"/>
  <Time_Zone GMT="3.0"/>
  <Sound Enabled="False"/>
  <Window OnTop="False" Compact="False" Pos_X="100" Pos_Y="80" Scale="1.000"/>
  <OldClock Enabled="False"/>
  <Extra Note="unknown to the program"/>
</CONFIG>
EOF

now_ms() { date +%s%3N; }

app="" win=""
start_program() {
    (cd "$run" && exec "$exe") >"$work/zorevik.log" 2>&1 &
    app=$!
    started+=("$app")
    win=""
    for _ in $(seq 200); do
        win=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1 || true)
        [ -n "$win" ] && break
        sleep 0.05
    done
    [ -n "$win" ] || fail "no window of the program appeared"
}

frame_left_top() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {ax = $NF} /Absolute upper-left Y/ {ay = $NF}
        /Relative upper-left X/ {rx = $NF} /Relative upper-left Y/ {ry = $NF}
        END {print ax - rx, ay - ry}'
}

# Moves the window to (340, 260) and waits until it is there.
move_window() {
    xdotool windowmove "$win" 340 260
    for _ in $(seq 100); do
        [ "$(frame_left_top "$win")" = "340 260" ] && return 0
        sleep 0.02
    done
    fail "the window did not move (at $(frame_left_top "$win"))"
}

forget() {  # forget <pid>: no longer in the list of what the clean-up ends
    local keep=() pid
    for pid in "${started[@]}"; do [ "$pid" = "$1" ] || keep+=("$pid"); done
    started=("${keep[@]}")
}

# An un-killed close: waits for the program's end; changed_ms := how long the file took to change.
changed_ms=0
close_whole() {
    local before=$1 t0 changed=""
    t0=$(now_ms)
    wmctrl -i -c "$win" || fail "wmctrl could not send the close request"
    for _ in $(seq 1000); do
        if [ -z "$changed" ] && ! cmp -s "$file" "$before"; then changed=$(( $(now_ms) - t0 )); fi
        kill -0 "$app" 2>/dev/null || break
        sleep 0.005
    done
    kill -0 "$app" 2>/dev/null && fail "the program did not close on a close request"
    wait "$app" || fail "the program ended with status $?"
    forget "$app"
    [ -n "$changed" ] || changed=$(( $(now_ms) - t0 ))
    changed_ms=$changed
}

# The old file as the program itself writes it (an un-moved close), then the new one, twice.
cp "$work/first.xml" "$file"
start_program
close_whole "$work/first.xml"
cp "$file" "$work/old.xml"
lengths=()
for pass in 1 2; do
    cp "$work/old.xml" "$file"
    start_program
    move_window
    close_whole "$work/old.xml"
    lengths+=("$changed_ms")
    cp "$file" "$work/new$pass.xml"
done
cmp -s "$work/new1.xml" "$work/new2.xml" || fail "two un-killed closes wrote different files"
cmp -s "$work/old.xml" "$work/new1.xml" && fail "the move did not change the settings file"
grep -q 'Pos_X="340"' "$work/new1.xml" || fail "the new file does not hold the moved position"
grep -q 'unknown to the program' "$work/new1.xml" || fail "the save lost what the program does not know"
span=$(( (lengths[0] > lengths[1] ? lengths[0] : lengths[1]) * 3 / 2 + 5 ))
echo "a close writes the new file after ${lengths[0]} / ${lengths[1]} ms; delays 0 .. $span ms"

old=0 new=0 other=0 leftovers=0
for ((trial = 1; trial <= trials; trial++)); do
    cp "$work/old.xml" "$file"
    start_program
    move_window
    # Squared, so that the delays crowd where the save happens (its first few milliseconds).
    u=$(( (RANDOM * 32768 + RANDOM) % 1000001 ))
    delay_us=$(( span * u / 1000 * u / 1000000 ))
    # The delay runs from the sending of the request, as in the un-killed close.
    wmctrl -i -c "$win" &
    sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    wait $! 2>/dev/null || true
    forget "$app"
    if cmp -s "$file" "$work/old.xml"; then
        old=$((old + 1))
    elif cmp -s "$file" "$work/new1.xml"; then
        new=$((new + 1))
    else
        other=$((other + 1))
                echo "trial $trial (killed after $delay_us us): the file is neither the old nor the new one" >&2
    fi
    # A killed save may leave its temporary file beside the settings.
    for f in "$run"/.* "$run"/*; do
        case "${f##*/}" in . | .. | "$settings_name") ;; *) [ -e "$f" ] && { leftovers=$((leftovers + 1)); rm -f "$f"; } ;; esac
    done
    (( trial % 50 == 0 )) && echo "  $trial trials: old $old, new $new, other $other"
done
echo "$trials trials: old file $old, new file $new, neither $other; temporary files left by a kill: $leftovers"
[ "$other" = 0 ]
