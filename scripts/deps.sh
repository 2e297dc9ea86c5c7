#!/usr/bin/env bash
# Installs what the build, the tests and the demo need, from Debian 12 packages, when missing:
# hamradio-files for the country file (cty.dat), Hamlib for the rig and rotator, and its daemons
# (rigctld, rotctld) and clients for the tests and the demo; desktop-file-utils and appstream check
# the menu entry and the AppStream description; Qt Serial Port for the packet engine's TNCs on serial
# lines (kiss-serial ports); dbus-daemon for the private session bus (dbus-run-session) on which
# the desktop-notification test runs.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-serialport-dev libgl-dev
  xvfb xauth fonts-dejavu-core
  desktop-file-utils appstream
  hamradio-files libhamlib-dev libhamlib-utils
  dbus-daemon
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
fi
