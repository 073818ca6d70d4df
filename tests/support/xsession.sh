# A private X session for the scripts that run the real program: Xvfb on a display it picks
# itself, and openbox as the window manager when one is wanted. Sourced, not run:
#   . tests/support/xsession.sh
#   xsession_start FOLDER SIZE WM PIDS || fail "$xsession_error"
# FOLDER receives the display number file and xvfb.log, openbox.log; SIZE is the screen's
# WIDTHxHEIGHT; WM is "openbox" or "none"; PIDS names the caller's array that the ids of the
# started servers are appended to, for its clean-up. On success DISPLAY is exported; on a
# failure xsession_error says what did not start and the status is 1.
#   trap 'xsession_cleanup FOLDER PIDS' EXIT
# ends every process whose id PIDS holds (the servers and whatever the caller added) and removes
# FOLDER.
#   xsession_program_env FOLDER
# gives the real program its surroundings: the X platform, no sound device (it stays silent
# whatever sound card the machine has), and a home and runtime folder of its own in FOLDER.

xsession_error=""

xsession_program_env() {
    local folder=$1
    export QT_QPA_PLATFORM=xcb
    export ALSA_CONFIG_PATH
    ALSA_CONFIG_PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/alsa-nodevice.conf"
    export XDG_RUNTIME_DIR="$folder/runtime" HOME="$folder/home"
    mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
}

xsession_start() {
    local folder=$1 size=$2 wm=$3
    local -n xsession_pids=$4
    # Never the developer's display or session.
    unset DISPLAY XAUTHORITY WAYLAND_DISPLAY SESSION_MANAGER

    # A free display: Xvfb picks it and writes its number to the file.
    exec 3>"$folder/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$folder/xvfb.log" 2>&1 &
    xsession_pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$folder/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$folder/display" ]; then
        xsession_error="Xvfb did not start"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$folder/display")"

    [ "$wm" = openbox ] || return 0
    openbox >"$folder/openbox.log" 2>&1 &
    xsession_pids+=($!)
    # openbox is ready once it has set its check window on the root.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    xsession_error="openbox did not start"
    return 1
}

xsession_cleanup() {
    local folder=$1
    local -n xsession_started=$2
    local pid
    for pid in "${xsession_started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${xsession_started[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$folder"
}
