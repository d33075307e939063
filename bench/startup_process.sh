#!/bin/sh
# Whole-process start-up of the game drawing offscreen at 1280x800 on the software rasterizer:
# process start to the first frame drawn, warm (the data folder's cache and Mesa's shader cache
# filled by an earlier run), empty (a fresh data folder and MESA_SHADER_CACHE_DIR each run) and
# with only the data folder's cache empty,
# the peak memory of a warm start, and, given the shot_frames_bench program, the worst headless
# frame of a level-0 shot in a warm process. Medians of RUNS runs (default 7).
# Usage: bench/startup_process.sh [path/to/steadyaim] [path/to/shot_frames_bench] [level]
set -eu
bin=${1:-build/release/src/app/steadyaim}
shot=${2:-}
level=${3:-0}
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# Prints the milliseconds the game reports from its start to its first frame.
first() {
    MESA_SHADER_CACHE_DIR="$1/mesa" "$bin" --level "$level" --size 1280x800 --frames 1 --data-dir "$1/data" 2>&1 |
        sed -n 's/.*first frame drawn \([0-9]*\) ms.*/\1/p'
}

mkdir -p "$work/warm"
first "$work/warm" >/dev/null
warm=""
for _ in $(seq "$runs"); do warm="$warm $(first "$work/warm")"; done
echo "warm start to first frame (ms):$warm; median $(echo "$warm" | median)"

# Only the data folder's cache empty: what the generated assets cost when they are not cached.
nodata=""
for i in $(seq "$runs"); do
    mkdir -p "$work/nodata$i"
    ln -s "$work/warm/mesa" "$work/nodata$i/mesa"
    nodata="$nodata $(first "$work/nodata$i")"
    rm -rf "$work/nodata$i"
done
echo "empty data-folder cache, warm shader cache (ms):$nodata; median $(echo "$nodata" | median)"

empty=""
for i in $(seq "$runs"); do
    mkdir -p "$work/empty$i"
    empty="$empty $(first "$work/empty$i")"
    rm -rf "$work/empty$i"
done
echo "empty-cache start to first frame (ms):$empty; median $(echo "$empty" | median)"

MESA_SHADER_CACHE_DIR="$work/warm/mesa" /usr/bin/time -f "%M" -o "$work/peak" \
    "$bin" --level "$level" --size 1280x800 --frames 1 --data-dir "$work/warm/data" >/dev/null 2>&1
echo "peak memory of a warm start: $(( $(cat "$work/peak") / 1024 )) MiB"

if [ -n "$shot" ]; then
    export SHOT_FRAMES_DATA="$work/shot"
    unset SDL_VIDEODRIVER  # headless: the null renderer
    "$shot" >/dev/null 2>&1
    worst=""
    for _ in $(seq "$runs"); do
        worst="$worst $("$shot" 2>/dev/null | sed -n 's/.*worst_ms=\([0-9.]*\).*/\1/p')"
    done
    echo "worst headless frame of the first shot (ms):$worst; median $(echo "$worst" | median)"
fi
