#!/bin/bash
# Download benchmark: one local seeder of a generated payload, then the
# engine (through engine-probe, which also times the first byte after the
# add), aria2c and transmission-cli download it in turn, several rounds, with
# the seeder speaking uTP and TCP (the library's default) and then TCP only.
# Each round also times the physical reference: a plain cat of the payload
# from the page cache into the folder, the least any client could take.
# Prints each run's time, MB/s, CPU time and peak memory, checks every copy
# byte for byte, and ends with the medians, the engine's ratio to each client
# and every client's ratio to the reference. Runs inside a private network
# namespace (nothing leaves 127.0.0.1). Needs root and a Release build:
#   bench/engine/engine_bench.sh [--build DIR] [--mib N] [--rounds N] [--modes "default tcp-only"]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-release
mib=512
rounds=3
modes="default tcp-only"
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --mib) mib=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --modes) modes=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "${DROWMERE_BENCH_NETNS:-}" ]; then
  export DROWMERE_BENCH_NETNS=1
  exec "$root/tools/netns-run" "$0" --build "$build" --mib "$mib" --rounds "$rounds" --modes "$modes"
fi

engine=$build/bench/engine/engine-probe
seed=$build/tools/swarm-seed/swarm-seed
for tool in "$engine" "$seed" aria2c transmission-cli /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (build with: cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/engine-bench.XXXXXX)
seeder_pid=
cleanup() {
  exec 3>&- 2>/dev/null || true
  [ -n "$seeder_pid" ] && kill "$seeder_pid" 2>/dev/null && wait "$seeder_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
results=$work/results.txt
: > "$results"

# transmission-cli seeds for ever; its finish script ends it. It will not
# dial a loopback address, so the seeder dials it once it listens, on a new
# port each run (the seeder never dials a peer it has seen finish).
tr_port=52400
cat > "$work/tr-done.sh" <<'SH'
#!/bin/sh
kill -INT $PPID
SH
chmod +x "$work/tr-done.sh"

run_client() {  # client torrent folder
  local client=$1 torrent=$2 folder=$3
  case $client in
    engine) "$engine" "$torrent" "$folder" > "$work/engine.log" ;;
    cat) cat "$payload" > "$folder/game-setup.bin" ;;
    aria2c) aria2c --dir="$folder" --seed-time=0 --enable-dht=false --enable-dht6=false --bt-enable-lpd=false \
              --enable-peer-exchange=false --file-allocation=none --summary-interval=0 \
              --console-log-level=error --quiet=true "$torrent" ;;
    transmission) rm -rf "$work/tr-config"
              transmission-cli -g "$work/tr-config" -w "$folder" -p "$tr_port" -M -f "$work/tr-done.sh" "$torrent" \
                > "$work/transmission.log" 2>&1 &
              local pid=$!
              until grep -qi ":$(printf %04X "$tr_port") 00000000:0000 0A" /proc/net/tcp /proc/net/tcp6 2>/dev/null; do
                kill -0 "$pid" 2>/dev/null || { echo "transmission-cli ended before it listened" >&2; return 1; }
                sleep 0.05
              done
              echo "connect $tr_port" > "$work/seed.in"
              wait "$pid" || true ;;
  esac
}

for mode in $modes; do
  flags=""
  [ "$mode" = tcp-only ] && flags="--tcp-only"
  rm -rf "$work/swarm"
  rm -f "$work/seed.in"; mkfifo "$work/seed.in"
  "$seed" --dir "$work/swarm" --mib "$mib" $flags < "$work/seed.in" > "$work/seed.out" &
  seeder_pid=$!
  exec 3> "$work/seed.in"  # held open: the seeder runs until it closes
  until grep -q '^ready' "$work/seed.out"; do
    kill -0 "$seeder_pid" 2>/dev/null || { echo "the seeder ended before it was ready" >&2; exit 1; }
    sleep 0.1
  done
  torrent=$(awk '/^ready/ {print $3}' "$work/seed.out")
  payload=$work/swarm/seed/game-setup.bin
  for round in $(seq "$rounds"); do
    for client in engine aria2c transmission cat; do
      folder=$work/dl-$client
      tr_port=$((tr_port + 1))
      rm -rf "$folder"; mkdir -p "$folder"
      sync; echo 1 > /proc/sys/vm/drop_caches 2>/dev/null || true
      [ "$client" = cat ] && cat "$payload" > /dev/null  # the reference reads from the page cache
      start=$(date +%s.%N)
      /usr/bin/time -f "%U %S %M" -o "$work/time.txt" bash -c "$(declare -f run_client); engine='$engine' work='$work' payload='$payload' tr_port=$tr_port run_client $client '$torrent' '$folder'"
      end=$(date +%s.%N)
      read -r user sys rss < "$work/time.txt"
      ok=mismatch
      cmp -s "$payload" "$folder/game-setup.bin" && ok=identical
      first=-
      [ "$client" = engine ] && first=$(sed -n 's/.*first byte \([0-9.-]*\) s after the add.*/\1/p' "$work/engine.log")
      awk -v m="$mode" -v c="$client" -v r="$round" -v s="$start" -v e="$end" -v u="$user" -v y="$sys" \
          -v k="$rss" -v mib="$mib" -v ok="$ok" -v f="${first:--}" 'BEGIN {
        t = e - s; printf "%-9s %-12s round %d  %7.2f s  %7.1f MB/s  cpu %6.2f s  peak %6.1f MiB  first-byte %s  %s\n",
          m, c, r, t, mib * 1.048576 / t, u + y, k / 1024, f, ok }' | tee -a "$results"
    done
  done
  exec 3>&-
  wait "$seeder_pid" 2>/dev/null || true; seeder_pid=
done

echo
echo "Medians over $rounds rounds of $mib MiB (ratios of medians):"
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for mode in $modes; do
  for client in engine aria2c transmission cat; do
    rows=$(awk -v m="$mode" -v c="$client" '$1 == m && $2 == c' "$results")
    t=$(echo "$rows" | awk '{ print $5 }' | median)
    cpu=$(echo "$rows" | awk '{ print $10 }' | median)
    peak=$(echo "$rows" | awk '{ print $13 }' | median)
    first=$(echo "$rows" | awk '{ print $16 }' | median)
    echo "$mode $client $t $cpu $peak $first"
  done
done > "$work/medians.txt"
awk '{ key = $1 " " $2; t[key] = $3; cpu[key] = $4; peak[key] = $5; first[key] = $6; order[++n] = key }
  END {
    printf "%-9s %-12s %8s %8s %10s %10s %13s %12s %10s\n", "seeder", "client", "time", "cpu", "peak RSS", "first byte",
      "engine/client", "client/cat", "cpu e/c"
    for (i = 1; i <= n; i++) {
      k = order[i]; split(k, p, " "); e = p[1] " engine"; c = p[1] " cat"
      fb = p[2] == "engine" ? sprintf("%.3f s", first[k]) : "-"
      printf "%-9s %-12s %6.2f s %6.2f s %6.1f MiB %10s %13.2f %12.2f %10.2f\n", p[1], p[2], t[k], cpu[k], peak[k], fb,
        t[e] / t[k], t[k] / t[c], (cpu[k] > 0 ? cpu[e] / cpu[k] : 0)
    }
  }' "$work/medians.txt"
