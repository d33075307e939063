#!/bin/sh
# The performance table in one run, each figure beside its goal: rendered frames on two pinned
# cores and on all cores (software rasterizer, offscreen, 1280x800), a bullet-camera frame,
# start to first frame with warm and empty caches, the worst headless frame of a shot, peak
# memory, and one frame's preference commit.
# Usage: bench/perf_table.sh [BUILD_DIR]   (a release build with STEADYAIM_BENCH on)
set -eu
build=${1:-build/release}
bin=$build/src/app/steadyaim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null
# Rendered runs draw offscreen; headless runs without it keep the null renderer.
all="env SDL_VIDEODRIVER=offscreen"
two="env SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1"
plain="env -u SDL_VIDEODRIVER"

# field JSON_LINE NAME: one number from the frame-times line.
field() { printf '%s\n' "$1" | sed -n "s/.*\"$2\":\([0-9.]*\).*/\1/p"; }
# median of the numbers on standard input.
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# frames PREFIX LEVEL [SCRIPT]: the frame-times line of a 300-frame rendered headless run.
frames() {
    prefix=$1 level=$2 script=${3:-}
    rm -rf "$work/data"
    if [ -n "$script" ]; then
        $prefix "$bin" --headless --level "$level" --data-dir "$work/data" --frame-times --script "$script" 2>/dev/null | tail -1
    else
        # A returning player in play: no first-time card over the view.
        printf 'pref set Isfirsttime 0\nframes 300\n' > "$work/play.script"
        $prefix "$bin" --headless --level "$level" --data-dir "$work/data" --frame-times --script "$work/play.script" 2>/dev/null | tail -1
    fi
}
# runs N COMMAND...: the median of N runs of a figure printed by COMMAND.
runs() {
    n=$1
    shift
    i=0
    while [ "$i" -lt "$n" ]; do "$@"; i=$((i + 1)); done | median
}
frame_median() { field "$(frames "$1" "$2")" median_ms; }
first_frame() {
    cache=$1
    [ "$cache" = empty ] && rm -rf "$work/data" "$work/mesa"
    $all MESA_SHADER_CACHE_DIR="$work/mesa" "$bin" --level 1 --frames 1 --data-dir "$work/data" 2>&1 |
        sed -n 's/.*first frame drawn \([0-9]*\) ms.*/\1/p'
}

printf 'pref set Isfirsttime 0\nwait 1\nshoot Levels/Level2/Station1/Plank0/Board\nwait 3\n' > "$work/bullet.script"
printf 'pref set Isfirsttime 0\nwait 1\nshoot Levels/Level0/Station0/Bottle0/Glass\nwait 5\n' > "$work/shot.script"

echo "| what | measured | goal |"
echo "| --- | --- | --- |"
echo "| rendered frame, 2 cores, level 1 / 16 | $(runs 3 frame_median "$two" 1) / $(runs 3 frame_median "$two" 16) ms | <= 16.7 ms (dynamic scale) |"
echo "| rendered frame, all cores, level 1 / 16 | $(runs 3 frame_median "$all" 1) / $(runs 3 frame_median "$all" 16) ms | <= 8 ms |"
bullet() { field "$(frames "$two" 2 "$work/bullet.script")" bullet_median_ms; }
echo "| bullet-camera frame, 2 cores, level 2 | $(runs 3 bullet) ms | within the level's frame |"
first_frame empty >/dev/null
echo "| start to first frame, warm / empty caches | $(runs 5 first_frame warm) / $(runs 3 first_frame empty) ms | <= 300 / 600 ms |"
shot_worst() {
    rm -rf "$work/data"
    line=$($plain "$bin" --headless --level 0 --data-dir "$work/data" --frame-times --script "$work/shot.script" 2>/dev/null | tail -1)
    field "$line" worst_ms
}
echo "| worst headless frame of a shot | $(runs 3 shot_worst) ms | <= 1 ms |"
peak() {
    rm -rf "$work/data"
    /usr/bin/time -f "%M" -o "$work/mem" $1 "$bin" $2 --level 1 --frames 120 --data-dir "$work/data" >/dev/null 2>&1
    echo $(($(cat "$work/mem") / 1024))
}
echo "| peak memory, rendered / headless | $(peak "$all" "") / $(peak "$plain" --headless) MiB | <= 110 / 25 MiB |"
if [ -x "$build/bench/prefs_bench" ]; then
    commit=$(taskset -c 2,3 "$build/bench/prefs_bench" --benchmark_filter='BM_FrameCommit/handed_over/1/' 2>/dev/null |
        awk '/handed_over\/1\//{print $2 " " $3}')
    echo "| one frame's preference commit, 1 changed key | $commit | <= 5 us |"
fi
