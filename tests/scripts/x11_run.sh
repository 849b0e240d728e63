#!/usr/bin/env bash
# Runs a test program on a real X server: a fresh Xvfb of its own with the
# openbox window manager, so what depends on the window system (the pointer
# as the server moves it, windows a window manager places, hints) is tried
# as a user meets it. Fails, never skips, when Xvfb or openbox is missing
# (scripts/install-deps installs them).
#
#   x11_run.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "x11_run: $tool is not installed (scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "x11_run: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "x11_run: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"

HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it has named itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$wm" 2>/dev/null || { cat "$work/openbox.log" >&2; echo "x11_run: openbox did not start" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "x11_run: openbox did not come up" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
# The X11 keyboard library copies the keymap's names out of the server's
# replies with strndup, within their lengths but with no NUL after them;
# the sanitizer's strict string checks take that for a read past the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
export ZEL_REAL_DISPLAY=1
"$@"
