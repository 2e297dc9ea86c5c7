#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, starts the demo cluster node on 127.0.0.1:9000 in
# the background and the client in a copy of demo/, whose settings file selects TCP mode towards it.
# When Hamlib's daemons are installed it also starts a dummy rig (rigctld, port 4532) and a dummy
# rotator (rotctld, port 4533), which the client drives by default. Everything it started stops
# when the client exits. Extra arguments go to the client (for example --trace).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
# The demo folder is a template: the client writes its settings file on exit, so it runs in a copy.
work="$root/build/demo"
mkdir -p "$work"
cp -rn "$root/demo/." "$work/"
cd "$work"
started=()
trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
# The node asks for a callsign; the demo folder's login script (login.scr) answers it.
"$root/build/tools/demonode/demonode" --port 9000 &
started+=($!)
if command -v rigctld >/dev/null && command -v rotctld >/dev/null; then
  rigctld -m 1 -T 127.0.0.1 -t 4532 >/dev/null 2>&1 &
  started+=($!)
  rotctld -m 1 -T 127.0.0.1 -t 4533 >/dev/null 2>&1 &
  started+=($!)
  echo "dummy rig on localhost:4532 (rigctl -m 2 -r localhost:4532 f m), dummy rotator on localhost:4533"
fi
"$root/build/src/app/duzezevevo" "$@"
