#!/usr/bin/env bash
# Starts tuvelle the way a desktop does, through its installed launcher, on a private X
# server: the window must appear with the class the launcher names (StartupWMClass) and
# carry its icon (_NET_WM_ICON).
set -euo pipefail
build=$1
work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# A display number of the server's own choosing, so parallel runs never collide.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 number <&"$displayfd" || fail "Xvfb did not start"
export DISPLAY=:$number

export PATH=$prefix/bin:$PATH
export XDG_DATA_DIRS=$prefix/share:/usr/share
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
export PLUMLET_DATA_DIR=$work/tasks
unset QT_QPA_PLATFORM
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

gio launch "$prefix/share/applications/io.github.tuvelle.Tuvelle.desktop" || fail "gio launch"
window=""
for _ in $(seq 100); do
  window=$(xdotool search --class '^tuvelle$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no tuvelle window appeared"
app=$(xdotool getwindowpid "$window")
[ "$(readlink "/proc/$app/exe")" = "$prefix/bin/tuvelle" ] || fail "the window is not the installed tuvelle's"

xprop -id "$window" WM_CLASS | grep -q '"tuvelle"' || fail "WM_CLASS: $(xprop -id "$window" WM_CLASS)"
# The icon is set once the first frame is on screen, so it may follow the window by a moment.
for _ in $(seq 50); do
  xprop -id "$window" _NET_WM_ICON >"$work/icon"
  grep -q '^_NET_WM_ICON(CARDINAL) = .*Icon (16 x 16)' "$work/icon" && break
  sleep 0.2
done
grep -q '^_NET_WM_ICON(CARDINAL) = .*Icon (16 x 16)' "$work/icon" || fail "no _NET_WM_ICON: $(head -c 200 "$work/icon")"
grep -qx 'StartupWMClass=tuvelle' "$prefix/share/applications/io.github.tuvelle.Tuvelle.desktop" \
  || fail "the launcher names another class"
echo "tuvelle started from its launcher: window $window, pid $app"
