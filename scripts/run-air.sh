#!/usr/bin/env bash
# Radio mode on one machine, over a simulated radio channel: builds everything, then starts
#   the demo cluster node (tools/demonode) on 127.0.0.1:NODE_PORT (9001),
#   kissair, the simulated channel, on 127.0.0.1:AIR_PORT (8001) at AIR_BAUD (1200) bd, losing
#     AIR_LOSS percent of the frames (0),
#   a rivaz gateway engine on the channel that serves no client and bridges calls to DEMO-1 to the
#     demo node,
#   the rivaz engine of the client on the same channel, and
#   the client in a copy of demo/radio, whose settings file selects radio mode.
# The consoles of the channel and of both engines are printed here, each line marked with its
# program, and kept in build/demo-air/*.log. Everything stops when the client exits. Extra
# arguments go to the client (for example --trace).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
node_port=${NODE_PORT:-9001}
air_port=${AIR_PORT:-8001}
baud=${AIR_BAUD:-1200}
loss=${AIR_LOSS:-0}
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
bin="$root/build"
# The demo folder is a template: the client writes its settings file on exit, so it runs in a copy
# (the radio settings first, so that they win over the TCP demo's).
work="$bin/demo-air"
mkdir -p "$work"
cp -rn "$root/demo/radio/." "$work/"
cp -n "$root/demo/login.scr" "$root/demo/vuxcl.sys" "$root/demo/vuxw1.sys" "$work/"
cd "$work"

started=()
trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null' EXIT
# Runs a program in the background, its output marked with a tag here and kept in a log file.
background() {
  local tag=$1
  shift
  "$@" > >(tee "$work/$tag.log" | sed -u "s/^/[$tag] /") 2>&1 &
  started+=($!)
}
# Waits until a program's console says it listens (a probe connection would show in kissair's
# console as a station that joined and left at once).
wait_for_line() {
  for _ in $(seq 100); do
    grep -qs -- "$2" "$work/$1.log" && return 0
    sleep 0.1
  done
  echo "run-air: $1 did not start (see $work/$1.log)" >&2
  return 1
}

background demonode "$bin/tools/demonode/demonode" --port "$node_port"
background kissair "$bin/tools/kissair/kissair" --port "$air_port" --baud "$baud" --loss "$loss" \
  --quiet
wait_for_line demonode "listening on 127.0.0.1:$node_port"
wait_for_line kissair "on 127.0.0.1:$air_port"
background gateway "$bin/src/engine/rivaz" --no-client \
  --port "kiss-tcp:127.0.0.1:$air_port=gateway on kissair" \
  --gateway "DEMO-1=127.0.0.1:$node_port" --status-every 120
background rivaz "$bin/src/engine/rivaz" \
  --port "kiss-tcp:127.0.0.1:$air_port=144.800 MHz (kissair)" --status-every 60
# The client looks for its engine as soon as it starts: wait until the engine serves.
socket="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}/dzconv-xq7vux-packet-engine-server"
for _ in $(seq 100); do
  [ -S "$socket" ] && break
  sleep 0.1
done
"$bin/src/app/duzezevevo" "$@"
