"""The menu pages: main menu, gun page, spin wheel and level page, each a plain placeholder that
says its page comes later and keeps the way into a level open, and the loading screen.
"""

from scene import comp, obj
import ui_kit as k

PATHS = {
    "main": "Canvas/MainMenu",
    "gun": "Canvas/GunPage",
    "spin": "Canvas/SpinPanel",
    "spin_turn": "Canvas/SpinPanel/Card/TurnButton",
    "spin_reward": "Canvas/SpinPanel/RewardPopup",
    "spin_ribbon": "Canvas/SpinPanel/Ribbon",
    "level_page": "Canvas/LevelPage",
    "strip": "Canvas/LevelPage/Strip",
    "scrollbar": "Canvas/LevelPage/Scrollbar",
    "loading": "Canvas/LoadingPanel",
}
LATER = "This page comes in a later update."
# Five rows of five levels and the bonus level that closes each block of six.
COLUMNS = 6
ROWS = 5
CELL = (96, 78)
GAP = (12, 12)


def _title(value, *, y=-44, size=46, color=k.WHITE):
    return k.label("Title", value, size, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(660, 64)), bold=True,
                   color=color)


def _note(value, *, y, name="Note"):
    return k.label(name, value, 22, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(640, 34)), color=k.MUTED)


def _page(name, children, *, active=False, comps=()):
    return obj(name, active=active, comps=[k.stretch(), k.layer(k.PAGE_ORDER), *comps],
               children=[k.screen_background()] + children)


def main_menu():
    chip, wallet = k.wallet_chip(PATHS["main"])
    centre = obj("Centre", comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=(640, 440))], children=[
        k.picture("Emblem", "target", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(120, 120))),
        k.picture("Reticle", "reticle", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -2), size=(116, 116)), alpha=0.9),
        k.label("Title", "STEADY AIM", 64, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -132), size=(640, 80)),
                bold=True),
        k.label("Tagline", "Sniper target range", 24, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -210), size=(640, 34)),
                color=k.GOLD, bold=True),
        k.button("PlayButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 74), size=(300, 84)), "PLAY", k.GREEN,
                 # The gun page's entry leaves the menu shown; the button puts it away itself.
                 [k.call("Canvas", "Menu_Handler", "GunSelectionIn"),
                  k.call(PATHS["main"], "GameObject", "SetActive", False)], icon="play", size=36),
        _note("The main menu comes in a later update.", y=-392),
    ])
    return _page("MainMenu", [centre, chip], comps=[comp("ButtonAnims")]), wallet


def gun_page():
    chip, wallet = k.wallet_chip(PATHS["gun"])
    card = k.card("Card", (620, 460), [
        _title("YOUR RIFLE", y=-28, size=40),
        k.picture("Gun", "gun_sniper", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -98), size=(440, 132))),
        _note("Choosing guns comes in a later update.", y=-250),
        k.button("LevelsButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 34), size=(380, 78)), "CHOOSE A LEVEL",
                 k.GREEN, [k.call("Canvas", "Menu_Handler", "GunSelectionOut")], icon="arrow_right", size=28),
    ])
    return _page("GunPage", [card, chip]), wallet


def spin_panel():
    card = k.card("Card", (560, 420), [
        _title("SPIN THE WHEEL", y=-30, size=38),
        k.picture("Wheel", "ring", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -94), size=(120, 120)), k.GOLD),
        k.picture("Hub", "star_lit", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -124), size=(60, 60))),
        _note("The spin wheel comes in a later update.", y=-228),
        # Shown by the level picker; the wheel that would turn comes with the spin wheel.
        k.button("TurnButton", k.rect((0, 0), pivot=(0, 0), pos=(40, 30), size=(220, 68)), "SPIN", k.PURPLE,
                 interactable=False, active=False, size=26),
        k.button("CloseButton", k.rect((1, 0), pivot=(1, 0), pos=(-40, 30), size=(220, 68)), "CLOSE", k.GREY,
                 [k.call("Canvas", "UI_Handler", "GunSelctionSpinClose")], icon="close", size=26),
    ])
    reward = obj("RewardPopup", active=False, comps=[k.stretch(), k.backdrop(0.72)], children=[
        k.card("Card", (460, 300), [
            k.picture("Coin", "coin", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(64, 64))),
            _title("REWARD", y=-96, size=34, color=k.GOLD),
            k.button("CloseButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(240, 64)), "CLOSE", k.GREEN,
                     [k.call(PATHS["spin"], "Spin", "OnClickCloseSpinOpoup")], icon="check", size=26),
        ]),
    ])
    ribbon = obj("Ribbon", active=False, comps=[comp("ParticleSystem", playOnAwake=False)])
    spin = comp("Spin", TurnButton=PATHS["spin_turn"], spinrewardpopup=PATHS["spin_reward"],
                ribbon=PATHS["spin_ribbon"])
    # The panel switch hides the gun page under it, so the wheel brings its own background.
    return obj("SpinPanel", active=False, comps=[k.stretch(), k.layer(k.PAGE_ORDER), spin],
               children=[k.screen_background(), card, reward, ribbon])


