#!/usr/bin/env bash
# Runs the programs as users get them, from a temporary folder whose name holds a space:
#   installed-programs.sh packages BUILD DEMO_JAR JDK_BIN NSS_WRAPPER
#       builds the Debian packages, unpacks each into a root of its own (dpkg -x), runs it there
#   installed-programs.sh prefix BUILD DEMO_JAR JDK_BIN NSS_WRAPPER
#       cmake --install into a prefix, runs the programs there
set -euo pipefail
mode=$1 build=$2 demo_jar=$3 jdk_bin=$4 nss_wrapper=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/installed programs-XXXXXX")
server=
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Nothing of the user's own state is read or written.
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" LANG=C.UTF-8
unset LC_ALL DISPLAY JAVA_HOME
mkdir -p "$HOME"

expect_status() { # expected, description, command...
    local expected=$1 what=$2 status=0
    shift 2
    "$@" >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -eq "$expected" ]; then pass "$what"; else
        fail "$what: exit $status, not $expected"; cat "$work/out" "$work/err" >&2; fi
}

expect_output() { # pattern, description (of the last command's standard output)
    if grep -q -- "$1" "$work/out"; then pass "$2"; else fail "$2: no '$1' in"; cat "$work/out" >&2; fi
}

check_usage() { # program...
    local program=$1
    expect_status 0 "$(basename "$program") --help" "$@" --help
    expect_output "usage:" "$(basename "$program") --help prints the usage"
    expect_status 2 "$(basename "$program") with a wrong option" "$@" --no-such-option
}

check_velmora() { # prefix
    check_usage "$1/bin/velmora"
    expect_status 0 "velmora check on the shipped catalogue" "$1/bin/velmora" check
    expect_output "^vehicle	" "velmora check prints the vehicles"
}

check_tavello() { # prefix
    check_usage "$1/bin/tavello"
    # The files exist before the server starts, so the loop below never reads a missing one.
    : >"$work/tavello.out"
    "$1/bin/tavello" serve --port 0 >>"$work/tavello.out" 2>"$work/tavello.err" &
    server=$!
    local url=
    # The address is the sign that it listens; the server ending first is a failure.
    while [ -z "$url" ] && kill -0 "$server" 2>/dev/null; do
        url=$(sed -n 's/^Listening on \(http[^ ]*\)$/\1/p' "$work/tavello.out")
        [ -n "$url" ] || sleep 0.2
    done
    if [ -z "$url" ]; then
        fail "tavello serve --port 0 did not listen"; cat "$work/tavello.err" >&2
    else
        expect_status 0 "tavello answers at $url" curl -sf --max-time 30 "$url"
        expect_output "<html" "tavello serves its page"
    fi
    kill "$server" && wait "$server" 2>/dev/null || true
    server=
}

