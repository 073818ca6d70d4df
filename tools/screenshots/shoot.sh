#!/usr/bin/env bash
# Renders the real main window under a private Xvfb into PNG files, so the painted window can be
# looked at: one picture at the design size and one at twice that size. With --info it also
# opens the info window of the year line (a right click there) and photographs the screen around
# it, so that its outline shows against what lies behind it.
#   tools/screenshots/shoot.sh [--info] [program] [output folder]
# INFO_AT="x y" right-clicks another point of the window at the design size (default "100 100").
# Defaults: build/app/zorevik, build/screenshots. Needs Xvfb, xdotool and ImageMagick's import
# (scripts/install-deps installs them).
set -euo pipefail

info=0
if [ "${1:-}" = "--info" ]; then
    info=1
    shift
fi

top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/support/xsession.sh"
program=$(realpath "${1:-$top/build/app/zorevik}")
out=$(mkdir -p "${2:-$top/build/screenshots}" && realpath "${2:-$top/build/screenshots}")
[ -x "$program" ] || { echo "shoot.sh: no program at $program (run make first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
trap 'xsession_cleanup "$work" pids' EXIT

xsession_start "$work" 1920x1200 none pids || { echo "shoot.sh: $xsession_error" >&2; exit 1; }
export HOME="$work" XDG_RUNTIME_DIR="$work"

# Starts the program in its own folder with the given scale, waits for its window and a few
# clock ticks, and writes the window's picture.
shoot() {
    local scale=$1 name=$2 dir="$work/$2"
    mkdir -p "$dir"
    cat >"$dir/$(basename "$program").xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <Window OnTop="False" Compact="False" Pos_X="20" Pos_Y="20" Scale="$scale"/>
</CONFIG>
XML
    (cd "$dir" && exec "$program") >"$dir/log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "shoot.sh: no window for scale $scale" >&2; cat "$dir/log" >&2; exit 1; }
    sleep 2.5
    import -window "$id" "$out/$name.png"
    echo "$out/$name.png"
    if [ "$info" = 1 ]; then
        # The year line lies at (100, 100) of the window at the design size.
        local x y factor ax ay
        read -r ax ay <<<"${INFO_AT:-100 100}"
        read -r x y < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
        factor=${scale%%.*}
        xdotool mousemove $((x + ax * factor)) $((y + ay * factor)) click 3
        sleep 3
        local inf
        inf=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$id" | head -n1 || true)
        if [ -n "$inf" ]; then
            local ix iy iw ih
            read -r ix iy iw ih < <(xwininfo -id "$inf" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
            import -window root -crop "$((iw + 40))x$((ih + 40))+$((ix - 20))+$((iy - 20))" +repage "$out/info-$name.png"
            echo "$out/info-$name.png"
        else
            echo "shoot.sh: no info window for scale $scale" >&2
        fi
    fi
    kill "$pid"
}

shoot 1.000 window-1x
shoot 2.000 window-2x
