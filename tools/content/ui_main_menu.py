"""The main menu: the game's title and Play, more games, the settings, and leaving the game behind a
question."""

from scene import comp, obj, rgba
import ui_exit_page
import ui_kit as k
import ui_menus
import ui_more_games

MAIN = ui_menus.PATHS["main"]
EXIT_CONFIRM = MAIN + "/ExitConfirm"
WELCOME = MAIN + "/Welcome"
PATHS = {
    "welcome_continue": WELCOME + "/Card/Continue",
    "exit": MAIN + "/Buttons/Exit",
    "settings": MAIN + "/Settings",
    "leaderboard": MAIN + "/Leaderboard",
    "achievements": MAIN + "/Achievements",
    "exit_confirm": EXIT_CONFIRM,
    "exit_no": EXIT_CONFIRM + "/Card/No",
    "exit_page": MAIN + "/" + ui_exit_page.NAME,
    "more_games": MAIN + "/" + ui_more_games.NAME,
}


def _menu(method, argument=None):
    return k.call("Canvas", "Menu_Handler", method, argument)


def _switch(path, on):
    return k.call(path, "GameObject", "SetActive", on)


def _centre():
    return obj("Centre", comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 48), size=(640, 420))], children=[
        k.picture("Glow", "glow", k.rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -60), size=(260, 260)), "#3d6ea8",
                  alpha=0.35),
        k.picture("Emblem", "target", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(120, 120))),
        k.picture("Reticle", "reticle", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -2), size=(116, 116)), alpha=0.9),
        k.with_comps(k.label("Title", "STEADY AIM", 68, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -130),
                                                             size=(640, 84)), bold=True, translate=False),
                     k.move(yDir=True, up=True, addValue=500, time=0.8, effectType="EaseOutCubic")),
        k.with_comps(k.label("Tagline", "Sniper target range", 24, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -212),
                                                                      size=(640, 34)), color=k.GOLD, bold=True),
                     k.move(alphaFade=True, IsText=True, _textColor=rgba(k.GOLD), time=0.9, delay=0.3)),
        # The menu handler moves on to the gun page (or, the very first time, straight into level one).
        k.with_comps(k.button("PlayButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(340, 96)), "PLAY",
                              k.GREEN, [_menu("Btn_PlayClick")], icon="play", size=40), k.pop_in(delay=0.2)),
    ])


def _buttons():
    strip = MAIN + "/Buttons"
    return obj("Buttons", comps=[k.rect((0.5, 0.5), pivot=(0.5, 1), pos=(0, -190), size=(480, 68)),
                                 comp("menu_Btns")], children=[
        k.with_comps(k.button("MoreGames", k.rect((0, 0.5), pivot=(0, 0.5), size=(280, 66)), "MORE GAMES", k.BLUE,
                              [k.call(strip, "menu_Btns", "Mg")], icon="star_lit", size=24),
                     k.slide_in(True, delay=0.3)),
        k.with_comps(k.button("Exit", k.rect((1, 0.5), pivot=(1, 0.5), size=(180, 66)), "EXIT", k.GREY,
                              [k.call(PATHS["exit_page"], "ExitGamePage", "OpenOrAsk")], icon="close", size=24),
                     k.slide_in(False, delay=0.3)),
    ])


def _exit_confirm():
    # No grow-in: a question answers at once.
    card = k.card("Card", (520, 300), [
        k.header("LEAVE THE RANGE?", y=-36, size=36),
        k.body("Your cash, guns and stars are saved.", y=-100, height=40),
        k.button("Yes", k.rect((0, 0), pivot=(0, 0), pos=(36, 30), size=(210, 68)), "LEAVE", k.RED,
                 [_menu("Btn_ExitClick")], icon="close", size=26),
        k.button("No", k.rect((1, 0), pivot=(1, 0), pos=(-36, 30), size=(210, 68)), "STAY", k.GREEN,
                 [_switch(EXIT_CONFIRM, False)], icon="check", size=26),
    ])
    return k.modal("ExitConfirm", [card])


def _welcome():
    """The one-time greeting of a new player with the starting bonus; it grows in, its button a
    second later."""
    card = k.card("Card", (560, 340), [
        k.header("WELCOME, MARKSMAN!", y=-36, size=36),
        k.body("Take 1000 points to start your record. Steady breath, steady aim.", y=-100, height=70),
        obj("Continue", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(260, 72))], scale=(0, 0, 1),
            children=[k.button("Button", k.stretch(), "CONTINUE", k.GREEN,
                               [k.call(WELCOME + "/Card", "welcome_Pop", "continueBtn")], icon="check", size=28)]),
    ])
    card["scale"] = [0, 0, 1]
    card.setdefault("components", []).append(
        comp("welcome_Pop", panel=WELCOME, continue_Btn=WELCOME + "/Card/Continue"))
    welcome = k.modal("Welcome", [card])
    welcome["active"] = True
    return welcome


def _settings_button():
    return k.button("Settings", k.rect((0, 1), pivot=(0, 1), pos=(20, -18), size=(220, 58)), "SETTINGS", k.GREY,
                    [_menu("Btn_SettingsClick")], size=22)


def _services_buttons():
    """The leaderboards and the achievements, under the settings button."""
    strip = MAIN + "/Buttons"
    return [k.button(name, k.rect((0, 1), pivot=(0, 1), pos=(20, y), size=(220, 52)), caption, k.PURPLE,
                     [k.call(strip, "menu_Btns", method)], size=18)
            for name, caption, method, y in (("Leaderboard", "LEADERBOARD", "lb", -84),
                                             ("Achievements", "ACHIEVEMENTS", "ach", -144))]


def build():
    """The main menu page and the path of its wallet's text."""
    chip, wallet = k.wallet_chip(MAIN)
    return k.page("MainMenu", [_centre(), _buttons(), chip, _settings_button(), *_services_buttons(),
                               ui_more_games.build(MAIN), _exit_confirm(), ui_exit_page.build(MAIN, EXIT_CONFIRM),
                               _welcome()],
                  comps=[comp("ButtonAnims")]), wallet
