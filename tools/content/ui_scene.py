"""The persistent interface scene "UIScene": sound, the interface canvas with the scoring part and
the panel controller, and every page the game switches between.

The canvas scales its 1280x800 layout halfway between the screen's width and height, so the
same pages fit a wide monitor and a tall phone; pages are at most about 660 units wide.
"""

from scene import comp, obj
import startup
import ui_friends
import ui_game_services
import ui_gun_page
import ui_hud
import ui_kit as k
import ui_language
import ui_level_page
import ui_main_menu
import ui_menus
import ui_results
import ui_settings

LEVELS_COUNT = 30


def _sound_control():
    return obj("SoundControl", comps=[
        comp("SoundControl",
             crowdstartsound="crowd_start", crowdloopsound="crowd_loop", finishcrowdSound="crowd_finish",
             levelcompetesound="jingle_complete", levelcompletepagesound="music_complete",
             levelfailsound="music_fail", popupsound="popup", buttonclick="click", gianthitsound="giant_hit",
             spinsound="spin_tick", spinfinish="spin_finish",
             pointssound=["points%d" % i for i in range(7)],
             bgsounds=["music_menu", "music_gun", "music_spin"]),
        *[comp("AudioSource", playOnAwake=False) for _ in range(5)],
    ])


def _ui_manager():
    h, r = ui_hud.PATHS, ui_results.PATHS
    return comp(
        "UIManager",
        _gamePlayScoreImage=h["badge"],
        gameScope=h["scope"],
        _txtCurrent_targetScoreDisplay=h["score"],
        _gamePlayStarsScore=h["stars"],
        _txtBulletsCount=h["bullets"],
        _levelCompleteStars=r["lc_stars"],
        _thisLevelname=r["lc_title"],
        levelcompletecaption=r["lc_caption"],
        levelcompletecashearned=r["lc_earned"],
        welldonebadge=r["well_done_badge"],
        welldonestars=r["well_done_stars"],
        _thisLCScore=r["lc_score"],
        _thisLFScore=r["lf_score"],
        timertext=h["timer"],
        levelSelection=ui_menus.PATHS["strip"],
        totalcashearned=r["total_cash"],
        levelcashearned=r["level_cash"],
        totalcahfailed=r["lf_total"],
        failedearnedcash=r["lf_earned"],
        unlockpopups=r["popups"],
        ribbon="Canvas/Ribbon",
        nextbuttonwon=r["lc_next"],
        nextbuttonfailed=r["lf_next"],
        whichrewardpage=r["variants"],
    )


def _ui_handler(themes, wallets):
    h, r, m = ui_hud.PATHS, ui_results.PATHS, ui_menus.PATHS
    lc, lf = r["lc_rewards"], r["lf_rewards"]
    return comp(
        "UI_Handler",
        gameHud=ui_hud.HUD,
        completelevelvideopanel=r["well_done"],
        levelResultPanel=r["result"],
        levelCompletePanel=r["lc"],
        levelFailPanel=r["lf"],
        _TotalGainCash=wallets,
        storepanel=h["store"],
        instruction=h["instruction"],
        instructionbody=h["instruction_body"],
        bonusinstructionbody=h["instruction_bonus_body"],
        bulletobject=h["bullets_widget"],
        bonuslevelText=h["banner"],
        themeNames=[t["scene"] for t in themes],
        Themes=[{"levelNumbers": list(t["levels"])} for t in themes],
        loadingPanel=m["loading"],
        levelSelectionPanel=m["level_page"],
        levelSelection=m["strip"],
        scrollbar=m["scrollbar"],
        pausePanel=r["pause"],
        gunselection=m["gun"],
        spinpanel=m["spin"],
        mainMenuPanel=m["main"],
        rewardtext=ui_gun_page.PATHS["reward_name"],
        Canvas_ExitInGame=r["exit"],
        Canvas_Life=r["life"],
        tutorialobject=h["tutorial"],
        Objective_Reward=500,
        Text_ObjectiveReward=lc["Objective"],
        Text_HeadShotReward=lc["HeadShot"],
        Text_BodyShotReward=lc["BodyShot"],
        Text_TotalReward=lc["Total"],
        Text_ObjectiveRewardLF=lf["Objective"],
        Text_HeadShotRewardLF=lf["HeadShot"],
        Text_BodyShotRewardLF=lf["BodyShot"],
        Text_TotalRewardLF=lf["Total"],
    )