check_bridge() { # prefix of the jar, folder of the installed JNI library
    local jar="$1/share/java/quenta.jar" classes="$work/classes"
    mkdir -p "$classes"
    "$jdk_bin/javac" -d "$classes" -cp "$jar" "$here/UsesBridge.java"
    export QUENTA_DESKTOP=virtual
    expect_status 0 "a Java program uses the bridge with only quenta.jar" \
        "$jdk_bin/java" -Djava.library.path="$work/empty" -cp "$jar:$classes" UsesBridge
    expect_output "bridge round trip: same text" "the bridge answers from the jar's own library"
    if ls "$XDG_CACHE_HOME"/quenta/*/libquenta.so >/dev/null 2>&1; then
        pass "the library was extracted to the user's cache"
    else fail "nothing extracted to $XDG_CACHE_HOME/quenta"; fi
    expect_status 0 "the installed libquenta.so on java.library.path" \
        "$jdk_bin/java" -Djava.library.path="$2" -cp "$jar:$classes" UsesBridge
    expect_output "bridge round trip: same text" "the bridge answers from the installed library"
    unset QUENTA_DESKTOP
}

check_ketrix() { # prefix
    check_usage "$1/bin/ketrix-bundle"
    check_usage "$1/libexec/ketrix/java_home"
    check_usage "$1/libexec/ketrix/ketrix"
    local app="$work/apps/Demo App.app"
    mkdir -p "$work/apps"
    expect_status 0 "ketrix-bundle makes a bundle" "$1/bin/ketrix-bundle" --name "Demo App" \
        --identifier org.example.demo --main-class ketrix.demo.LaunchReport --jar "$demo_jar" \
        --jvm-version 17+ --argument "two words" --output "$app"
    # ketrix and Java keep preferences in the user database's home: give them this one's.
    echo "tester:x:$(id -u):$(id -g)::$HOME:/bin/sh" >"$work/passwd"
    echo "users:x:$(id -g):" >"$work/group"
    expect_status 0 "the bundle starts" env LD_PRELOAD="$nss_wrapper" NSS_WRAPPER_PASSWD="$work/passwd" \
        NSS_WRAPPER_GROUP="$work/group" "$app/Contents/MacOS/ketrix" last
    if [ -d "$HOME/.java/.userPrefs/org/example/demo" ]; then pass "preferences kept in the test's home"; else
        fail "ketrix kept no preferences in $HOME"; fi
    expect_output "arg\[0\]: two words" "the bundle's arguments reach Java"
    expect_output "arg\[1\]: last" "the command line reaches Java"
    if [ -f "$work/apps/org.example.demo.desktop" ]; then pass "desktop entry written"; else
        fail "no desktop entry next to the bundle"; fi
}

# Every group of alternatives in Depends is met on this Debian 12 machine, which has every
# package the build and tests use: what dpkg -i would check.
check_depends() { # deb
    local deb=$1 depends group met alternative name
    depends=$(dpkg-deb -f "$deb" Depends)
    [ -n "$depends" ] || { fail "$(basename "$deb") depends on nothing"; return; }
    local provided
    provided=$(dpkg-query -W -f '${Package}, ${Provides}\n' | tr ',' '\n' | sed 's/(.*//;s/ //g')
    IFS=',' read -ra groups <<<"$depends"
    for group in "${groups[@]}"; do
        met=no
        IFS='|' read -ra alternatives <<<"$group"
        for alternative in "${alternatives[@]}"; do
            name=$(echo "$alternative" | sed 's/(.*//;s/ //g')
            if grep -qx -- "$name" <<<"$provided"; then met=yes; fi
        done
        [ "$met" = yes ] || fail "$(basename "$deb"): dependency '$group' names no known package"
    done
    pass "$(basename "$deb") depends on: $depends"
}

case "$mode" in
packages)
    (cd "$build" && cpack -G DEB -B "$work/debs") >"$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log" >&2; exit 1; }
    root() { echo "$work/root of $1"; }
    for package in velmora tavello ketrix libquenta-java; do
        deb=$(ls "$work/debs/${package}_"*.deb 2>/dev/null || true)
        if [ -z "$deb" ]; then fail "no package $package"; continue; fi
        check_depends "$deb"
        dpkg -x "$deb" "$(root "$package")"
    done
    check_velmora "$(root velmora)/usr"
    check_tavello "$(root tavello)/usr"
    check_ketrix "$(root ketrix)/usr"
    check_bridge "$(root libquenta-java)/usr" "$(dirname "$(find "$(root libquenta-java)" -name libquenta.so)")"
    ;;
prefix)
    prefix="$work/my prefix"
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
        cat "$work/install.log" >&2; exit 1; }
    check_velmora "$prefix"
    check_tavello "$prefix"
    check_ketrix "$prefix"
    check_bridge "$prefix" "$(dirname "$(find "$prefix" -name libquenta.so)")"
    ;;
*)
    echo "usage: $0 packages|prefix BUILD DEMO_JAR JDK_BIN NSS_WRAPPER" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all checks passed"
