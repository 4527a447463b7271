#!/bin/bash
# Screenshots of the program's three screens under Xvfb, saved in
# BUILD_DIR/screenshots: the start screen (with the advertisement), the
# folder screen after "立刻下载", and the progress screen of a download from
# the demo's local game servers (game list, metainfo file, advertisement,
# tracker and a slowed seeder), reached through their local proxy. Runs in
# a private network namespace; needs root. Build the targets drowmere and
# demo-servers in BUILD_DIR first.
#   tools/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
for program in app/drowmere tools/demo/demo-servers; do
  [ -x "$build/$program" ] || { echo "screenshots.sh: build $build/$program first" >&2; exit 1; }
done
if [ -z "${DROWMERE_SHOTS_NETNS:-}" ]; then
  export DROWMERE_SHOTS_NETNS=1
  exec ./tools/netns-run "$0" "$build"
fi

out="$build/screenshots"
mkdir -p "$out"
. tools/demo/demo-servers.sh
work=$(mktemp -d /tmp/drowmere-shots.XXXXXX)
trap 'exec 3>&-; [ -n "${demo_servers_pid:-}" ] && wait "$demo_servers_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_demo_servers "$build/tools/demo/demo-servers" "$work" 60 --mib 256 --upload-kib 2048 ||
  { echo "screenshots.sh: the demo servers did not start" >&2; exit 1; }

# The program fetches through the demo's proxy and downloads into a home
# folder of its own.
export http_proxy=$demo_proxy
unset no_proxy NO_PROXY
export HOME="$work/home"
mkdir -p "$HOME"

# The click at (700, 373) puts the caret into the folder edit. The progress
# screen is shot a while after the download has started (the program traces
# its status texts), however long the start takes on a loaded machine.
export DROWMERE_TRACE_STATUS=1
trace=$work/trace.log
./tools/run-window.sh --steps "window:60 wait:3 shot:$out/1-start.png \
  click:$DOWNLOAD_NOW_XY wait:1 click:700,373 wait:0.3 shot:$out/2-folder.png \
  click:$START_DOWNLOAD_XY until:120:$trace:正在下载 wait:8 shot:$out/3-progress.png" "$build/app/drowmere" \
  2> >(tee "$trace" | grep -v '^status: ' >&2)
