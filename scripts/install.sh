#!/usr/bin/env bash
# Installs the client like any desktop program on Debian 12: installs what the build needs, builds
# it in build/ and puts the program, its help, its icon, its menu entry and its AppStream
# description under PREFIX (default /usr/local). Started from the menu, the client keeps its
# settings file and scripts in ~/.config/duzezevevo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${PREFIX:-/usr/local}
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
# sudo only where this user may not write (a PREFIX under the home folder needs none).
mkdir -p "$prefix" 2>/dev/null || true
SUDO=""
[ -w "$prefix" ] || SUDO="sudo"
$SUDO cmake --install "$root/build" --prefix "$prefix"
echo "installed under $prefix: start DUZEZEVEVO from the desktop's menu, or run duzezevevo"
