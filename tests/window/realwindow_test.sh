#!/usr/bin/env bash
# The real program in a real X server: Xvfb on a free display with openbox as the window
# manager, started in an empty temporary directory. Checks that the window comes up at its
# design place and size, that a close request of the window manager closes it and leaves the
# settings file with the window's position, that the month grid shows its cells, that a size
# change keeps the aspect ratio, and that a second start with a prepared settings file (scale 1.5, compact) comes up at that size.
#   realwindow_test.sh <the zorevik executable>
set -euo pipefail

exe=$(readlink -f "$1")
settings_name="$(basename "$exe").xml"  # the executable's file name followed by ".xml"
work=$(mktemp -d)
started=()

cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Never the developer's display.
unset DISPLAY XAUTHORITY WAYLAND_DISPLAY SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# A free display: Xvfb picks it and writes its number to the file.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
started+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

openbox >"$work/openbox.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

run="$work/run"
mkdir "$run"

app=""
start_program() {
    (cd "$run" && exec "$exe") >"$work/zorevik.log" 2>&1 &
    app=$!
    started+=("$app")
}

# The program's visible window, found by its process (the caption changes with the clock).
window_of() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# "left top width height" of a window: the frame's position (the window's own position minus
# its place in the frame), the client's size.
geometry_of() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {ax = $NF} /Absolute upper-left Y/ {ay = $NF}
        /Relative upper-left X/ {rx = $NF} /Relative upper-left Y/ {ry = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF}
        END {print ax - rx, ay - ry, w, h}'
}

# Waits until the window has the expected geometry (the window manager may take a moment).
expect_geometry() {
    local id=$1 expected=$2 got=""
    for _ in $(seq 50); do
        got=$(geometry_of "$id")
        [ "$got" = "$expected" ] && return 0
        sleep 0.1
    done
    fail "window geometry is '$got', expected '$expected'"
}

# Asks the window manager to close the window (_NET_CLOSE_WINDOW; openbox passes it on as
# WM_DELETE_WINDOW), which does not depend on keyboard focus the way a key press would on a
# busy machine. A request the window manager has not acted on is repeated once.
close_and_wait() {
    local id=$1 pid=$2 attempt
    for attempt in 1 2; do
        wmctrl -i -c "$id" || fail "wmctrl could not send the close request"
        for _ in $(seq 150); do
            kill -0 "$pid" 2>/dev/null || break 2
            sleep 0.1
        done
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not close on a close request"
    wait "$pid" || fail "the program ended with status $?"
}

attribute() {  # attribute <element> <attribute>: its text in the settings file
    grep -o "<$1 [^>]*" "$run/$settings_name" | grep -o "$2=\"[^\"]*\"" | cut -d'"' -f2
}

# First start: no settings file.
start_program
win=$(window_of "$app") || fail "no window of the program appeared"
expect_geometry "$win" "391 171 432 336"

# The month grid shows its cells: the grid area (256 x 170 at 160, 84) holds many pixels of
# the two cell colours (a day, a holiday), not only the backdrop.
count_colour() {  # count_colour <picture> <colour>: its pixels in the grid area
    convert "$1" -crop 256x170+160+84 +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
cells=0
for _ in $(seq 30); do
    import -window "$win" "$work/window.png" 2>/dev/null || true
    cells=$(( $(count_colour "$work/window.png" '#A3E5E6') + $(count_colour "$work/window.png" '#D0CCE1') ))
    [ "$cells" -gt 4000 ] && break
    sleep 0.2
done
[ "$cells" -gt 4000 ] || fail "the month grid shows no cells ($cells pixels of the cell colour)"

# Widening the window by the window manager keeps the aspect ratio: 514 wide gives 400 high.
xdotool windowsize "$win" 514 336
expect_geometry "$win" "391 171 514 400"
xdotool windowsize "$win" 432 336
expect_geometry "$win" "391 171 432 336"

close_and_wait "$win" "$app"
[ -f "$run/$settings_name" ] || fail "the close request left no settings file"
[ "$(attribute Window Pos_X)" = 391 ] || fail "Pos_X is '$(attribute Window Pos_X)'"
[ "$(attribute Window Pos_Y)" = 171 ] || fail "Pos_Y is '$(attribute Window Pos_Y)'"
[ "$(attribute Window Scale)" = 1.000 ] || fail "Scale is '$(attribute Window Scale)'"
[ "$(attribute Window Compact)" = False ] || fail "Compact is '$(attribute Window Compact)'"

# Second start: scale 1.5 in compact mode at (100, 50) gives 240 x 504 there.
cat >"$run/$settings_name" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <Window OnTop="False" Compact="True" Pos_X="100" Pos_Y="50" Scale="1.500"/>
</CONFIG>
EOF
start_program
win=$(window_of "$app") || fail "no window of the second start appeared"
expect_geometry "$win" "100 50 240 504"
close_and_wait "$win" "$app"
[ "$(attribute Window Compact)" = True ] || fail "Compact is '$(attribute Window Compact)' after the second start"

echo "real window: all checks passed"
