#!/bin/sh
# Takes the README's screenshots headless (software GL, offscreen): a level, the scope view,
# a finishing shot, the level-complete panel and the menu pages.
# Usage: scripts/screenshots.sh [BINARY] [OUT_DIR]
set -eu

bin=${1:-build/release/src/app/steadyaim}
out=${2:-docs/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# The pictures show the full look, whatever the machine's frame time would pick.
export STEADYAIM_QUALITY=${STEADYAIM_QUALITY:-4}

# The first lines of a script that plays a returning, signed-in player on the main menu.
returning='pref set login_page_authetication_type 1
pref set NewUser 1
pref set welcomeDone 1'

# run NAME [OPTIONS...]: plays $work/NAME.script on a fresh install; a failed run shows its log.
run() {
    name=$1
    shift
    SDL_VIDEODRIVER=offscreen "$bin" --headless "$@" --size 1280x800 \
        --data-dir "$work/$name" --script "$work/$name.script" > "$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; exit 1; }
}

# shot LEVEL NAME SCRIPT_LINES...: plays the lines on a fresh install as a returning player.
shot() {
    level=$1
    name=$2
    shift 2
    printf 'pref set Isfirsttime 0\n' > "$work/$name.script"
    for line in "$@"; do printf '%s\n' "$line" >> "$work/$name.script"; done
    printf 'screenshot %s/%s.png\n' "$out" "$name" >> "$work/$name.script"
    run "$name" --level "$level"
}

shot 4 level "frames 30"
shot 17 bonus_level "wait 16"
shot 4 scope "frames 10" "touch down 640 420" "frames 70"
shot 0 finishing_shot \
    "shoot Levels/Level0/Station0/Bottle0/Glass" "wait 5" \
    "shoot Levels/Level0/Station0/Bottle1/Glass" "wait 5" \
    "shoot Levels/Level0/Station0/Bottle2/Glass" "frames 75"
shot 0 level_complete \
    "shoot Levels/Level0/Station0/Bottle0/Glass" "wait 5" \
    "shoot Levels/Level0/Station0/Bottle1/Glass" "wait 5" \
    "shoot Levels/Level0/Station0/Bottle2/Glass" "wait 4" \
    "click Canvas/WellDonePage/Card/ContinueButton" "wait 3"
# sequence LEVEL NAME COUNT STEP SCRIPT_LINES...: plays the lines, then saves COUNT frames STEP
# frames apart as NAME_1.png ... NAME_COUNT.png (a finishing shot from launch to break).
sequence() {
    level=$1
    name=$2
    count=$3
    step=$4
    shift 4
    printf 'pref set Isfirsttime 0\n' > "$work/$name.script"
    for line in "$@"; do printf '%s\n' "$line" >> "$work/$name.script"; done
    i=1
    while [ "$i" -le "$count" ]; do
        printf 'frames %s\nscreenshot %s/%s_%s.png\n' "$step" "$out" "$name" "$i" >> "$work/$name.script"
        i=$((i + 1))
    done
    run "$name" --level "$level"
}

sequence 2 shot_level2 3 125 \
    "shoot Levels/Level2/Station0/Board0/Face" "wait 5" \
    "shoot Levels/Level2/Station0/Board1/Face" "wait 5" \
    "shoot Levels/Level2/Station1/Plank0/Board"
sequence 16 shot_level16 2 48 \
    "shoot Levels/Level16/Station1/Champagne0/Champagne"
# The menu pages from a plain start, as a player with a few levels won (without NewUser the
# first Play goes straight into level one): the menu after the loading screen; Play opens the
# gun page and the spin wheel over it, closed here once its close button shows; SELECT on the
# owned gun opens the level page. The menu's buttons are caught sliding in as it opens.
cat > "$work/menus.script" <<EOF
$returning
pref set Unlocked_LevelsF 5
pref set Level0 3
pref set Level1 2
pref set Level2 3
pref set Level3 1
pref set Cashadded 1800
wait 10.5
screenshot $out/main_menu_opening.png
wait 1
screenshot $out/main_menu.png
click Canvas/MainMenu/Centre/PlayButton
wait 3.7
screenshot $out/spin_wheel.png
click Canvas/SpinPanel/Card/CloseButton
wait 1.2
screenshot $out/gun_page.png
click Canvas/GunPage/Action/Owned/Select
wait 1.5
screenshot $out/level_page.png
EOF
run menus
# The settings page's two tabs and the rate dialog from the about tab, with four stars chosen.
cat > "$work/settings.script" <<EOF
$returning
wait 10.5
click Canvas/MainMenu/Settings
wait 1
screenshot $out/settings.png
click Canvas/SettingsPage/Tabs/About/AboutBtn
wait 0.5
screenshot $out/settings_about.png
click Canvas/SettingsPage/AboutPage/Rate
frames 1
click Canvas/SettingsPage/RateDialog/Card/Stars/3
wait 0.5
screenshot $out/rate_popup.png
EOF
run settings
# A first start on a German desktop: the settings page in German, the language page over it.
cat > "$work/language.script" <<EOF
$returning
wait 10.5
click Canvas/MainMenu/Settings
wait 1
click Canvas/SettingsPage/OptionsPage/Language/Button
wait 1
screenshot $out/language.png
EOF
LC_ALL=de_DE.UTF-8 run language
# A new player's greeting on the main menu.
printf 'pref set login_page_authetication_type 1\nwait 12.5\nscreenshot %s/welcome.png\n' "$out" > "$work/welcome.script"
run welcome
# The development data, copied: a server writes its databases beside the documents.
cp -r tools/services_server/data "$work/devdata"
# The update dialog of the start-up, against the local services server publishing a newer version.
server=$(dirname "$bin")/../../tools/services_server/services_server
# serve DATA_DIR: starts the local services server on a free port; sets server_pid and port.
serve() {
    "$server" --port 0 --data "$1" > "$work/server.out" 2>/dev/null &
    server_pid=$!
    sleep 1
    port=$(sed -n 's/.*127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.out")
}
mkdir -p "$work/server/config"
echo '{}' > "$work/server/config/CommonData.json"
echo '{"version": {"armv7": "9.0.0"}}' > "$work/server/config/BaseData.json"
serve "$work/server"
printf 'wait 1\nscreenshot %s/update_dialog.png\n' "$out" > "$work/update.script"
run update --services "http://127.0.0.1:$port"
# A new player's login scene, then, signed in as a guest with ten levels won, the leaderboard
# among four other players the server holds.
echo '{"version": {"armv7": "0.0.1"}}' > "$work/server/config/BaseData.json"
printf 'wait 2\nscreenshot %s/login.png\n' "$out" > "$work/login.script"
run login --services "http://127.0.0.1:$port"
for rival in "hawkeye 52" "dune_fox 37" "quiet_owl 21" "lone_pine 8"; do
    set -- $rival
    session=$(curl -s -X POST -d "{\"player\":\"$1\"}" "http://127.0.0.1:$port/games/signin" |
        sed 's/.*"session":"\([0-9a-f]*\)".*/\1/')
    curl -s -X POST -d "{\"player\":\"$1\",\"session\":\"$session\",\"board\":\"lb_total_stars\",\"score\":$2}" \
        "http://127.0.0.1:$port/games/score" > /dev/null
done
{
    printf 'pref set NewUser 1\npref set welcomeDone 1\npref set Unlocked_LevelsF 10\n'
    for stars in 3 3 2 3 1 3 2 3 3 2; do printf 'pref set Level%s %s\n' "${level:=0}" "$stars"; level=$((level + 1)); done
    printf 'wait 1\nclick Canvas/Card/Privacy/Box\nclick Canvas/Card/Agreement/Box\nclick Canvas/Card/Guest\n'
    printf 'wait 12\nclick Canvas/MainMenu/Leaderboard\nwait 1.5\nscreenshot %s/leaderboard.png\n' "$out"
} > "$work/leaderboard.script"
run leaderboard --services "http://127.0.0.1:$port"
kill "$server_pid"
# The more-games carousel, against the local services server's development data: the menu
# advert closed, then the corner's icon opened on the main menu.
serve "$work/devdata"
cat > "$work/more_games.script" <<EOF
$returning
wait 1.5
click MenuAd/Panel/Card/Close
wait 11.5
click Canvas/MainMenu/MiniMoreGames/Corner/Icon
wait 1
screenshot $out/more_games.png
EOF
run more_games --services "http://127.0.0.1:$port"
# A rewarded video's advert over the level-fail panel, from the same server's adverts: level 0
# lost, its interstitial closed once its close button shows, then the panel's video.
{
    printf 'pref set Isfirsttime 0\nwait 1\n'
    for i in 1 2 3 4 5 6; do printf 'shoot Levels/Level0/Station0/Table\nwait 2\n'; done
    printf 'wait 4\nclick AdvertOverlay/FullScreen/Close\nwait 1\n'
    printf 'click Canvas/LevelResultPanel/LevelFailPanel/Card/VideoButton\nwait 4\n'
    printf 'screenshot %s/rewarded_video.png\n' "$out"
} > "$work/rewarded_video.script"
run rewarded_video --level 0 --services "http://127.0.0.1:$port"
kill "$server_pid"
# One level at each quality the settings offer; Low at the lowest scale it drops to.
for q in "2 low 0.5" "3 medium 1" "4 high 1"; do
    set -- $q
    printf 'pref set Isfirsttime 0\nframes 30\nscreenshot %s/quality_%s.png\n' "$out" "$2" > "$work/quality_$2.script"
    export STEADYAIM_QUALITY=$1 STEADYAIM_RESOLUTION_SCALE=$3
    run "quality_$2" --level 4
done
ls "$out"
