#!/bin/sh
# Runs a command with a home folder of its own, given through the user database (where Java and
# the desktop look for it), and a dark GNOME interface setting. Removes the folder afterwards.
#   with-own-home.sh <libnss_wrapper.so> <command>...
set -eu
nss_wrapper=$1
shift
root=$(mktemp -d /tmp/quenta-home-XXXXXX)
trap 'rm -rf "$root"' EXIT INT TERM
mkdir -p "$root/home" "$root/config/glib-2.0/settings"
printf 'tester:x:%s:%s:Tester:%s:/bin/sh\n' "$(id -u)" "$(id -g)" "$root/home" >"$root/passwd"
printf 'testers:x:%s:\n' "$(id -g)" >"$root/group"
printf "[org/gnome/desktop/interface]\ncolor-scheme='prefer-dark'\n" \
    >"$root/config/glib-2.0/settings/keyfile"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
status=0
LD_PRELOAD=$nss_wrapper NSS_WRAPPER_PASSWD=$root/passwd NSS_WRAPPER_GROUP=$root/group \
    HOME=$root/home XDG_CONFIG_HOME=$root/config GSETTINGS_BACKEND=keyfile "$@" || status=$?
exit $status
