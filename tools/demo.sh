#!/bin/bash
# The program's main job on a machine with no game servers: installs what is
# missing, builds, then downloads a demo game (64 MiB by default) from a
# local swarm with the download engine, printing every status record the
# engine posts to the main window. Everything runs inside a private network
# namespace, so nothing leaves this machine. Needs root.
#   tools/demo.sh [MiB]
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-64}
if [ -z "${DROWMERE_DEMO_NETNS:-}" ]; then
  ./tools/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "$(nproc)" --target drowmere-engine swarm-seed
  export DROWMERE_DEMO_NETNS=1
  exec ./tools/netns-run "$0" "$mib"
fi

work=$(mktemp -d /tmp/drowmere-demo.XXXXXX)
mkfifo "$work/seed.in"
./build/tools/swarm-seed/swarm-seed --dir "$work/server" --mib "$mib" --name "Drowmere-Setup.bin" \
  < "$work/seed.in" > "$work/seed.out" &
exec 3> "$work/seed.in"
trap 'exec 3>&-; wait; rm -rf "$work"' EXIT
for _ in $(seq 600); do grep -q '^ready' "$work/seed.out" && break; sleep 0.1; done
torrent=$(awk '/^ready/ {print $3}' "$work/seed.out")
mkdir -p "$work/Drowmere"
echo "Downloading $(basename "$torrent") into $work/Drowmere"
./build/tools/engine-console/drowmere-engine "$torrent" "$work/Drowmere"
if cmp -s "$work/server/seed/Drowmere-Setup.bin" "$work/Drowmere/Drowmere-Setup.bin"; then
  echo "Download complete: the copy is identical to the seeded file; fast-resume data saved as $(ls "$work/Drowmere" | grep resume)"
else
  echo "Download incomplete" >&2
  exit 1
fi
