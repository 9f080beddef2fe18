#!/bin/sh
# tools/deps.sh decides what to install and how: driven with a fake apt-get, sudo and id on PATH, over a
# package list whose probes are files of this test's folder.
# Usage: deps_test.sh SOURCE-DIR
deps="$1/tools/deps.sh"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/bin" "$T/have"
failures=0

cat >"$T/list" <<LIST
# test list
build  req-a  required  file $T/have/req-a
build  req-b  required  file $T/have/req-b
test   opt-c  optional  file $T/have/opt-c
LIST

cat >"$T/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "${AS_SUDO:-}apt-get $*" >>"$FAKE/log"
[ -e "$FAKE/offline" ] && { echo "E: Failed to fetch http://deb.debian.org/x  Temporary failure resolving 'deb.debian.org'"; exit 100; }
[ "$1" = install ] || exit 0
for p in "$@"; do
    case $p in -*|install) continue ;; esac
    grep -q -x -F "$p" "$FAKE/unavailable" 2>/dev/null && { echo "E: Unable to locate package $p"; exit 100; }
done
for p in "$@"; do case $p in -*|install) ;; *) touch "$FAKE/have/$p" ;; esac; done
FAKE
cat >"$T/bin/sudo" <<'FAKE'
#!/bin/sh
[ -e "$FAKE/sudo-ok" ] || { echo "sudo: a password is required" >&2; exit 1; }
[ "$1" = -n ] && shift
AS_SUDO="sudo " exec "$@"
FAKE
cat >"$T/bin/id" <<'FAKE'
#!/bin/sh
echo "$FAKE_UID"
FAKE
chmod +x "$T/bin/"*

# case: uid, which packages are present, switches (sudo-ok, offline, unavailable=PKG), expected status,
# expected apt-get calls (one per line, in order), a text expected on stdout+stderr.
run_case() {
    name=$1 uid=$2 have=$3 switches=$4 want_status=$5 want_log=$6 want_text=$7
    rm -f "$T/have/"* "$T/log" "$T/sudo-ok" "$T/offline" "$T/unavailable"
    for p in $have; do touch "$T/have/$p"; done
    for s in $switches; do
        case $s in unavailable=*) echo "${s#unavailable=}" >>"$T/unavailable" ;; *) touch "$T/$s" ;; esac
    done
    out=$(FAKE=$T FAKE_UID=$uid LECTERNA_PACKAGES="$T/list" PATH="$T/bin:/usr/bin:/bin" sh "$deps" build test 2>&1)
    status=$?
    log=$(cat "$T/log" 2>/dev/null)
    ok=1
    [ "$status" = "$want_status" ] || ok=0
    [ "$log" = "$(printf '%b' "$want_log")" ] || ok=0
    case $out in *"$want_text"*) ;; *) ok=0 ;; esac
    if [ $ok = 0 ]; then
        echo "FAILED: $name: status $status (want $want_status)"
        echo "  apt-get calls: $log"
        echo "  output: $out"
        failures=$((failures + 1))
    fi
}

run_case "nothing missing: no apt-get at all" 0 "req-a req-b opt-c" "" 0 "" ""
run_case "root installs exactly the missing ones" 0 "req-a" "" 0 \
    "apt-get update -qq\napt-get install -y -qq req-b\napt-get install -y -qq opt-c" \
    "Installing the Debian packages Lecterna needs: req-b opt-c"
run_case "not root: sudo -n when it works" 1000 "req-a req-b" "sudo-ok" 0 \
    "sudo apt-get update -qq\nsudo apt-get install -y -qq opt-c" "opt-c"
run_case "not root, no sudo: one line to paste" 1000 "req-a" "" 1 "" \
    "su -c 'apt-get update && apt-get install -y req-b opt-c'"
run_case "not root, no sudo, only optional missing: go on" 1000 "req-a req-b" "" 0 "" "skipped"
run_case "no network: says so and names what is missing" 0 "req-a" "offline" 1 \
    "apt-get update -qq\napt-get install -y -qq req-b\napt-get install -y -qq opt-c" \
    "The Debian package archive cannot be reached, so these packages are missing: req-b opt-c"
run_case "an optional package the archive lacks only skips tests" 0 "req-a req-b" "unavailable=opt-c" 0 \
    "apt-get update -qq\napt-get install -y -qq opt-c" "apt-get could not install: opt-c"

[ $failures = 0 ] && echo "deps: passed" || exit 1
