#!/bin/sh
# Runs the program under a virtual X server (with a compositing manager when
# one is installed, so that translucency shows) and saves screenshots.
#   tools/run-window.sh SCREENSHOT.png [PROGRAM] [SECONDS]
#   tools/run-window.sh --steps "STEP ..." [PROGRAM]
# PROGRAM defaults to build/app/drowmere. The first form waits SECONDS
# (default 3) after the window shows and saves one shot. The second runs the
# steps in order:
#   window:SECONDS   wait until the program shows a window, at most SECONDS;
#                    fails when the time runs out or the program ends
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
  steps="window:60 wait:${3:-3} shot:$out"
fi

for tool in Xvfb import xdotool; do
  command -v "$tool" >/dev/null || { echo "run-window.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$program" ] || { echo "run-window.sh: no program at $program" >&2; exit 1; }

pids=""
work=$(mktemp -d "${TMPDIR:-/tmp}/run-window.XXXXXX")
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb takes the first display number that is free and writes it, followed
# by a newline, once it accepts connections. It listens only on the abstract
# socket of that number: binding it is what claims the number, so runs at
# once never share one, and it belongs to the network namespace, so runs in
# private namespaces (tools/netns-run) never see each other or touch the
# socket files in /tmp/.X11-unix that another X server, or another run, uses.
# X clients on Linux try the abstract socket first.
: > "$work/display"
Xvfb -displayfd 3 -nolisten tcp -nolisten unix -screen 0 1280x800x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
pids="$xvfb_pid"
# A loaded machine may take long; a dead server ends the wait at once.
start=$(date +%s)
until [ "$(wc -l < "$work/display")" -ge 1 ]; do
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "run-window.sh: Xvfb did not start" >&2; exit 1; }
  [ $(($(date +%s) - start)) -lt 60 ] || { echo "run-window.sh: Xvfb not ready after 60 s" >&2; exit 1; }
  sleep 0.05
done
display=$(cat "$work/display")
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

# A grey backdrop, so that what the window leaves transparent is visible.
if command -v xsetroot >/dev/null; then xsetroot -solid '#5a6b7c' || true; fi
if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  compositor_pid=$!
  pids="$compositor_pid $pids"
  # The program looks for a compositing manager once, when it opens its
  # window: wait for the manager's own window, which it creates as it takes
  # the compositing selection.
  start=$(date +%s)
  until xdotool search --name '^xcompmgr$' >/dev/null 2>&1; do
    kill -0 "$compositor_pid" 2>/dev/null || { echo "run-window.sh: xcompmgr ended" >&2; exit 1; }
    [ $(($(date +%s) - start)) -lt 60 ] || { echo "run-window.sh: xcompmgr not ready after 60 s" >&2; exit 1; }
    sleep 0.05
  done
fi

"$program" &
program_pid=$!
pids="$program_pid $pids"
for step in $steps; do
  case "$step" in
    window:*)
      limit=${step#window:}
      start=$(date +%s)
      until xdotool search --onlyvisible --class . >/dev/null 2>&1; do
        kill -0 "$program_pid" 2>/dev/null || { echo "run-window.sh: the program ended before its window showed" >&2; exit 1; }
        [ $(($(date +%s) - start)) -lt "$limit" ] || { echo "run-window.sh: no window after $limit s" >&2; exit 1; }
        sleep 0.05
      done
      ;;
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
