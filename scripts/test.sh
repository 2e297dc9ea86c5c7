#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: once in a normal build,
# once in a build with AddressSanitizer and UndefinedBehaviorSanitizer, then a short libFuzzer run
# of the whole-session harness from its seed inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --timeout 300
"$root/scripts/build.sh" "$root/build-asan" -DDZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --timeout 600
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDZ_FUZZ=ON
cmake --build "$root/build-fuzz" --target fuzz_session
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/fuzz/corpus/session/* "$corpus"/
"$root/build-fuzz/fuzz/fuzz_session" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 "$corpus"
