#!/usr/bin/env bash
# A soak of the real program under a private Xvfb with openbox: random keys (digits, month
# letters, arrows, Page keys, Tab, Enter, Escape, the Ctrl commands), clicks, drags and flings
# over the month grid, right clicks that open info windows, mode changes, and close requests
# that are cancelled, for a given time. It fails when the program dies, when its window stops
# repainting (the caption's clock stops advancing), when its resident memory grows past twice
# its size after the first minute, when its settings file is at any check not whole XML, or when
# its output holds a sanitizer's report. At the end it tells how many actions of each kind it did.
#   tools/soak/soak.sh [seconds] [scale] [program]
# Defaults: 600 s, 1.0, build/app/zorevik. SOAK_SEED fixes the random sequence.
set -uo pipefail

seconds=${1:-600}
scale=${2:-1.0}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: soak.sh [seconds] [scale] [program] (seconds a whole number)" >&2; exit 2; }
[[ "$scale" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "usage: soak.sh [seconds] [scale] [program] (scale a number such as 1.5)" >&2; exit 2; }
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/support/xsession.sh"
program=$(realpath "${3:-$top/build/app/zorevik}")
[ -x "$program" ] || { echo "soak.sh: no program at $program (run make first)" >&2; exit 1; }
RANDOM=${SOAK_SEED:-$$}

work=$(mktemp -d)
pids=()
trap 'xsession_cleanup "$work" pids' EXIT
# What the display and the program hold when the main window cannot be found: the window tree,
# each of the program's windows with its caption, map state and geometry, and its threads.
dump_state() {
    local id
    echo "--- xwininfo -root -tree" >&2
    xwininfo -root -tree 2>&1 | sed -n '1,80p' >&2
    for id in $( (xdotool search --pid "$app"; xdotool search --name -- '-e ') 2>/dev/null | sort -u); do
        echo "--- window $id" >&2
        xprop -id "$id" WM_NAME _NET_WM_NAME WM_STATE _NET_WM_STATE >&2 2>&1
        xwininfo -id "$id" 2>&1 | grep -E 'Map State|Absolute|Width|Height' >&2
    done
    if kill -0 "$app" 2>/dev/null; then
        grep -E '^(State|Threads)' "/proc/$app/status" >&2
        gdb -p "$app" -batch -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(Thread|#)' >&2
    fi
}
fail() {
    echo "soak.sh: FAIL after $(( $(date +%s) - ${start:-$(date +%s)} )) s: $*" >&2
    tail -n 40 "$work/zorevik.log" >&2
    exit 1
}

xsession_program_env "$work"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/support/lsan.supp}

xsession_start "$work" 1920x1200 openbox pids || fail "$xsession_error"

run="$work/run"
mkdir "$run"
settings="$run/$(basename "$program").xml"
cat >"$settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <Sound Enabled="True"/>
  <Window OnTop="False" Compact="False" Pos_X="100" Pos_Y="100" Scale="$scale"/>
</CONFIG>
XML
# Starts the program (again after a close that the soak did not manage to cancel in time).
start_app() {
    (cd "$run" && exec "$program") >>"$work/zorevik.log" 2>&1 &
    app=$!
    pids+=("$app")
    main=""
    for _ in $(seq 100); do
        main=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1)
        [ -n "$main" ] && break
        sleep 0.1
    done
    [ -n "$main" ] || fail "no window appeared"
}
start_app
last_close=0
restarts=0
why=""
released=0
n_keys=0 n_clicks=0 n_drags=0 n_infos=0 n_modes=0 n_closes=0 n_moves=0
factor=$(awk -v s="$scale" 'BEGIN { print s + 0 }')
at() { awk -v v="$1" -v f="$factor" 'BEGIN { printf "%d", v * f }'; }

