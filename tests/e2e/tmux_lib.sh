# tmux_lib.sh: drive a program in a detached tmux session of its own, for end-to-end tests. Source it,
# then:
#   tmux_require || exit 77           skip (CTest SKIP_RETURN_CODE 77) with a message when tmux is missing
#   tmux_start W H COMMAND            start COMMAND (a shell string) in a W x H pane of a private server
#   tmux_send KEY...                  tmux key names: F3 C-F3 M-x Escape Enter q
#   tmux_send_text TEXT               TEXT byte for byte (escape sequences included)
#   tmux_send_line TEXT               TEXT and Enter
#   tmux_capture                      print the pane
#   tmux_wait_for TEXT [SECONDS]      poll until TEXT is on the pane (default 10 s); else print it, fail
#   tmux_wait_format FMT VALUE [S]    poll until tmux's #{...} format FMT of the pane reads VALUE
#   tmux_fail MESSAGE                 print MESSAGE and the pane, exit 1
# TMUX_LIB_DIR is a fresh folder for the test's files; it and the server go when the script exits.

TMUX_LIB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lecterna-e2e.XXXXXX") || exit 1
TMUX_LIB_SOCKET="$TMUX_LIB_DIR/socket"
# What the program remembers between runs goes to the test's folder, never to the user's home.
XDG_STATE_HOME="$TMUX_LIB_DIR/state"
export XDG_STATE_HOME
TMUX_LIB_TARGET=e2e

tmux_lib_cleanup() {
    tmux -S "$TMUX_LIB_SOCKET" kill-server >/dev/null 2>&1
    rm -rf "$TMUX_LIB_DIR"
}
trap tmux_lib_cleanup EXIT
trap 'exit 1' INT TERM HUP

tmux_lib() { tmux -S "$TMUX_LIB_SOCKET" "$@"; }

tmux_require() {
    if ! command -v tmux >/dev/null 2>&1; then
        echo "SKIPPED: tmux is not installed (Debian package tmux)"
        return 1
    fi
}

tmux_start() {
    tmux_lib -f /dev/null new-session -d -s "$TMUX_LIB_TARGET" -x "$1" -y "$2" "$3" &&
        tmux_lib set-option -t "$TMUX_LIB_TARGET" remain-on-exit on >/dev/null
}

tmux_send() { tmux_lib send-keys -t "$TMUX_LIB_TARGET" "$@"; }
tmux_send_text() { tmux_lib send-keys -t "$TMUX_LIB_TARGET" -l "$1"; }
tmux_send_line() { tmux_send_text "$1" && tmux_send Enter; }
tmux_capture() { tmux_lib capture-pane -p -t "$TMUX_LIB_TARGET"; }
tmux_format() { tmux_lib display-message -p -t "$TMUX_LIB_TARGET" "$1"; }

tmux_fail() {
    echo "FAILED: $1"
    echo "--- pane ---"
    tmux_capture
    echo "------------"
    exit 1
}

# Polls with short sleeps up to a deadline, so a quick program is checked quickly.
tmux_lib_poll() {
    seconds=$1
    shift
    tries=$((seconds * 20))
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

tmux_lib_has_text() { tmux_capture | grep -F -q -- "$1"; }
tmux_lib_format_is() { [ "$(tmux_format "$1")" = "$2" ]; }

tmux_wait_for() {
    tmux_lib_poll "${2:-10}" tmux_lib_has_text "$1" || tmux_fail "\"$1\" did not appear"
}

tmux_wait_format() {
    tmux_lib_poll "${3:-10}" tmux_lib_format_is "$1" "$2" ||
        tmux_fail "$1 is \"$(tmux_format "$1")\", not \"$2\""
}
