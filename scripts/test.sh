#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: once in a normal build (and
# checks what it installs), once in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# then builds every libFuzzer harness and runs the whole-session one briefly from its seed inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
stage=$(mktemp -d)
corpus=$(mktemp -d)
trap 'rm -rf "$stage" "$corpus"' EXIT
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --timeout 300
# Installed like any desktop program: the files land where desktops look, and the menu entry and
# the AppStream description pass the desktop's own checkers.
cmake --install "$root/build" --prefix "$stage/usr" >/dev/null
for f in bin/duzezevevo bin/rivaz share/doc/duzezevevo/help.html \
  share/applications/org.duzezevevo.duzezevevo.desktop \
  share/metainfo/org.duzezevevo.duzezevevo.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.duzezevevo.duzezevevo.svg \
  share/icons/hicolor/32x32/apps/org.duzezevevo.duzezevevo.png; do
  test -s "$stage/usr/$f" || { echo "not installed: $f" >&2; exit 1; }
done
desktop-file-validate "$stage/usr/share/applications/org.duzezevevo.duzezevevo.desktop"
appstreamcli validate --no-net --strict "$stage/usr/share/metainfo/org.duzezevevo.duzezevevo.metainfo.xml"
"$root/scripts/build.sh" "$root/build-asan" -DDZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --timeout 600
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDZ_FUZZ=ON
cmake --build "$root/build-fuzz" --target fuzzers
cp "$root"/fuzz/corpus/session/* "$corpus"/
"$root/build-fuzz/fuzz/fuzz_session" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 "$corpus"
