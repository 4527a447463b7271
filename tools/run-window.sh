#!/bin/sh
# Runs the program under a virtual X server (with a compositing manager when
# one is installed, so that translucency shows) and saves screenshots.
#   tools/run-window.sh SCREENSHOT.png [PROGRAM] [SECONDS]
#   tools/run-window.sh --steps "STEP ..." [PROGRAM]
# PROGRAM defaults to build/app/drowmere. The first form waits SECONDS
# (default 3) and saves one shot. The second runs the steps in order:
#   wait:SECONDS     let the program work
#   click:X,Y        a left click at screen pixel (X, Y) (the window opens at 0, 0)
#   key:NAME         a key press (xdotool's names: Return, Escape, ctrl+a)
#   shot:FILE.png    a screenshot of the whole screen
#   until:SECONDS:FILE:TEXT  wait until FILE holds TEXT (no spaces), at most
#                    SECONDS; fails when the time runs out or the program ends
# The program inherits this script's environment (http_proxy, HOME, ...) and
# is ended afterwards.
set -eu
usage="usage: run-window.sh SCREENSHOT.png [PROGRAM] [SECONDS] | run-window.sh --steps \"STEP ...\" [PROGRAM]"
if [ "${1:-}" = "--steps" ]; then
  steps=${2:?$usage}
  program=${3:-build/app/drowmere}
else
  out=${1:?$usage}
  program=${2:-build/app/drowmere}
  steps="wait:${3:-3} shot:$out"
fi

for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "run-window.sh: $tool is not installed" >&2; exit 1; }
done
case "$steps" in
  *click:*|*key:*) command -v xdotool >/dev/null || { echo "run-window.sh: xdotool is not installed" >&2; exit 1; } ;;
esac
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
program_pid=$!
pids="$program_pid $pids"
for step in $steps; do
  case "$step" in
    wait:*) sleep "${step#wait:}" ;;
    click:*)
      xy=${step#click:}
      xdotool mousemove "${xy%,*}" "${xy#*,}" click 1
      ;;
    key:*) xdotool key "${step#key:}" ;;
    shot:*)
      import -window root "${step#shot:}"
      echo "run-window.sh: saved ${step#shot:}"
      ;;
    until:*)
      rest=${step#until:}
      limit=${rest%%:*}; rest=${rest#*:}
      file=${rest%%:*}; text=${rest#*:}
      start=$(date +%s)
      until [ -f "$file" ] && grep -qF -- "$text" "$file"; do
        kill -0 "$program_pid" 2>/dev/null || { echo "run-window.sh: the program ended before $text" >&2; exit 1; }
        [ $(($(date +%s) - start)) -lt "$limit" ] || { echo "run-window.sh: no $text after $limit s" >&2; exit 1; }
        sleep 0.2
      done
      ;;
    *) echo "run-window.sh: unknown step $step" >&2; exit 2 ;;
  esac
done
