#!/usr/bin/env bash
# The desktop demo: in an accessibility session of its own (Xvfb, session bus, accessibility bus),
# serves the configurator, shows it in Chromium and runs the GUI-test bundle against it. Its exit
# status is the bundle's: 0 when every step passed.
#
#   run-demo.sh SESSION VELMORA TAVELLO BUNDLE [CAPTURE]
#
# SESSION is the accessibility-session runner; CAPTURE is where the screen capture goes (default: a
# temporary file, removed afterwards).
set -euo pipefail

if [ "${1:-}" != --in-session ]; then
    if [ $# -lt 4 ]; then
        echo "usage: run-demo.sh SESSION VELMORA TAVELLO BUNDLE [CAPTURE]" >&2
        exit 2
    fi
    session=$1
    shift
    exec "$session" "$0" --in-session "$@"
fi
shift
velmora=$1 tavello=$2 bundle=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/desktop-demo-XXXXXX")
capture=${4:-$work/display.png}
children=()
browser_group=
# The browser's helper processes outlive it for a moment and still write into its profile: the
# folder goes once its whole process group has gone (bounded, against hanging).
stop_children() {
    if [ -n "$browser_group" ]; then
        kill -- "-$browser_group" 2>/dev/null || true
    fi
    for pid in "${children[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    for _ in $(seq 100); do
        if [ -z "$browser_group" ] || ! kill -0 -- "-$browser_group" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    rm -rf "$work"
}
trap stop_children EXIT

# The bridge keeps its copy of the native library in the cache folder.
export XDG_CACHE_HOME=$work/cache

# Chromium joins the accessibility bus only when accessibility is on when it starts.
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null

# The configurator says where it serves on its first line (port 0 picks a free one).
exec {velmora_out}< <(exec "$velmora" serve --port 0 --store "$work/velmora.store")
children+=($!)
if ! read -r -t 60 -u "$velmora_out" first_line || [[ $first_line != *http://* ]]; then
    echo "run-demo: the configurator did not start (it said: ${first_line:-nothing})" >&2
    exit 1
fi
url=http://${first_line##*http://}
echo "configurator serving on $url"

setsid chromium --no-sandbox --force-renderer-accessibility --no-first-run --disable-gpu \
    --user-data-dir="$work/chromium" --window-position=0,0 --window-size=1024,768 "$url" \
    >"$work/chromium.log" 2>&1 &
children+=($!)
browser_group=$!

status=0
"$bundle/Contents/MacOS/ketrix" "$tavello" "$work" "$capture" || status=$?
exit "$status"