# The main window: the program's visible window whose caption shows the date ("18-e Бейлѣтъ
# 7535, ..."), looked up again each time in case its native window was replaced.
find_main() {
    # Only the program draws on this private display, so its windows are found by their caption
    # (a new native window does not always carry the process id at once); the countdown window
    # shows the same caption, so the widest one is taken.
    local id best="" bestw=0 w
    for id in $(xdotool search --onlyvisible --name -- '-e ' 2>/dev/null); do
        w=$(xwininfo -id "$id" 2>/dev/null | awk '/^  Width:/ {print $2}')
        [ -n "$w" ] && [ "$w" -gt "$bestw" ] && { best=$id; bestw=$w; }
    done
    echo "$best"
}
origin() {
    main=$(find_main)
    [ -n "$main" ] || return
    xwininfo -id "$main" 2>/dev/null |
        awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
alive() { kill -0 "$app" 2>/dev/null; }
# A sanitizer's report in the program's output (any run of it, restarts included).
sanitizer_report() {
    grep -E -m1 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:' "$work/zorevik.log"
}
# The program ended: within 20 s of a close request whose countdown the soak's key did not reach
# (an info window may have held the focus), a whole close with code 0 restarts it; else a failure.
ended() {
    [ $(( $(date +%s) - last_close )) -le 20 ] || fail "the program died"
    wait "$app"; local code=$?
    [ "$code" = 0 ] || fail "the program ended with $code after a close request"
    whole_xml "$settings" || fail "the settings file is not whole XML after a close"
    restarted
}
# A restart after a close that ended the program whole; when, and how long after the request.
restarted() {
    restarts=$((restarts + 1))
    why="$why${why:+; }at $(( $(date +%s) - start )) s, $(( $(date +%s) - last_close )) s after a close request"
    start_app
}
# A key sequence for a window, or for the focused one. xdotool types by XTEST into the window
# that has the focus and sends the events to any other; when the window goes between the press
# and the release (a key that replaced the native window did that), the release goes to a
# window that is gone, xdotool dies on it and leaves the keys held in the server, whose
# auto-repeat then goes on pressing them (a held Ctrl+G had the main window made anew twice a
# second, never there for long). What it left held is released.
#   key_to WINDOW|"" SEQUENCE...
key_to() {
    local window=$1
    shift
    if [ -n "$window" ]; then
        xdotool key --window "$window" "$@" 2>/dev/null && return 0
    else
        xdotool key "$@" 2>/dev/null && return 0
    fi
    xdotool keyup "$@" 2>/dev/null
    released=$((released + 1))
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$app/status" 2>/dev/null || echo 0; }
whole_xml() {
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$1" 2>/dev/null
}

keys=(0 1 2 3 4 5 6 7 8 9 Cyrillic_er Cyrillic_a Cyrillic_be Cyrillic_ghe Cyrillic_de r f d u Up
      Down Left Right Prior Next Tab Return Escape space BackSpace ctrl+s ctrl+p ctrl+g)

# One random action on the window at (ox, oy).
act() {
    local ox=$1 oy=$2 r=$((RANDOM % 20)) x y
    main=$(find_main)
    [ -n "$main" ] || return 0
    case $r in
        0|1|2|3|4|5) key_to "$main" "${keys[RANDOM % ${#keys[@]}]}"; n_keys=$((n_keys + 1)) ;;
        6|7) # a click somewhere in the window
            n_clicks=$((n_clicks + 1))
            xdotool mousemove $((ox + RANDOM % $(at 432))) $((oy + RANDOM % $(at 336))) click 1 ;;
        8|9|10) # a drag or a fling over the grid
            x=$((ox + $(at 180) + RANDOM % $(at 200))); y=$((oy + $(at 100) + RANDOM % $(at 140)))
            local dx=$((RANDOM % $(at 400) - $(at 200))) dy=$((RANDOM % $(at 300) - $(at 150))) s
            n_drags=$((n_drags + 1))
            xdotool mousemove "$x" "$y" mousedown 1
            for s in 1 2 3 4 5 6; do
                xdotool mousemove $((x + dx * s / 6)) $((y + dy * s / 6)); sleep 0.02
            done
            xdotool mouseup 1 ;;
        11|12) # a right click opens an info window, which is paged and closed
            n_infos=$((n_infos + 1))
            xdotool mousemove $((ox + RANDOM % $(at 432))) $((oy + RANDOM % $(at 336))) click 3
            sleep 0.8
            key_to "" Next Right Left
            key_to "" Escape ;;
        13) key_to "$main" ctrl+Left; n_modes=$((n_modes + 1)) ;;
        14) key_to "$main" ctrl+Right; n_modes=$((n_modes + 1)) ;;
        15) # a close request, cancelled by a key during the countdown
            n_closes=$((n_closes + 1))
            last_close=$(date +%s)
            wmctrl -i -c "$main"; sleep 0.6
            key_to "$(find_main)" space; key_to "" space ;;
        *) n_moves=$((n_moves + 1))
           xdotool mousemove $((ox + RANDOM % $(at 432))) $((oy + RANDOM % $(at 336))) ;;
    esac
}

