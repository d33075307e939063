"""Where the menu pages live, the spin wheel and the loading screen. The main menu, the gun page
and the level page are built by ui_main_menu, ui_gun_page and ui_level_page.
"""

import math

from scene import comp, num, obj, rgba
import ui_kit as k

# Hours between two daily free coins.
DAILY_HOURS = 24

PATHS = {
    "main": "Canvas/MainMenu",
    "gun": "Canvas/GunPage",
    "spin": "Canvas/SpinPanel",
    "spin_turn": "Canvas/SpinPanel/Card/TurnButton",
    "spin_reward": "Canvas/SpinPanel/RewardPopup",
    "spin_ribbon": "Canvas/SpinPanel/Ribbon",
    "spin_close": "Canvas/SpinPanel/Card/CloseButton",
    "spin_collect": "Canvas/SpinPanel/RewardPopup/Congrats/Buttons/NoThanks",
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


# The wheel's face: each stop angle (degrees anticlockwise from the pointer, on the face) with
# the prize its stop pays; segments meet halfway between neighbouring stops.
WHEEL_STOPS = [(10, 100), (60, 300), (120, 100), (180, 900), (240, 300)]
WHEEL_COLOURS = [k.BLUE, k.ORANGE, k.GREEN, k.RED, k.PURPLE]
WHEEL_SIZE = 360
TURN_COST = 300


def _segments():
    """(start, width, centre, prize) of each segment, anticlockwise from the pointer."""
    out = []
    n = len(WHEEL_STOPS)
    for i, (angle, prize) in enumerate(WHEEL_STOPS):
        before = WHEEL_STOPS[i - 1][0] - (360 if i == 0 else 0)
        after = WHEEL_STOPS[(i + 1) % n][0] + (360 if i == n - 1 else 0)
        start, end = (before + angle) / 2, (angle + after) / 2
        out.append((start, end - start, (start + end) / 2, prize))
    return out


def _face():
    parts = [k.picture("Rim", "circle", k.stretch(), k.GOLD, aspect=False)]
    labels = []
    radius = WHEEL_SIZE * 0.31
    for i, (start, width, centre, prize) in enumerate(_segments()):
        # A radial fill from the top, anticlockwise, turned to where the segment starts.
        parts.append(obj("Segment%d" % i, rot=(0, 0, start), comps=[
            k.stretch(12, 12, 12, 12),
            comp("Image", sprite="circle", color=rgba(WHEEL_COLOURS[i]), type="Filled", fillMethod="Radial360",
                 fillOrigin=2, fillClockwise=False, fillAmount=num(width / 360.0), raycastTarget=False)]))
        a = math.radians(centre)
        labels.append(k.label("Prize%d" % i, str(prize), 34,
                              k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(-math.sin(a) * radius, math.cos(a) * radius),
                                     size=(130, 44)), bold=True))
        labels[-1]["rotation"] = [0, 0, num(centre)]
    return obj("Circle", comps=[k.stretch()], children=parts + labels)


def _wheel():
    return obj("Wheel", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -84), size=(WHEEL_SIZE, WHEEL_SIZE))],
               children=[
                   _face(),
                   k.picture("Hub", "circle", k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=(84, 84)), k.INK),
                   k.picture("HubCoin", "coin", k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=(56, 56))),
                   k.picture("Pointer", "arrow_down", k.rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, 4), size=(64, 64)),
                             k.WHITE),
               ])


def _balance():
    row = k.pill("Balance", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -458), size=(440, 56)), color=k.WELL, alpha=1.0,
                 children=[
                     label_left("Caption", "WHEEL COINS"),
                     k.picture("Coin", "coin", k.rect((1, 0.5), pivot=(0.5, 0.5), pos=(-34, 0), size=(36, 36))),
                     k.label("Coins", "1000", 32, k.stretch(right=62), align="MiddleRight", color=k.GOLD, bold=True),
                 ])
    delta = k.label("CoinsDelta", "-%d" % TURN_COST, 28,
                    k.rect((1, 1), pivot=(0, 1), pos=(-80, -468), size=(120, 40)), color=k.RED, bold=True)
    delta["active"] = False
    spins = obj("Spins", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -522), size=(440, 36))], children=[
        k.label("Words", "No of Spins remaining :", 22, k.stretch(right=60), align="MiddleLeft", color=k.MUTED,
                translate=False),
        k.label("Count", "4", 24, k.stretch(left=380), align="MiddleRight", color=k.WHITE, bold=True),
    ])
    return [row, delta, spins]


def label_left(name, value):
    return k.label(name, value, 20, k.stretch(left=22), align="MiddleLeft", color=k.MUTED, bold=True)


def _turn_button():
    free = k.label("FreeSpin", "SPIN", 30, k.stretch(bottom=2), bold=True, wrap=False)
    watch = obj("Watch", active=False, comps=[k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(38, 2), size=(36, 36)),
                                              k.image("play", k.WHITE, aspect=True)], children=[
        k.label("Label", "WATCH VIDEO", 24, k.rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(190, 40)),
                bold=True, wrap=False)])
    return k.button("TurnButton", k.rect((0, 0), pivot=(0, 0), pos=(40, 30), size=(260, 72)), None, k.PURPLE,
                    [k.call(PATHS["spin"], "Spin", "TurnWheel")], children=[free, watch])


