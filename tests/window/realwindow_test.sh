#!/usr/bin/env bash
# The real program in a real X server: Xvfb on a free display with openbox as the window
# manager, started in an empty temporary directory. Checks that the window comes up at its
# design place and size, that the month grid shows its cells, that a size change keeps the aspect ratio, that Ctrl+Left and
# Ctrl+Right change the mode, that Ctrl+S returns to today, that Ctrl+G puts the window on top
# and back, shown in one native window, that a close request of the window
# manager runs the exit countdown, which a key stops and which otherwise closes the program
# within 4.5 s leaving the settings file with the window's state, and that a second start with
# a prepared settings file (scale 1.5, compact) comes up at that size. Then settings that give no
# position (empty, cut or broken files, rejected values) and hostile ones (a named pipe, a link
# to /dev/zero, elements nested 10^5 deep): each start shows the window's frame at the design
# place, and the close leaves a file that cannot be read as it was. Last, as an ordinary user
# (when the test runs as the superuser), a writable settings file in a folder that takes no new
# file: the close writes the moved window's position into that file itself.
#   realwindow_test.sh <the zorevik executable>
# With ZOREVIK_SHOTS naming a folder, pictures of the compact window and of the countdown are
# written there.
. "$(dirname "$(readlink -f "$0")")/windowtest.sh" "$1"
settings_name="$(basename "$exe").xml"  # the executable's file name followed by ".xml"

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

# The number of visible windows of a process: 2 while the exit countdown window is shown.
windows_of() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
}

# Asks the window manager to close the window (_NET_CLOSE_WINDOW; openbox passes it on as
# WM_DELETE_WINDOW), which does not depend on keyboard focus the way a key press would on a
# busy machine, and waits for the countdown window. A request the window manager has not acted
# on is repeated once (a second request that arrives closes at once).
request_close() {
    local id=$1 pid=$2 attempt
    for attempt in 1 2; do
        wmctrl -i -c "$id" || fail "wmctrl could not send the close request"
        requested=$(date +%s%N)
        for _ in $(seq 30); do
            [ "$(windows_of "$pid")" -ge 2 ] && return 0
            sleep 0.1
        done
    done
    fail "no countdown window appeared on a close request"
}

# A close request, then nothing: the countdown closes the window within 4.5 s of the request.
close_and_wait() {
    local id=$1 pid=$2 elapsed
    request_close "$id" "$pid"
    for _ in $(seq 60); do
        [ "$(windows_of "$pid")" -eq 0 ] && break
        sleep 0.05
    done
    elapsed=$(( ($(date +%s%N) - requested) / 1000000 ))
    [ "$(windows_of "$pid")" -eq 0 ] || fail "the window was still open 4.5 s after the close request"
    [ "$elapsed" -le 4500 ] || fail "the window closed ${elapsed} ms after the close request"
    echo "closed ${elapsed} ms after the close request"
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after its window closed"
    wait "$pid" || fail "the program ended with status $?"
}

# The keyboard goes to the program's window.
focus() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
    sleep 0.2
}

# A picture of the screen around the window, when asked for.
shot() {
    [ -n "${ZOREVIK_SHOTS:-}" ] || return 0
    mkdir -p "$ZOREVIK_SHOTS"
    import -window root -crop 700x600+300+100 "$ZOREVIK_SHOTS/$1.png"
}

# The window's opacity as the window manager sees it, 0 to 4294967295 (opaque, also when unset).
opacity_of() {
    local value
    value=$(xprop -id "$1" _NET_WM_WINDOW_OPACITY | sed -n 's/.* = \([0-9]*\)$/\1/p')
    echo "${value:-4294967295}"
}

# The shown date of the window's caption ("14-e Рамхатъ 7535"), without the time.
shown_date() {
    xdotool getwindowname "$1" | sed 's/, .*//'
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

# Ctrl+Left narrows the window to the compact 160 in 28 steps of 50 ms; Ctrl+Right widens it back.
focus "$win"
xdotool key ctrl+Left
expect_geometry "$win" "391 171 160 336"
sleep 0.5
shot compact
xdotool key ctrl+Right
expect_geometry "$win" "391 171 432 336"

# Ctrl+S after another date was typed shows today again.
today=$(shown_date "$win")
xdotool mousemove --window "$win" 380 276 click 1
sleep 0.2
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 2020
xdotool key Return
for _ in $(seq 30); do
    [ "$(shown_date "$win")" != "$today" ] && break
    sleep 0.1
done
[ "$(shown_date "$win")" != "$today" ] || fail "typing the year 2020 left the date at '$today'"
xdotool key ctrl+s
for _ in $(seq 30); do
    [ "$(shown_date "$win")" = "$today" ] && break
    sleep 0.1
done
[ "$(shown_date "$win")" = "$today" ] || fail "Ctrl+S left the date at '$(shown_date "$win")', not '$today'"

# Ctrl+G puts the window above the others and a second Ctrl+G back among them: the window stays
# where it is, the program's only one, with the keyboard focus (the second Ctrl+G reaches it
# without being given the focus again); the close below then saves the place it stands at.
window_on_top() {  # window_on_top <pid> <1 above the others, 0 not>: its visible window then
    local id above
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            above=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -c _NET_WM_STATE_ABOVE || true)
            [ "$above" = "$2" ] && { echo "$id"; return 0; }
        fi
        sleep 0.1
    done
    return 1
}
focus "$win"
for above in 1 0; do
    xdotool key ctrl+g
    win=$(window_on_top "$app" "$above") || fail "Ctrl+G did not make the window's on-top state $above"
    expect_geometry "$win" "391 171 432 336"
    sleep 1.5
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tr '\n' ' ')" = "$win " ] ||
        fail "after Ctrl+G the program's visible windows are '$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tr '\n' ' ')', not only $win"
