# What the real-window tests share, sourced at their start:
#   . "$(dirname "$(readlink -f "$0")")/windowtest.sh" "$1"
# A temporary folder `work` (with the logs, a private HOME and runtime folder, and the empty
# folder `run` the program starts in), a private X session with openbox, the clean-up of every
# process the test starts (append its id to `started`), `fail MESSAGE` (prints the logs and ends
# the test), and the program: `start_program` sets `app`, `window_of PID` waits for a visible
# window of that process and prints it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"

exe=$(readlink -f "$1")
work=$(mktemp -d)
started=()

trap 'xsession_cleanup "$work" started' EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

xsession_program_env "$work"

xsession_start "$work" 1280x1024 openbox started || fail "$xsession_error"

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
