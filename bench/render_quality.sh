#!/bin/sh
# Frame times of the shipped levels on the software rasterizer, drawn offscreen at 1280x800,
# timed between buffer swaps by the GL backend (STEADYAIM_RENDER_STATS): levels 1 and 16 and
# a finishing shot's bullet camera (level 2), on 2 cores and on all of them, with peak memory.
# Usage: bench/render_quality.sh [path/to/steadyaim] [frames]
#   QUALITY=N sets the quality level (the game's default otherwise).
set -eu
bin=${1:-build/release/src/app/steadyaim}
frames=${2:-240}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null STEADYAIM_RENDER_STATS=1
[ -n "${QUALITY:-}" ] && export STEADYAIM_QUALITY="$QUALITY"

# run LABEL CORES LEVEL [SCRIPT_LINES...]: one headless run on a fresh install as a returning player.
run() {
    label=$1 cores=$2 level=$3
    shift 3
    printf 'pref set Isfirsttime 0\n' > "$work/s"
    for line in "$@"; do printf '%s\n' "$line" >> "$work/s"; done
    printf 'frames %s\n' "$frames" >> "$work/s"
    rm -rf "$work/data"
    if [ "$cores" = all ]; then
        /usr/bin/time -f %M -o "$work/mem" "$bin" --headless --level "$level" --size 1280x800 --data-dir "$work/data" \
            --script "$work/s" > "$work/log" 2>&1
    else
        LP_NUM_THREADS=$cores /usr/bin/time -f %M -o "$work/mem" taskset -c 0-$((cores - 1)) "$bin" --headless \
            --level "$level" --size 1280x800 --data-dir "$work/data" --script "$work/s" > "$work/log" 2>&1
    fi
    echo "$label, $cores cores, peak $(( $(tail -1 "$work/mem") / 1024 )) MiB:"
    grep 'between swaps\|resolution scales\|program binar' "$work/log" | sed 's/^/    /'
}

for cores in 2 all; do
    run "level 1" $cores 1
    run "level 16" $cores 16
    run "level 2 finishing shot" $cores 2 \
        "shoot Levels/Level2/Station0/Board0/Face" "wait 5" \
        "shoot Levels/Level2/Station0/Board1/Face" "wait 5" \
        "shoot Levels/Level2/Station1/Plank0/Board"
done
