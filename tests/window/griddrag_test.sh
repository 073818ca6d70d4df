#!/usr/bin/env bash
# The month grid of the real program in a real X server (Xvfb with openbox): a drag of the grid
# upward by more than half its height settles on the next month, which the Slavic month box
# then shows, and a drag back down returns to the first; a drag to the left by more than two
# thirds of its width settles on the next year, which the Slavic year box shows. The boxes are
# compared as pictures: a box changes with its month or year and comes back with it.
#   griddrag_test.sh <the zorevik executable>
. "$(dirname "$(readlink -f "$0")")/windowtest.sh" "$1"

start_program

main=$(window_of "$app") || fail "no window of the program appeared"

# The main window's client area on the screen, and the month grid and the Slavic boxes at the
# design size (the window starts at its design size).
read -r mx my < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
sleep 1.5  # the first clock ticks set the boxes to today and the grid shows its month

# A picture of a rectangle of the window (x y w h in window coordinates).
grab() {
    import -window root -crop "${4}x${5}+$((mx + $2))+$((my + $3))" +repage "$work/$1.png"
}
same() {
    [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = "0" ]
}

# A drag with the left button from (x, y) by (dx, dy) in twelve steps, 30 ms apart, held still
# at its end so that it is released with little speed; then the grid settles.
drag() {
    local x=$((mx + $1)) y=$((my + $2)) dx=$3 dy=$4 step
    xdotool mousemove "$x" "$y" mousedown 1
    for step in $(seq 12); do
        xdotool mousemove "$((x + dx * step / 12))" "$((y + dy * step / 12))"
        sleep 0.03
    done
    sleep 0.6
    xdotool mouseup 1
    sleep 3
}

grab month0 224 24 108 24
grab year0 340 24 76 24

drag 288 230 0 -110
grab month1 224 24 108 24
same month0 month1 && fail "the month box did not change after a drag up"
same year0 year0 || fail "unreachable"

drag 288 170 0 110
grab month2 224 24 108 24
same month0 month2 || fail "a drag down did not bring the first month back"

drag 380 230 -200 0
grab year1 340 24 76 24
same year0 year1 && fail "the year box did not change after a drag to the left"
drag 180 230 200 0
grab year2 340 24 76 24
same year0 year2 || fail "a drag to the right did not bring the first year back"

kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
echo "PASS"
