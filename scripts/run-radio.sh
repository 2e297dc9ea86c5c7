#!/usr/bin/env bash
# Radio mode without a radio: builds everything, starts the demo cluster node and the packet-engine
# simulator bridging to it, and the client in a copy of demo/ whose settings file selects radio
# mode (demo/radio/DORIVIDE.INI). The simulator's monitor (beacons, re-announced spots) is printed
# here. Node and simulator stop when the client exits. Extra arguments go to the client.
# NODE_PORT picks the demo node's TCP port (9001 by default, so the TCP demo can run beside it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${NODE_PORT:-9001}
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
# The demo folder is a template: the client writes its settings file on exit, so it runs in a copy
# (the radio settings first, so that they win over the TCP demo's).
work="$root/build/demo-radio"
mkdir -p "$work"
cp -rn "$root/demo/radio/." "$work/"
cp -n "$root/demo/login.scr" "$root/demo/vuxcl.sys" "$root/demo/vuxw1.sys" "$work/"
cd "$work"
"$root/build/tools/demonode/demonode" --port "$port" &
node=$!
"$root/build/tools/enginesim/enginesim" --node "127.0.0.1:$port" &
engine=$!
trap 'kill "$engine" "$node" 2>/dev/null || true' EXIT
# The client looks for the engine as soon as it starts: wait until the simulator listens.
socket="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}/dzconv-xq7vux-packet-engine-server"
for _ in $(seq 50); do
  [ -S "$socket" ] && break
  sleep 0.1
done
"$root/build/src/app/duzezevevo" "$@"
