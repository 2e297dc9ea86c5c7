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
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO cmake --install "$root/build" --prefix "$prefix"
# Menus and icon themes see the new entry at once where their cache tools are installed.
if command -v update-desktop-database >/dev/null; then
  $SUDO update-desktop-database -q "$prefix/share/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null; then
  $SUDO gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
fi
echo "installed under $prefix: start DUZEZEVEVO from the desktop's menu, or run duzezevevo"