def _back_key():
    """Escape presses the back button of the topmost page showing: popups before their pages."""
    r, m = ui_results.PATHS, ui_menus.PATHS
    gun, main, level = ui_gun_page.PATHS, ui_main_menu.PATHS, ui_level_page.PATHS
    g = ui_game_services.PATHS
    pairs = [(g["leaderboard"], g["leaderboard_close"]),
             (g["achievements"], g["achievements_close"]),
             (gun["congrats"], gun["congrats_close"]),
             (main["exit_confirm"], main["exit_no"]),
             (r["pause"], r["pause_resume"]),
             (r["life"], r["life"] + "/Card/Buttons/Close"),
             (r["exit"], r["exit"] + "/Card/Buttons/Play"),
             (ui_hud.PATHS["instruction"], ui_hud.PATHS["instruction"] + "/Card/CloseButton"),
             (r["well_done"], r["well_done"] + "/Card/ContinueButton")]
    pairs += [(popup, popup + "/CloseButton") for popup in r["popups"]]
    s = ui_settings.PATHS
    pairs += [(s["share_pop"], s["share_close"]),
              (s["rate_dialog"], s["rate_later"]),
              (s["reward_pop"], s["reward_close"]),
              (s["rate_pop"], s["rate_pop_close"]),
              (ui_friends.PATHS["page"], ui_friends.PATHS["close"]),
              (s["page"], s["back"])]
    pairs += [(r["lc"], r["lc_home"]),
              (r["lf"], r["lf_home"]),
              (ui_hud.HUD, ui_hud.PATHS["pause"]),
              (m["spin_reward"], m["spin_collect"]),
              (m["spin"], m["spin_close"]),
              (m["level_page"], level["back"]),
              (m["gun"], gun["back"]),
              (m["main"], main["exit"])]
    return comp("BackKey", routes=[{"page": page, "button": button} for page, button in pairs])


def _canvas(levels, themes, *, loading_behaviour=True):
    main, main_wallet = ui_main_menu.build()
    gun, gun_wallet = ui_gun_page.build()
    page, page_wallet = ui_level_page.build(levels)
    spin, spin_wallet = ui_menus.spin_panel()
    lc_chip, lc_wallet = k.wallet_chip(ui_results.PATHS["lc"])
    wallets = [main_wallet, gun_wallet, page_wallet, lc_wallet, spin_wallet]
    return obj("Canvas", comps=[
        k.stretch(),
        comp("Canvas", sortingOrder=k.PAGE_ORDER),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1280, 800],
             screenMatchMode="MatchWidthOrHeight", matchWidthOrHeight=0.5),
        _ui_manager(),
        _ui_handler(themes, wallets),
        # The menu's handlers live on the kept interface: a root of their own would go with the
        # first reload of this scene and leave the kept buttons bound to nothing.
        comp("Menu_Handler", levelsCount=LEVELS_COUNT, _uiHandler="Canvas", Canvas_Settings=ui_settings.PAGE),
        ui_settings.pops_manager(),
        _back_key(),
        *ui_game_services.screens(),
        # Sends the player's totals to the game services when the interface comes up signed in.
        comp("PlayerRecords"),
    ], children=[
        ui_hud.build(),
        main,
        gun,
        spin,
        page,
        ui_settings.build(),
        ui_friends.build(),
        ui_results.well_done(),
        ui_results.result_panel(lc_chip),
        ui_results.popups(),
        ui_results.pause(),
        ui_results.life_canvas(),
        ui_results.exit_canvas(),
        ui_settings.reward_pop(),
        ui_settings.rate_pop(),
        ui_language.build(),
        *ui_game_services.pages(),
        k.ribbon(),
        ui_menus.loading_panel(with_behaviour=loading_behaviour),
    ])