def _reward_popup():
    spin = PATHS["spin"]
    card = k.card("Congrats", (480, 380), [
        k.picture("Coin", "coin", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -22), size=(72, 72))),
        _title("YOU WON", y=-100, size=34, color=k.GOLD),
        k.label("Cash", "0", 56, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -156), size=(400, 70)), bold=True),
        _note("cash, added to your wallet", y=-226),
        obj("Buttons", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(420, 66))], children=[
            k.button("NoThanks", k.rect((0, 0.5), pivot=(0, 0.5), size=(200, 64)), "COLLECT", k.GREEN,
                     [k.call(spin, "Spin", "OnClickCloseSpinOpoup")], icon="check", size=24),
            k.button("WatchVideo", k.rect((1, 0.5), pivot=(1, 0.5), size=(200, 64)), "+1 COIN", k.ORANGE,
                     [k.call(spin, "Spin", "OnClickWatchVideo")], icon="play", size=24),
        ]),
    ])
    return obj("RewardPopup", active=False, comps=[k.stretch(), k.backdrop(0.72)], children=[card])


def _daily_reward():
    """The daily free coin: a coin button in a ring that empties as its countdown runs."""
    daily = PATHS["spin"] + "/Card/Daily"
    ring = obj("Progress", comps=[k.stretch(), comp("Image", sprite="circle", color=rgba(k.GOLD), type="Filled",
                                                   fillMethod="Radial360", fillOrigin=2)])
    button = k.button("Claim", k.rect(size=(70, 70)), None, k.GREEN, [k.call(daily, "DailyReward", "rewardClicked")],
                      children=[k.picture("Coin", "coin", k.stretch(left=12, right=12, top=12, bottom=12))])
    return obj("Daily", comps=[
        k.rect((1, 1), pivot=(1, 1), pos=(-28, -96), size=(84, 84)),
        comp("DailyReward", timerButton=daily + "/Claim", _progress=daily + "/Progress", hours=DAILY_HOURS,
             RewardToEarn=1, spin=PATHS["spin"]),
    ], children=[
        obj("Well", comps=[k.stretch(), k.image("circle", k.WELL)]),
        ring,
        button,
        k.label("Label", "DAILY", 18, k.rect((0.5, 0), pivot=(0.5, 1), pos=(0, -4), size=(120, 24)), color=k.MUTED,
                bold=True),
    ])


def spin_panel():
    """The spin wheel page and the path of its wallet's text."""
    spin = PATHS["spin"]
    card = k.with_comps(k.card("Card", (620, 700), [
        _title("SPIN THE WHEEL", y=-24, size=38),
        _wheel(),
        *_balance(),
        _daily_reward(),
        _turn_button(),
        # The wheel's Spin shows it a few seconds after the wheel opens.
        k.button("CloseButton", k.rect((1, 0), pivot=(1, 0), pos=(-40, 30), size=(220, 72)), "CLOSE", k.GREY,
                 [k.call("Canvas", "UI_Handler", "GunSelctionSpinClose")], icon="close", size=26, active=False),
    ]), k.grow_in())
    chip, wallet = k.wallet_chip(spin)
    card_path = spin + "/Card"
    reward = PATHS["spin_reward"]
    wheel = comp("Spin", TurnCost=TURN_COST, CurrentCoinsAmount=1000,
                 TurnButton=PATHS["spin_turn"], Circle=card_path + "/Wheel/Circle",
                 CoinsDeltaText=card_path + "/CoinsDelta", CurrentCoinsText=card_path + "/Balance/Coins",
                 cashearned=reward + "/Congrats/Cash", spinrewardpopup=reward, congrts=reward + "/Congrats",
                 ribbon=PATHS["spin_ribbon"], spinparent=card_path,
                 nothanks=reward + "/Congrats/Buttons/NoThanks", watchvideo=reward + "/Congrats/Buttons/WatchVideo",
                 closeobject=PATHS["spin_close"], remaingspintext=card_path + "/Spins/Count",
                 numberofreamingwords=card_path + "/Spins/Words", watchimage=PATHS["spin_turn"] + "/Watch",
                 freespintext=PATHS["spin_turn"] + "/FreeSpin", audioSource=spin)
    # The panel switch hides the gun page under it, so the wheel brings its own background.
    page = k.page("SpinPanel", [card, chip, _reward_popup(), k.ribbon()],
                  comps=[wheel, comp("AudioSource", playOnAwake=False)])
    return page, wallet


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


# Letter slots of the loading word: room for the longest translation ("CHARGEMENT").
LOADING_SLOTS = 10


def loading_panel(*, with_behaviour=True):
    word = "LOADING"
    step = 42
    letters = []
    for i in range(LOADING_SLOTS):
        # Laid out for the English word; the row observer re-centres each language's word.
        x = (i - (len(word) - 1) / 2) * step
        letters.append(obj("Letter%d" % i, comps=[
            k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, 0), size=(step, 64)),
            k.text(word[i] if i < len(word) else "", 40, bold=True, color=k.GOLD, translate=False),
            comp("Animator", controller=_letter_controller(i)),
        ]))
    row = PATHS["loading"] + "/Centre/Letters"
    letter_row = comp("LetterRowObserver", key=word, spacing=step,
                      letters=[row + "/Letter%d" % i for i in range(LOADING_SLOTS)])
    comps = [comp("LoadingBehaviour")] if with_behaviour else []
    return obj("LoadingPanel", active=False, comps=[k.stretch(), k.layer(k.LOADING_ORDER), *comps], children=[
        k.screen_background(color="#101a2a"),
        obj("Centre", comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=(640, 360))], children=[
            k.picture("Emblem", "target", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(96, 96))),
            k.picture("Reticle", "reticle", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -2), size=(92, 92))),
            k.label("Title", "STEADY AIM", 52, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -112), size=(640, 70)),
                    bold=True, translate=False),
            obj("Letters", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(step * LOADING_SLOTS, 64)),
                                  letter_row], children=letters),
            k.label("Hint", "Take a breath. Hold steady.", 20, k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10),
                                                                      size=(640, 30)), color=k.MUTED),
        ]),
    ])
