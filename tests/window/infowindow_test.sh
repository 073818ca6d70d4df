#!/usr/bin/env bash
# The info window of the real program in a real X server (Xvfb with openbox): a right click on
# the year line opens a second, shaped window whose cut corners show what lies behind it; Right
# turns its page; dragging its bottom roll up makes it smaller, and Page Down then scrolls its
# text; Esc closes it; a left press held still for two seconds on the hall line opens the
# hall's window, the same as a right click there.
#   infowindow_test.sh <the zorevik executable>
. "$(dirname "$(readlink -f "$0")")/windowtest.sh" "$1"

start_program

# The program's visible windows, the main window first.
visible_windows() {
    xdotool search --onlyvisible --pid "$app" 2>/dev/null || true
}

main=$(window_of "$app") || fail "no window of the program appeared"

# The main window's client area on the screen.
read -r mx my < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')

# The info window: the visible window of the program that is not the main window.
info_window() {
    visible_windows | grep -vx "$main" | head -n1
}

# "left top width height" of a window.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

# Waits for the info window and until its height has stopped changing; prints its id.
settled_info_window() {
    local id="" last="" now
    for _ in $(seq 50); do
        id=$(info_window)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || return 1
    for _ in $(seq 50); do
        sleep 0.3
        now=$(geometry_of "$id")
        [ "$now" = "$last" ] && { echo "$id"; return 0; }
        last=$now
    done
    return 1
}

# The colour of one screen pixel, as ImageMagick writes it.
screen_pixel() {
    import -window root -crop "1x1+$1+$2" +repage txt:- | tail -n1 | awk '{print $3}'
}

# A part of a window's picture ("WxH+X+Y" of the window) into a file.
window_part() {
    import -window "$1" -crop "$2" +repage "$3"
}

# Whether two pictures differ in any pixel.
differ() {
    local count
    count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "${count%% *}" != "0" ]
}

xdotool mousemove $((mx + 300)) $((my + 200))
sleep 0.5

# The year line lies at (100, 100) of the main window at scale 1.0. What the screen shows there,
# before any info window covers it, a little beyond the point on the diagonal.
px=$((mx + 100))
py=$((my + 100))
# A slow build may still be painting the header: wait until the pixel holds still.
behind=$(screen_pixel $((px + 6)) $((py + 6)))
for _ in $(seq 20); do
    sleep 0.5
    again=$(screen_pixel $((px + 6)) $((py + 6)))
    [ "$again" = "$behind" ] && break
    behind=$again
done

xdotool mousemove "$px" "$py" click 3
info=$(settled_info_window) || fail "a right click on the year line opened no info window"
read -r ix iy iw ih < <(geometry_of "$info")
# The point lies in the upper-left quarter: the window opens 5 pixels right of and below it.
[ "$ix $iy" = "$((px + 5)) $((py + 5))" ] || fail "the info window is at $ix $iy, expected $((px + 5)) $((py + 5))"
[ "$iw" = 360 ] || fail "the info window is $iw wide"
[ "$ih" -gt 167 ] || fail "the info window did not grow from its smallest height ($ih)"

# A shape is set, and its top-left corner is cut: the screen shows there what lay behind.
xwininfo -shape -id "$info" | grep -q "Window shape extents" || fail "the info window has no shape"
corner=$(screen_pixel $((ix + 1)) $((iy + 1)))
[ "$corner" = "$behind" ] || fail "the info window's corner shows $corner, not what lies behind it ($behind)"
inside=$(screen_pixel $((ix + iw / 2)) $((iy + ih / 2)))
[ "$inside" != "$behind" ] || fail "the info window's middle shows what lies behind it"

# Right turns the page to the previous year: the title changes.
window_part "$info" 300x40+30+8 "$work/title1.png"
window_part "$info" 290x60+35+60 "$work/body1.png"
xdotool key Right
sleep 2.5
info=$(settled_info_window) || fail "the info window closed on Right"
window_part "$info" 300x40+30+8 "$work/title2.png"
differ "$work/title1.png" "$work/title2.png" || fail "Right did not turn the page"

# The bottom roll dragged 70 pixels up leaves 70 rows of the text below the window (the settled
# height fits the text); Page Down then flings the text on to its end.
read -r ix iy iw ih < <(geometry_of "$info")
xdotool mousemove $((ix + iw / 2)) $((iy + ih - 20)) mousedown 1
sleep 0.2
xdotool mousemove $((ix + iw / 2)) $((iy + ih - 60))
sleep 0.2
xdotool mousemove $((ix + iw / 2)) $((iy + ih - 90))
sleep 0.2
xdotool mouseup 1
sleep 0.5
expected=$((ih - 70))
[ "$expected" -lt 167 ] && expected=167
read -r ix iy iw ih < <(geometry_of "$info")
[ "$ih" = "$expected" ] || fail "the dragged bottom roll left the window $ih high, not $expected"
xdotool mousemove $((ix + iw / 2)) $((iy + 80))
sleep 2.5  # the hover arrows go after three clock ticks
window_part "$info" 290x50+35+58 "$work/body2.png"
xdotool key Next
sleep 2
window_part "$info" 290x50+35+58 "$work/body3.png"
differ "$work/body2.png" "$work/body3.png" || fail "Page Down did not scroll the text"

# Esc closes it.
xdotool key Escape
for _ in $(seq 30); do
    [ -z "$(info_window)" ] && break
    sleep 0.1
done
[ -z "$(info_window)" ] || fail "Esc did not close the info window"

# A left press held still on the hall line (80, 150) opens the hall's window.
hx=$((mx + 80))
hy=$((my + 150))
xdotool mousemove "$hx" "$hy" mousedown 1
sleep 2.6
xdotool mouseup 1
info=$(settled_info_window) || fail "a long press on the hall line opened no info window"
window_part "$info" 300x40+30+8 "$work/hall1.png"
differ "$work/hall1.png" "$work/title2.png" || fail "the long press opened the year's window, not the hall's"
xdotool key Escape
sleep 0.5
xdotool mousemove "$hx" "$hy" click 3
info=$(settled_info_window) || fail "a right click on the hall line opened no info window"
window_part "$info" 300x40+30+8 "$work/hall2.png"
differ "$work/hall1.png" "$work/hall2.png" && fail "the long press and the right click on the hall line show different titles"

# A click on the main window takes the focus from the info window, which closes.
xdotool mousemove $((mx + 30)) $((my + 60)) click 1
for _ in $(seq 30); do
    [ -z "$(info_window)" ] && break
    sleep 0.1
done
[ -z "$(info_window)" ] || fail "the info window stayed open when the main window took the focus"

wmctrl -i -c "$main" || true
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
echo "info window: all checks passed"
