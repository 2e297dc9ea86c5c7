#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, starts the demo cluster node on 127.0.0.1:9000 in
# the background and the client in a copy of demo/, whose settings file selects TCP mode towards it.
# The node stops when the client exits. Extra arguments go to the client (for example --trace).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
# The demo folder is a template: the client writes its settings file on exit, so it runs in a copy.
work="$root/build/demo"
mkdir -p "$work"
cp -rn "$root/demo/." "$work/"
cd "$work"
# The node asks for a callsign; the demo folder's login script (login.scr) answers it.
"$root/build/tools/demonode/demonode" --port 9000 &
node=$!
trap 'kill "$node" 2>/dev/null || true' EXIT
"$root/build/src/app/duzezevevo" "$@"
