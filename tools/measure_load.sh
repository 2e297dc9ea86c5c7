#!/usr/bin/env bash
# Measures the client's CPU time (user and system time of its process alone, not the machine's load,
# which other programs share) and peak memory under the demo node's heavy feeds, on Xvfb.
#   tools/measure_load.sh flood [count]                count spots (10000) as fast as loopback takes
#   tools/measure_load.sh rate [per-second] [seconds]  a steady stream (100/s) for 30 seconds
# Needs a build in build/ (or in BUILD). Uses display :97 (or DISPLAY_NUMBER) and port 9097 (or PORT), and a
# runtime folder of its own, so a packet engine that runs on the machine stays out of it. SETTINGS
# adds lines to the settings file it starts from (printf %b), e.g. SETTINGS='[CLUSTER]\nSPEECH=0\n'.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
display=:${DISPLAY_NUMBER:-97}
mode=${1:-flood}
seconds=${3:-30}
port=${PORT:-9097}
work=$(mktemp -d)
trap 'kill $node $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
printf '[PACKET]\nTCPIP=1\nTCPADR=127.0.0.1\nTCPPORT=%s\n' "$port" >"$work/DORIVIDE.INI"
printf '%b' "${SETTINGS:-}" >>"$work/DORIVIDE.INI"
mkdir -m 700 "$work/runtime"
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
if [ "$mode" = flood ]; then
  count=${2:-10000}
  "$build/tools/demonode/demonode" --port $port --no-login --rate 0 --flood "$count" &
else
  count=$(( ${2:-100} * 60 ))
  "$build/tools/demonode/demonode" --port $port --no-login --rate "$count" &
fi
node=$!
sleep 1
cd "$work"
DISPLAY=$display XDG_RUNTIME_DIR="$work/runtime" /usr/bin/time -v -o "$work/time.txt" \
  "$build/src/app/duzezevevo" &
timer=$!
sleep 2
client=$(pgrep -P $timer)
ticks() { awk '{print $14 + $15}' "/proc/$client/stat"; }
hz=$(getconf CLK_TCK)
# The first attempt comes about 31 to 34 seconds after start.
sleep 28
before=$(ticks)
if [ "$mode" = flood ]; then
  sleep 20
else
  sleep $(( 6 + seconds )) # 6 s to connect, then the stream
fi
after=$(ticks)
echo "queues of the connection (both ends; all zero: everything sent was read):"
ss -tn "sport = :$port or dport = :$port" | awk 'NR>1 {print "  recv " $2 " send " $3 " " $4 " -> " $5}'
kill "$client"
wait $timer || true
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
cpu=$(calc "($after - $before) / $hz")
echo "mode $mode: CPU ${cpu} s over the measured window"
if [ "$mode" = flood ]; then
  echo "per spot: $(calc "$cpu * 1000000 / $count") us"
else
  echo "share of one core, all of it counted against the $seconds s of stream: $(calc "100 * $cpu / $seconds") %"
fi
grep -E 'Maximum resident' "$work/time.txt"
