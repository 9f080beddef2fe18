#!/bin/sh
# Installs the Debian packages a make target needs, as listed in tools/packages.list, and only those missing.
# Usage: deps.sh GROUP...   (build, test, bench)
# As root with apt-get: one apt-get update, then apt-get install -y of exactly the missing packages.
# Otherwise through sudo -n when that works; else it prints the one line that installs them and fails.
# A required package that stays missing fails the target; a missing optional one only skips the tests
# that need it.
# LECTERNA_PACKAGES names another list (the tests of this script use it).
set -u
here=$(dirname "$0")
list=${LECTERNA_PACKAGES:-$here/packages.list}
[ $# -gt 0 ] || set -- build

present() {  # kind what
    case $1 in
        cmd) command -v "$2" >/dev/null 2>&1 ;;
        file) [ -e "$2" ] ;;
        glob) for f in $2; do [ -e "$f" ] && return 0; done; return 1 ;;
        *) return 1 ;;
    esac
}

required=""
optional=""
for group in "$@"; do
    while read -r g pkg need kind what; do
        case $g in ''|'#'*) continue ;; esac
        [ "$g" = "$group" ] || continue
        present "$kind" "$what" && continue
        case " $required $optional " in *" $pkg "*) continue ;; esac
        if [ "$need" = required ]; then required="$required $pkg"; else optional="$optional $pkg"; fi
    done <"$list"
done
missing=$(echo $required $optional)
[ -n "$missing" ] || exit 0

# What is still missing after a failed install: required ones stop the target.
give_up() {  # message
    echo "$1" >&2
    if [ -n "$required" ]; then
        echo "make cannot go on without:$required" >&2
        exit 1
    fi
    echo "The tests that need them are skipped and listed at the end of the run." >&2
    exit 0
}

if ! command -v apt-get >/dev/null 2>&1; then
    give_up "Lecterna needs these packages, and this system has no apt-get to install them: $missing"
fi

if [ "$(id -u)" = 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true >/dev/null 2>&1; then
    as_root="sudo -n"
else
    echo "Lecterna needs these Debian packages: $missing" >&2
    echo "Install them as root, then run make again:" >&2
    echo "  su -c 'apt-get update && apt-get install -y $missing'" >&2
    [ -n "$required" ] && exit 1
    echo "The tests that need them are skipped and listed at the end of the run." >&2
    exit 0
fi

echo "Installing the Debian packages Lecterna needs: $missing"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -qq >"$log" 2>&1
# One package the archive lacks must not keep the others out: install the required ones together, then
# each optional one on its own.
failed=""
if [ -n "$required" ] && $as_root apt-get install -y -qq $required >>"$log" 2>&1; then
    required=""
fi
for pkg in $optional; do
    $as_root apt-get install -y -qq "$pkg" >>"$log" 2>&1 || failed="$failed $pkg"
done
failed="$required$failed"
[ -n "$failed" ] || exit 0

if grep -q -i -E 'failed to fetch|could not resolve|temporary failure|unable to connect|could not connect|network is unreachable' "$log"; then
    give_up "The Debian package archive cannot be reached, so these packages are missing:$failed"
fi
tail -n 5 "$log" >&2
give_up "apt-get could not install:$failed"