def display_label(level):
    """The caption of a level button: its display number, or the bonus round's number."""
    i = level["index"]
    if level["bonus"]:
        return "Bonus %d" % (i // 6 + 1)
    return str(i - i // 6 + 1)


def _level_button(level):
    i = level["index"]
    row, col = divmod(i, COLUMNS)
    x = (col - (COLUMNS - 1) / 2) * (CELL[0] + GAP[0])
    y = ((ROWS - 1) / 2 - row) * (CELL[1] + GAP[1])
    bonus = level["bonus"]
    caption = display_label(level)
    button = obj("Level", comps=[
        k.stretch(),
        k.image("button", "#d99a1c" if bonus else k.BLUE, sliced=True, raycast=True),
        comp("Button", onClick=[k.call("Canvas", "UI_Handler", "OnLevelClick", i)]),
        comp("Levelinfo", levelindex=i, isbonuslevel=bonus),
    ], children=[
        k.label("Label", caption, 20 if bonus else 34, k.stretch(bottom=4), bold=True),
        # The lock overlay is the button's second child; the level page's locks come later.
        k.picture("Lock", "lock", k.rect((1, 1), pivot=(0.5, 0.5), pos=(-16, -16), size=(30, 30)), active=False),
    ])
    return obj("Slot%d" % i, comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, y), size=CELL)], children=[button])


def level_page(levels):
    chip, wallet = k.wallet_chip(PATHS["level_page"])
    width = COLUMNS * CELL[0] + (COLUMNS - 1) * GAP[0]
    height = ROWS * CELL[1] + (ROWS - 1) * GAP[1]
    strip_y = -40
    strip = obj("Strip", comps=[
        k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, strip_y), size=(width, height)),
        comp("LevelSelection", totalLevels=len(levels),
             allLevels=["%s/Slot%d/Level" % (PATHS["strip"], lv["index"]) for lv in levels]),
    ], children=[_level_button(lv) for lv in levels])
    head_rt = k.rect((0.5, 0.5), pivot=(0.5, 0), pos=(0, strip_y + height / 2 + 18), size=(660, 110))
    head = obj("Head", comps=[head_rt],
               children=[
                   k.label("Title", "CHOOSE A LEVEL", 44, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(660, 60)),
                           bold=True),
                   k.label("Note", "The full level page comes in a later update.", 20,
                           k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 6), size=(660, 40)), color=k.MUTED),
               ])
    # Remembers the strip's place for the level page to come; nothing scrolls yet.
    scrollbar = obj("Scrollbar", comps=[k.rect((0.5, 0), pivot=(0.5, 0), size=(0, 0)), comp("Scrollbar")])
    return _page("LevelPage", [head, strip, scrollbar, chip]), wallet


def _letter_controller(i):
    hold = "Hold%d" % i
    return {
        "parameters": [{"name": "AnimateText", "type": "Trigger"}],
        "defaultState": "Start",
        "states": [
            {"name": "Start", "clip": hold, "transitions": [{"to": "Idle", "hasExitTime": True, "exitTime": 1}]},
            {"name": "Idle",
             "transitions": [{"to": "Pop", "conditions": [{"parameter": "AnimateText", "mode": "If"}]}]},
            {"name": "Pop", "clip": "Pop", "transitions": [{"to": "Rest", "hasExitTime": True, "exitTime": 1}]},
            {"name": "Rest", "clip": "Rest", "transitions": [{"to": "Idle", "hasExitTime": True, "exitTime": 1}]},
        ],
        "clips": [
            # Letters start one after another, so the pops run along the word as a wave.
            {"name": hold, "length": 0.01 + 0.11 * i, "wrapMode": "Once"},
            {"name": "Pop", "length": 0.36, "wrapMode": "Once", "channels": [
                {"path": "", "property": "Scale", "keys": [
                    {"time": 0, "value": [1, 1, 1]}, {"time": 0.14, "value": [1.4, 1.4, 1]},
                    {"time": 0.36, "value": [1, 1, 1]}]}]},
            {"name": "Rest", "length": 0.6, "wrapMode": "Once"},
        ],
    }


def loading_panel(*, with_behaviour=True):
    word = "LOADING"
    step = 42
    letters = []
    for i, ch in enumerate(word):
        x = (i - (len(word) - 1) / 2) * step
        letters.append(obj("Letter%d" % i, comps=[
            k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, 0), size=(step, 64)),
            k.text(ch, 40, bold=True, color=k.GOLD),
            comp("Animator", controller=_letter_controller(i)),
        ]))
    comps = [comp("LoadingBehaviour")] if with_behaviour else []
    return obj("LoadingPanel", active=False, comps=[k.stretch(), k.layer(k.LOADING_ORDER), *comps], children=[
        k.screen_background(color="#101a2a"),
        obj("Centre", comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=(640, 360))], children=[
            k.picture("Emblem", "target", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(96, 96))),
            k.picture("Reticle", "reticle", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -2), size=(92, 92))),
            k.label("Title", "STEADY AIM", 52, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -112), size=(640, 70)),
                    bold=True),
            obj("Letters", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(step * len(word), 64))],
                children=letters),
            k.label("Hint", "Take a breath. Hold steady.", 20, k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10),
                                                                      size=(640, 30)), color=k.MUTED),
        ]),
    ])
