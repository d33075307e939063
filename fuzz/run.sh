#!/bin/sh
# Runs every fuzzer of the fuzz preset a fixed number of times from a fixed seed, on seeds taken
# from the shipped assets (linked, not copied). Fails when any of them finds a crash, a leak,
# undefined behaviour or a timeout. Usage: fuzz/run.sh [RUNS]   (default 2000 per fuzzer)
set -eu
cd "$(dirname "$0")/.."
RUNS=${1:-2000}
BUILD=build/fuzz
WORK=$BUILD/work

# seeds NAME FILE...: a folder of links to the files, made afresh.
seeds() {
    name=$1
    shift
    rm -rf "$WORK/seeds/$name"
    mkdir -p "$WORK/seeds/$name"
    for f in "$@"; do
        ln -s "$(pwd)/$f" "$WORK/seeds/$name/$(echo "$f" | tr / _)"
    done
}
seeds scene_fuzz assets/scenes/Loading.json assets/scenes/LevelFail.json assets/scenes/Demo.json \
    tests/platform/core/assets/scenes/First.json tests/platform/core/assets/scenes/Second.json \
    tests/platform/core/assets/scenes/Placed.json
seeds scene_list_fuzz assets/scenes/scenes.json tests/platform/core/assets/scenes/scenes.json
seeds sound_definitions_fuzz assets/sounds/weapons.json assets/sounds/interface.json \
    tests/platform/audio/assets/sounds/test_sounds.json
seeds wav_fuzz fuzz/seeds/tick.wav
seeds picture_fuzz tools/services_server/data/pictures/duckpond_I.png tools/services_server/data/pictures/skeetclub_L.jpg
seeds preference_values_fuzz fuzz/seeds/pref_int fuzz/seeds/pref_float fuzz/seeds/pref_text
seeds script_fuzz tests/app/scripts/win_level0.script tests/app/scripts/lose_level0.script
seeds config_documents_fuzz assets/config/BaseData.txt assets/config/CommonData.txt
seeds save_record_fuzz fuzz/seeds/game_data
seeds advert_description_fuzz fuzz/seeds/advert_rewarded fuzz/seeds/advert_interstitial

for fuzzer in scene_fuzz scene_list_fuzz sound_definitions_fuzz wav_fuzz picture_fuzz preference_values_fuzz script_fuzz \
    config_documents_fuzz save_record_fuzz advert_description_fuzz; do
    # New inputs go to a folder emptied each time, so every run starts from the same seeds.
    rm -rf "$WORK/found/$fuzzer"
    mkdir -p "$WORK/found/$fuzzer"
    echo "fuzz: $fuzzer, $RUNS runs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$BUILD/fuzz/$fuzzer" -seed=1 -runs="$RUNS" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$WORK/" \
        "$WORK/found/$fuzzer" "$WORK/seeds/$fuzzer" 2>"$WORK/$fuzzer.log" ||
        { tail -n 60 "$WORK/$fuzzer.log" >&2; echo "fuzz: $fuzzer failed; the input is in $WORK/" >&2; exit 1; }
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$WORK/$fuzzer.log" | tr '\n' ' '
    echo
done
