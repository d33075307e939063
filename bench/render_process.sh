#!/bin/sh
# Whole-process figures of the game on the software rasterizer, drawing offscreen at 1280x800:
# time from process start to the first rendered frame, wall time of a short run, and peak
# memory. Usage: bench/render_process.sh [path/to/steadyaim] [level]
set -eu
bin=${1:-build/release/src/app/steadyaim}
level=${2:-1}
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

first() {
    "$bin" --level "$level" --size 1280x800 --frames 1 --data-dir "$data" 2>&1 | sed -n 's/.*first frame drawn \([0-9]*\) ms.*/\1/p'
}
echo "time to first frame (ms, five runs): $(first) $(first) $(first) $(first) $(first)"

start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$log" "$bin" --level "$level" --size 1280x800 --frames 300 --data-dir "$data" >/dev/null 2>&1
end=$(date +%s.%N)
echo "300 windowed frames (paced to 60 fps at most): $(echo "$end - $start" | bc) s"
echo "peak memory: $(( $(cat "$log") / 1024 )) MiB"