def _paths(o, prefix=""):
    here = prefix + o["name"]
    yield here
    for c in o.get("children", []):
        yield from _paths(c, here + "/")


def _references(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from _references(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from _references(v)


# The advertising SDK's units of this build (the SDK's form: prefix, publisher number, unit
# number), the production set and the test set `TestADS` picks instead.
ADVERT_UNITS = {
    "BannerPosition": 1, "TestADS": False,
    "productionBannerID": "sa-app-pub-7316402958170442/2750183946",
    "productionInterstitialID": "sa-app-pub-7316402958170442/6093381725",
    "productionRewardedVideoID": "sa-app-pub-7316402958170442/4418829037",
    "testBannerID": "sa-app-pub-0000000000000000/0000000001",
    "testInterstitialID": "sa-app-pub-0000000000000000/0000000002",
    "testRewardedVideoID": "sa-app-pub-0000000000000000/0000000003",
}

# Roots that keep themselves alive across scene loads; everything the interface calls lives on one.
KEPT_ROOTS = {"Canvas", "SoundControl", "ADManager", "PluginManager", "SoundManager", "TimeManager"}


def _calls(value):
    if isinstance(value, dict):
        if "target" in value and "method" in value:
            yield value
        for v in value.values():
            yield from _calls(v)
    elif isinstance(value, list):
        for v in value:
            yield from _calls(v)


def _check_call_targets(scene):
    """A kept button bound to an object of the reloaded scene would answer only until the next reload."""
    for o in scene["objects"]:
        for c in _calls(o):
            assert c["target"].split("/")[0] in KEPT_ROOTS, "%s: %s.%s is bound to '%s', which does not survive a " \
                "scene load" % (o["name"], c["component"], c["method"], c["target"])


def _check_references(scene):
    """Every object path a field names must exist: a wrong one fails only when the game loads."""
    paths = {p for o in scene["objects"] for p in _paths(o)}
    roots = {o["name"] for o in scene["objects"]}

    def walk(o):
        for c in o.get("components", []):
            for v in _references(c.get("fields", {})):
                if v.split("/")[0] in roots:
                    assert v in paths, "%s: no object %s" % (o["name"], v)
        for ch in o.get("children", []):
            walk(ch)
    for o in scene["objects"]:
        walk(o)


def build(levels, themes, *, loading_behaviour=True):
    assert len(levels) == LEVELS_COUNT, "the level page holds one button per level"
    scene = {"objects": [
        _sound_control(),
        _canvas(levels, themes, loading_behaviour=loading_behaviour),
        obj("ADManager", comps=[comp("ADManager", **ADVERT_UNITS)]),
        # The daily reward's clock, kept across loads.
        obj("TimeManager", comps=[comp("TimeManager")]),
        # The pause button and the after-level popups go through the service facade; it keeps
        # one instance across scene loads.
        startup.service_object(runs_startup=False),
        obj("SoundManager",
            comps=[comp("Sound_Manager", Sound_Menu="SoundManager/MenuMusic", Sound_Button="SoundManager/ButtonSound",
                         gianthitsound="giant_hit", levelcompetesound="jingle_complete",
                         levelfailsound="jingle_fail", spinsound="spin_tick", spinfinish="spin_finish")],
            children=[
                obj("MenuMusic", comps=[comp("AudioSource", playOnAwake=False)]),
                obj("ButtonSound", comps=[comp("AudioSource", playOnAwake=False, clip="click")]),
            ]),
    ]}
    _check_references(scene)
    _check_call_targets(scene)
    return scene
