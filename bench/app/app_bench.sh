#!/bin/bash
# The window's cost: the whole program and the engine's console front end
# download the same generated game (512 MiB by default) from one local
# seeder, side by side in one run, each into a fresh folder. The program runs
# under Xvfb and is driven through its window (tools/run-window.sh presses
# "立刻下载" and "开始下载"); its status trace is timestamped as it comes. For
# each: the time from the engine's start to its finished record, and peak
# memory; for the program also the CPU time of its UI thread during that
# time. Every copy is checked byte for byte. Runs inside a private network
# namespace; needs root and a Release build:
#   bench/app/app_bench.sh [--build DIR] [--mib N] [--rounds N]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-release
mib=512
rounds=1
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --mib) mib=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "${DROWMERE_BENCH_NETNS:-}" ]; then
  export DROWMERE_BENCH_NETNS=1
  exec "$root/tools/netns-run" "$0" --build "$build" --mib "$mib" --rounds "$rounds"
fi

program=$build/app/drowmere
engine=$build/tools/engine-console/drowmere-engine
servers=$build/tools/demo/demo-servers
for tool in "$program" "$engine" "$servers" /usr/bin/time Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (build with: cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/app-bench.XXXXXX)
cleanup() {
  exec 3>&- 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$root/tools/demo/demo-servers.sh"
start_demo_servers "$servers" "$work" 600 --mib "$mib" || { echo "the demo servers did not start" >&2; exit 1; }
proxy=$demo_proxy
payload=$demo_payload
torrent=$work/servers/$(basename "$payload").torrent
export http_proxy=$proxy
unset https_proxy no_proxy NO_PROXY
ticks=$(getconf CLK_TCK)

now() { date +%s.%N; }
# Prefixes each line of standard input with the time it arrived.
stamp() { while IFS= read -r line; do printf '%s %s\n' "$(now)" "$line"; done; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# The engine alone: from its start to its first finished record.
run_engine() {  # folder
  mkdir -p "$1"
  local start
  start=$(now)
  /usr/bin/time -f '%M' -o "$work/engine.time" "$engine" "$torrent" "$1" | stamp > "$work/engine.log"
  local end
  end=$(awk '/ status state=3 / { print $1; exit }' "$work/engine.log")
  cmp -s "$payload" "$1/$(basename "$payload")" || { echo "engine: the copy differs" >&2; exit 1; }
  echo "engine $(seconds "$start" "$end") - $(tail -1 "$work/engine.time")"
}

# The program through its window: from the worker's start of the engine (the
# first status text) to "下载完成"; the UI thread's CPU time in between.
run_program() {  # home
  mkdir -p "$1"
  # The wrapper stamps the trace and samples the UI thread (the process's
  # main thread) at the first status text and at the finished one.
  cat > "$work/program.sh" <<SH
#!/bin/bash
export HOME='$1' DROWMERE_TRACE_STATUS=1
"$program" 2> "$work/program.trace" &
pid=\$!
trap 'kill \$pid 2>/dev/null' EXIT TERM
cpu() { awk '{ print \$14 + \$15 }' /proc/\$pid/task/\$pid/stat; }
until grep -q '^status: ' "$work/program.trace" 2>/dev/null; do sleep 0.02; done
echo "start \$(date +%s.%N) \$(cpu)" > "$work/program.samples"
until grep -q '^status: 下载完成' "$work/program.trace"; do sleep 0.02; done
echo "end \$(date +%s.%N) \$(cpu) \$(awk '/VmHWM/ { print \$2 }' /proc/\$pid/status)" >> "$work/program.samples"
wait \$pid
SH
  chmod +x "$work/program.sh"
  # The window ends once the wrapper has its finished sample, or after a
  # bound that only a stuck download reaches.
  "$root/tools/run-window.sh" --steps "window:60 click:$DOWNLOAD_NOW_XY wait:1 click:$START_DOWNLOAD_XY
      until:$((120 + mib / 2)):$work/program.samples:end" \
    "$work/program.sh" > /dev/null 2>&1 || true
  grep -q '^end ' "$work/program.samples" 2>/dev/null || { echo "program: the download did not finish" >&2; exit 1; }
  cmp -s "$payload" "$1/Drowmere/$(basename "$payload")" || { echo "program: the copy differs" >&2; exit 1; }
  read -r _ start cpu0 < <(grep '^start ' "$work/program.samples")
  read -r _ end cpu1 peak < <(grep '^end ' "$work/program.samples")
  echo "program $(seconds "$start" "$end") $(awk -v a="$cpu0" -v b="$cpu1" -v t="$ticks" 'BEGIN { printf "%.2f", (b - a) / t }') $peak"
}

results=$work/results.txt
: > "$results"
# The order alternates, so that neither run always meets the seeder fresh.
for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then order="engine program"; else order="program engine"; fi
  for run in $order; do
    if [ "$run" = engine ]; then run_engine "$work/engine-$round"; else run_program "$work/home-$round"; fi |
      tee -a "$results"
    rm -rf "$work/engine-$round" "$work/home-$round"
  done
done

echo
echo "$mib MiB from one local seeder, $rounds round(s), medians (one slow round moves a mean far):"
# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { awk -v run="$1" -v col="$2" '$1 == run { print $col }' "$results" | median; }
te=$(field engine 2); tp=$(field program 2); cp=$(field program 3)
me=$(field engine 4); mp=$(field program 4)
awk -v te="$te" -v tp="$tp" -v cp="$cp" -v me="$me" -v mp="$mp" 'BEGIN {
  printf "| run | download time | UI thread CPU | peak RSS |\n|---|---|---|---|\n"
  printf "| engine alone | %.2f s | - | %d MiB |\n", te, me / 1024
  printf "| program through its window | %.2f s | %.2f s | %d MiB |\n", tp, cp, mp / 1024
  printf "window cost: %+.1f %% of the download time (time), %.1f %% (UI thread CPU)\n", 100 * (tp - te) / te, 100 * cp / tp
}'
