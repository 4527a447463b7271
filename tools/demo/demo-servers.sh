# Shared by the demo, the screenshot script and the window benchmark;
# sourced by bash scripts.

# Centres of the window's buttons on the screen (the window opens at 0, 0):
# "立刻下载" is 212 by 72 at (366, 369), "开始下载" 145 by 50 at (396, 423).
DOWNLOAD_NOW_XY=472,405
START_DOWNLOAD_XY=468,448

# start_demo_servers PROGRAM WORK SECONDS [ARG ...]
# Starts demo-servers (PROGRAM) on WORK/servers with the ARGs; its standard
# input is this shell's file descriptor 3, and closing that ends it. Waits at
# most SECONDS for its "ready" line, then sets demo_servers_pid, demo_proxy
# (the HTTP proxy for the program's hosts) and demo_payload (the seeded
# game). Returns 1 when the servers did not start in time.
start_demo_servers() {
  local program=$1 work=$2 limit=$3
  shift 3
  mkfifo "$work/servers.in"
  "$program" --dir "$work/servers" "$@" < "$work/servers.in" > "$work/servers.out" &
  demo_servers_pid=$!
  exec 3> "$work/servers.in"
  local tries
  for tries in $(seq $((limit * 10))); do grep -q '^ready' "$work/servers.out" && break; sleep 0.1; done
  grep -q '^ready' "$work/servers.out" || return 1
  read -r _ demo_proxy demo_payload < "$work/servers.out"
}
