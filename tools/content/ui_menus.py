"""Where the menu pages live, the spin wheel and the loading screen. The main menu, the gun page
and the level page are built by ui_main_menu, ui_gun_page and ui_level_page.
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
    "spin_close": "Canvas/SpinPanel/Card/CloseButton",
    "level_page": "Canvas/LevelPage",
    "strip": "Canvas/LevelPage/Strip",
    "scrollbar": "Canvas/LevelPage/Scrollbar",
    "loading": "Canvas/LoadingPanel",
}


def _title(value, *, y=-44, size=46, color=k.WHITE):
    return k.label("Title", value, size, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(660, 64)), bold=True,
                   color=color)


def _note(value, *, y, name="Note"):
    return k.label(name, value, 22, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(640, 34)), color=k.MUTED)


def display_label(level):
    """The caption of a level button: its display number, or the bonus round's number."""
    i = level["index"]
    if level["bonus"]:
        return "Bonus %d" % (i // 6 + 1)
    return str(i - i // 6 + 1)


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
    spin = comp("Spin", TurnButton=PATHS["spin_turn"], spinrewardpopup=PATHS["spin_reward"],
                ribbon=PATHS["spin_ribbon"])
    # The panel switch hides the gun page under it, so the wheel brings its own background.
    return k.page("SpinPanel", [card, reward, k.ribbon()], comps=[spin])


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
