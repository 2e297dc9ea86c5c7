#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and starts the client in a copy of demo/, whose
# settings file selects TCP mode. Extra arguments go to the client (for example --trace).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
# The demo folder is a template: the client writes its settings file on exit, so it runs in a copy.
work="$root/build/demo"
mkdir -p "$work"
cp -rn "$root/demo/." "$work/"
cd "$work"
exec "$root/build/src/app/duzezevevo" "$@"