start=$(date +%s)
last_caption=""
last_caption_change=$start
baseline=0
checks=0
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
    alive || { ended; continue; }
    ox=""; oy=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        read -r ox oy < <(origin)
        [ -n "${ox:-}" ] && break
        sleep 0.3  # a countdown, or a new native window on its way
    done
    if [ -z "${ox:-}" ]; then
        # A close request whose countdown the soak's key did not reach ends the program as a
        # close should: whole, with code 0. Anything else is a failure.
        if [ $(( $(date +%s) - last_close )) -le 20 ]; then
            for _ in $(seq 150); do alive || break; sleep 0.1; done
            alive && { dump_state; fail "the main window is gone but the program runs on"; }
            wait "$app"; code=$?
            [ "$code" = 0 ] || fail "the program ended with $code after a close request"
            whole_xml "$settings" || fail "the settings file is not whole XML after a close"
            restarted
            continue
        fi
        dump_state
        fail "the main window is gone, $(( $(date +%s) - last_close )) s after the last close request ($(xdotool search --pid "$app" 2>/dev/null | while read -r w; do echo -n "$w:$(xdotool getwindowname "$w" 2>/dev/null) "; done))"
    fi
    for _ in 1 2 3 4 5; do act "$ox" "$oy"; sleep 0.1; done
    sleep 0.5
    alive || { ended; continue; }
    now=$(date +%s)
    caption=$(xdotool getwindowname "$(find_main)" 2>/dev/null || true)
    if [ "$caption" != "$last_caption" ]; then
        last_caption=$caption
        last_caption_change=$now
    elif [ $((now - last_caption_change)) -gt 20 ]; then
        fail "the caption has not changed for 20 s ($caption)"
    fi
    [ -f "$settings" ] && ! whole_xml "$settings" && fail "the settings file is not whole XML"
    rss=$(rss_kb)
    if [ "$baseline" = 0 ] && [ $((now - start)) -ge 60 ]; then
        baseline=$rss
    elif [ "$baseline" != 0 ] && [ "$rss" -gt $((2 * baseline)) ]; then
        fail "resident memory grew from $baseline kB to $rss kB"
    fi
    checks=$((checks + 1))
done
alive || fail "the program died"
report=$(sanitizer_report) && fail "a sanitizer reported: $report"
main=$(find_main)
wmctrl -i -c "$main"
for _ in $(seq 100); do alive || break; sleep 0.1; done
alive && fail "the program did not close after a close request"
wait "$app"; code=$?
[ "$code" = 0 ] || fail "the program ended with $code"
whole_xml "$settings" || fail "the settings file is not whole XML after the close"
report=$(sanitizer_report) && fail "a sanitizer reported: $report"
echo "soak.sh: PASS: $seconds s at scale $scale, $checks checks; actions: $n_keys keys, $n_clicks clicks, $n_drags drags, $n_infos info windows, $n_modes mode keys, $n_closes close requests, $n_moves moves; $released key sequences that xdotool did not finish, their keys released; $restarts restarts after uncancelled closes${why:+ (}${why}${why:+)}; rss ${rss:-0} kB at the end, $baseline kB after 1 min"
