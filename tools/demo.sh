#!/bin/bash
# The program's main job on a machine with no game servers: installs what is
# missing, builds, and runs the real program against a local demo of its
# servers — a game list and the game's metainfo file served through a local
# HTTP proxy for the program's hosts, and a tracker and a seeder of a
# generated demo game (64 MiB by default) — all inside a private network
# namespace, so nothing leaves this machine. Needs root.
#   tools/demo.sh [MiB]
# With a display the window opens for you: press "立刻下载", then "开始下载"
# (the folder offered is the demo's). Without one the program runs under
# Xvfb: the demo presses both buttons, saves a screenshot of each screen as
# build/demo-*.png and waits for the download. Either way the status texts
# are printed as they change, and the demo ends by comparing the download
# with the seeded game byte for byte. A display reached over the network
# (ssh -X) cannot be used from the private namespace: unset DISPLAY then.
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-64}
build=${DROWMERE_BUILD_DIR:-build}
if [ -z "${DROWMERE_DEMO_NETNS:-}" ]; then
  ./tools/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j "$(nproc)" --target drowmere demo-servers
  export DROWMERE_DEMO_NETNS=1
  # The user's X authority stays reachable when HOME changes below.
  [ -n "${DISPLAY:-}" ] && export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
  exec ./tools/netns-run "$0" "$mib"
fi

. tools/demo/demo-servers.sh
work=$(mktemp -d /tmp/drowmere-demo.XXXXXX)
trap 'exec 3>&-; wait; rm -rf "$work"' EXIT
# The seeder sends at most 16 MiB/s, so that the progress can be watched.
start_demo_servers "./$build/tools/demo/demo-servers" "$work" 120 --mib "$mib" --upload-kib 16384 ||
  { echo "demo: the demo servers did not start" >&2; exit 1; }
proxy=$demo_proxy
payload=$demo_payload

# The program reaches its two hosts through the local proxy; the folder it
# offers first is $HOME/Drowmere.
export http_proxy=$proxy
unset https_proxy no_proxy NO_PROXY
export HOME=$work/home
mkdir -p "$HOME"
folder=$HOME/Drowmere
export DROWMERE_TRACE_STATUS=1
trace=$work/trace.log

# The program's standard error goes through a tee into the trace. Each run
# is a group, so that this shell starts the tee itself and $! names it: the
# trace is whole once the tee has been waited for.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: the window is open. Press 立刻下载, then 开始下载 with the folder offered ($folder);"
  echo "demo: close the program when the download is complete."
  { "./$build/app/drowmere"; } 2> >(tee "$trace" >&2) || true
  tee_pid=$!
else
  shots=$PWD/$build
  # The finished screen is shot once the program says so; a slow machine
  # gets up to two seconds a MiB.
  finish_limit=$((60 + 2 * mib))
  echo "demo: running the program under Xvfb; screenshots go to $shots/demo-*.png"
  {
    ./tools/run-window.sh --steps "window:60 wait:2 shot:$shots/demo-1-start.png click:$DOWNLOAD_NOW_XY wait:1
        shot:$shots/demo-2-folder.png click:$START_DOWNLOAD_XY wait:2 shot:$shots/demo-3-progress.png
        until:$finish_limit:$trace:下载完成 wait:0.5 shot:$shots/demo-4-finished.png" \
        "$build/app/drowmere"
  } 2> >(tee "$trace" >&2) || true
  tee_pid=$!
fi
wait "$tee_pid"

copy=$folder/$(basename "$payload")
if grep -q '^status: 下载完成' "$trace" && cmp -s "$payload" "$copy"; then
  echo "demo: download complete; $copy is identical to the seeded game"
else
  echo "demo: the download did not complete (see the status lines above)" >&2
  exit 1
fi
