#!/bin/sh
# Runs the program under a virtual X server (with a compositing manager when
# one is installed, so that translucency shows) and saves a screenshot.
#   tools/run-window.sh SCREENSHOT.png [PROGRAM] [SECONDS]
# PROGRAM defaults to build/app/drowmere; SECONDS (default 3) is the wait
# before the shot. The program is ended afterwards.
set -eu
out=${1:?usage: run-window.sh SCREENSHOT.png [PROGRAM] [SECONDS]}
program=${2:-build/app/drowmere}
wait_seconds=${3:-3}

for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "run-window.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$program" ] || { echo "run-window.sh: no program at $program" >&2; exit 1; }

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done

pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids="$!"
tries=0
until [ -e "/tmp/.X11-unix/X$display" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 50 ] || { echo "run-window.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

# A grey backdrop, so that what the window leaves transparent is visible.
if command -v xsetroot >/dev/null; then xsetroot -solid '#5a6b7c' || true; fi
if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  pids="$! $pids"
  sleep 0.5
fi

"$program" &
pids="$! $pids"
sleep "$wait_seconds"
import -window root "$out"
echo "run-window.sh: saved $out"
