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
stop_server() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  wm=""
  xvfb=""
}
cleanup() {
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT

# The display answers once a client can read its root window.
answers() { xprop -root >/dev/null 2>&1; }
wm_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# Starts Xvfb and openbox, and returns once both answer; on any failure
# says why on stderr, with the servers' own logs, and returns 1.
start_server() {
  local run=$1
  mkdir -p "$run"
  # Xvfb picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
  xvfb=$!
  local _
  for _ in $(seq 300); do
    [ -s "$run/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "x11_run: Xvfb ended before it gave a display" >&2; return 1; }
    sleep 0.1
  done
  [ -s "$run/display" ] || { echo "x11_run: Xvfb gave no display" >&2; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$run/display")"
  for _ in $(seq 300); do
    answers && break
    kill -0 "$xvfb" 2>/dev/null || { echo "x11_run: Xvfb on $DISPLAY ended" >&2; return 1; }
    sleep 0.1
  done
  answers || { echo "x11_run: Xvfb on $DISPLAY does not answer" >&2; return 1; }

  HOME="$run" openbox --sm-disable >"$run/openbox.log" 2>&1 &
  wm=$!
  # The window manager is up once it has named itself on the root window.
  for _ in $(seq 300); do
    wm_named && return 0
    kill -0 "$wm" 2>/dev/null || { echo "x11_run: openbox on $DISPLAY ended" >&2; return 1; }
    sleep 0.1
  done
  echo "x11_run: openbox on $DISPLAY did not come up" >&2
  return 1
}

# A server that fails to come up (a display number another server took at
# the same moment, a loaded machine) is no failure of the program under
# test: the start is tried again, with what went wrong shown.
started=""
for attempt in 1 2 3; do
  run="$work/run$attempt"
  if start_server "$run"; then started=1; break; fi
  for log in xvfb.log openbox.log; do
    [ -s "$run/$log" ] && { echo "--- $log:" >&2; cat "$run/$log" >&2; }
  done
  stop_server
done
[ -n "$started" ] || { echo "x11_run: no X server came up in three attempts" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
# The X11 keyboard library copies the keymap's names out of the server's
# replies with strndup, within their lengths but with no NUL after them;
# the sanitizer's strict string checks take that for a read past the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
export ZEL_REAL_DISPLAY=1
"$@"
