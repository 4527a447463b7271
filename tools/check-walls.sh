#!/bin/bash
# Keeps the walls between the layers standing: only platform/ includes Qt
# (tests, which drive the real widgets, and the skin generator excepted),
# and only the engine includes libtorrent (with the engine's tests, their
# swarm support, benchmarks and tools). Prints every offending include and
# exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Folders (prefixes of paths from the repository root) allowed each include.
qt_allowed='^(platform/|tests/|tools/skin-gen/)'
torrent_allowed='^(engine/|tests/engine/|tests/support/swarm/|bench/engine/|tools/swarm-seed/|tools/engine-console/)'

sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.cxx'
  else
    find . -path ./.git -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \
      -o -name '*.cxx' \) -print | sed 's|^\./||'
  fi | grep -Ev '^build' || true
}

# file:line:text of includes matching the pattern outside the allowed folders.
offenders() {
  local pattern=$1 allowed=$2 file
  sources | grep -Ev "$allowed" | while IFS= read -r file; do
    [ -f "$file" ] || continue
    grep -HnE "$pattern" "$file" || true
  done
}

qt_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Z][A-Za-z]*|Qt[A-Za-z]*/[^>"]*|q[a-z]+\.h)[>"]'
torrent_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]libtorrent/'

status=0
qt=$(offenders "$qt_pattern" "$qt_allowed")
if [ -n "$qt" ]; then
  echo "check-walls: Qt is included outside platform/:" >&2
  echo "$qt" >&2
  status=1
fi
torrent=$(offenders "$torrent_pattern" "$torrent_allowed")
if [ -n "$torrent" ]; then
  echo "check-walls: libtorrent is included outside the engine:" >&2
  echo "$torrent" >&2
  status=1
fi
[ "$status" -ne 0 ] || echo "check-walls: the walls stand"
exit "$status"