done

# A key during the countdown keeps the program open; the main window is translucent while it
# runs and opaque again after it.
request_close "$win" "$app"
sleep 1
shot countdown
opacity=$(opacity_of "$win")
[ "$opacity" -lt 4294967295 ] || fail "the main window is not translucent during the countdown"
focus "$win"
xdotool key Escape
sleep 5
kill -0 "$app" 2>/dev/null || fail "the program closed although a key stopped the countdown"
[ "$(windows_of "$app")" -eq 1 ] || fail "the countdown window is still shown after a key"
[ "$(opacity_of "$win")" -eq 4294967295 ] ||
    fail "the main window is still translucent ($(opacity_of "$win")) after the countdown was stopped"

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

# Settings that give no position: the frame stands at the design place all the same, and that
# is what the close saves.
no_position=(
    ''
    '<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <Window OnTop="False" Comp'
    '<CONFIG><Window Pos_X="1" Pos_Y="2"></CONFIG>'
    '<CONFIG><Window Pos_X="-5" Pos_Y="-1"/></CONFIG>'
    '<CONFIG><Window Pos_X="abc" Pos_Y="100000"/></CONFIG>'
)
for settings in "${no_position[@]}"; do
    printf '%s' "$settings" >"$run/$settings_name"
    start_program
    win=$(window_of "$app") || fail "no window with the settings '$settings'"
    expect_geometry "$win" "391 171 432 336"
    close_and_wait "$win" "$app"
    [ "$(attribute Window Pos_X) $(attribute Window Pos_Y)" = "391 171" ] ||
        fail "with the settings '$settings' the close saved '$(attribute Window Pos_X) $(attribute Window Pos_Y)'"
done

# Hostile settings files: the program starts with its defaults at once and leaves a file it
# could not read as it was; a file nested too deep counts as not well-formed and is replaced.
rm -f "$run/$settings_name"
mkfifo "$run/$settings_name"
start_program
win=$(window_of "$app") || fail "no window with a named pipe as the settings file"
expect_geometry "$win" "391 171 432 336"
close_and_wait "$win" "$app"
[ -p "$run/$settings_name" ] || fail "the named pipe was replaced"

rm -f "$run/$settings_name"
ln -s /dev/zero "$run/$settings_name"
start_program
win=$(window_of "$app") || fail "no window with a link to /dev/zero as the settings file"
expect_geometry "$win" "391 171 432 336"
close_and_wait "$win" "$app"
[ "$(readlink "$run/$settings_name")" = /dev/zero ] || fail "the link to /dev/zero was replaced"

rm -f "$run/$settings_name"
{
    printf '<CONFIG><Window Pos_X="100" Pos_Y="50"/>'
    for _ in $(seq 1000); do printf '<n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n><n>'; done
    for _ in $(seq 1000); do printf '</n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n></n>'; done
    printf '</CONFIG>\n'
} >"$run/$settings_name"
start_program
win=$(window_of "$app") || fail "no window with settings nested 10^5 deep"
expect_geometry "$win" "391 171 432 336"
close_and_wait "$win" "$app"
size=$(stat -c %s "$run/$settings_name")
[ "$size" -lt 4096 ] || fail "the close wrote $size bytes for settings nested 10^5 deep"
[ "$(attribute Window Pos_X)" = 391 ] || fail "Pos_X is '$(attribute Window Pos_X)' after the deep file"

# A folder that takes no new file, with a settings file that everyone may write; the program
# runs as "nobody", whom permission bits bind.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    chmod 755 "$work"
    locked="$work/locked"
    mkdir "$locked"
    printf '%s\n' '<CONFIG><Window Pos_X="100" Pos_Y="50"/></CONFIG>' >"$locked/$settings_name"
    chmod 666 "$locked/$settings_name"
    chmod 555 "$locked"
    inode=$(stat -c %i "$locked/$settings_name")
    home_nobody="$work/nobody"
    mkdir -m 700 "$home_nobody"
    chown 65534:65534 "$home_nobody"
    (cd "$locked" && exec setpriv --reuid=65534 --regid=65534 --clear-groups \
        env HOME="$home_nobody" XDG_RUNTIME_DIR="$home_nobody" "$exe") >"$work/zorevik.log" 2>&1 &
    app=$!
    started+=("$app")
    win=$(window_of "$app") || fail "no window of the program run as nobody"
    expect_geometry "$win" "100 50 432 336"
    xdotool windowmove "$win" 200 120
    expect_geometry "$win" "200 120 432 336"
    close_and_wait "$win" "$app"
    [ "$(grep -o 'Pos_X="[^"]*"' "$locked/$settings_name")" = 'Pos_X="200"' ] ||
        fail "the settings in a folder that takes no new file were not saved: $(cat "$locked/$settings_name")"
    [ "$(stat -c %i "$locked/$settings_name")" = "$inode" ] || fail "the settings file was replaced, not written"
    [ "$(ls -A "$locked")" = "$settings_name" ] || fail "the locked folder holds $(ls -A "$locked")"
fi

echo "real window: all checks passed"
